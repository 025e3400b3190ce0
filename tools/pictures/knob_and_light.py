"""SVG sources of the knob picture and the bypass light."""

import math

KNOB_SIZE = 166
KNOB_RADIUS = 76            # the disc spans pixels 7 to 159
KNURL_COUNT = 96


def knob_svg():
    c = KNOB_SIZE / 2
    ridges = []

    # The knurled skirt: thin alternating ridges all round the rim catch the light differently.
    for i in range (KNURL_COUNT):
        a = 2 * math.pi * i / KNURL_COUNT
        x1, y1 = c + 64 * math.sin (a), c - 64 * math.cos (a)
        x2, y2 = c + 75.2 * math.sin (a), c - 75.2 * math.cos (a)
        shade = "#5a6068" if i % 2 == 0 else "#07080a"
        ridges.append (f'<line x1="{x1:.2f}" y1="{y1:.2f}" x2="{x2:.2f}" y2="{y2:.2f}" '
                       f'stroke="{shade}" stroke-width="2.1" stroke-linecap="round"/>')

    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{KNOB_SIZE}" height="{KNOB_SIZE}">
  <defs>
    <radialGradient id="skirt" cx="0.5" cy="0.5" r="0.5">
      <stop offset="0.8" stop-color="#202328"/>
      <stop offset="1" stop-color="#0c0d0f"/>
    </radialGradient>
    <radialGradient id="cap" cx="0.38" cy="0.3" r="0.75">
      <stop offset="0" stop-color="#4a4f57"/>
      <stop offset="0.55" stop-color="#25282d"/>
      <stop offset="1" stop-color="#101114"/>
    </radialGradient>
    <linearGradient id="capRim" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#8a9099" stop-opacity="0.9"/>
      <stop offset="1" stop-color="#000" stop-opacity="0.9"/>
    </linearGradient>
    <linearGradient id="pointer" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#d9dde2"/>
      <stop offset="0.5" stop-color="#ffffff"/>
      <stop offset="1" stop-color="#c9ced4"/>
    </linearGradient>
  </defs>
  <circle cx="{c}" cy="{c}" r="{KNOB_RADIUS}" fill="url(#skirt)"/>
  {"".join (ridges)}
  <circle cx="{c}" cy="{c}" r="{KNOB_RADIUS - 0.5}" fill="none" stroke="#000" stroke-opacity="0.7" stroke-width="1"/>
  <circle cx="{c}" cy="{c}" r="62" fill="url(#cap)"/>
  <circle cx="{c}" cy="{c}" r="61.2" fill="none" stroke="url(#capRim)" stroke-width="1.6"/>
  <circle cx="{c}" cy="{c}" r="44" fill="none" stroke="#000" stroke-opacity="0.25" stroke-width="1"/>
  <rect x="{c - 3}" y="{c - 56}" width="6" height="47" rx="3" fill="url(#pointer)"/>
</svg>
'''


LIGHT_SIZE = 69


def light_svg():
    c = LIGHT_SIZE / 2

    # A lit lamp: saturated red core, glow falling off to nothing at the square's edge.
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{LIGHT_SIZE}" height="{LIGHT_SIZE}">
  <defs>
    <radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">
      <stop offset="0" stop-color="rgb(223,5,5)" stop-opacity="0.97"/>
      <stop offset="0.3" stop-color="rgb(223,5,5)" stop-opacity="0.95"/>
      <stop offset="0.48" stop-color="rgb(205,10,8)" stop-opacity="0.62"/>
      <stop offset="0.7" stop-color="rgb(180,8,6)" stop-opacity="0.22"/>
      <stop offset="1" stop-color="rgb(150,0,0)" stop-opacity="0"/>
    </radialGradient>
    <radialGradient id="hotSpot" cx="0.42" cy="0.38" r="0.5">
      <stop offset="0" stop-color="rgb(255,170,150)" stop-opacity="0.85"/>
      <stop offset="1" stop-color="rgb(255,60,40)" stop-opacity="0"/>
    </radialGradient>
  </defs>
  <circle cx="{c}" cy="{c}" r="{c}" fill="url(#glow)"/>
  <circle cx="{c}" cy="{c}" r="9" fill="url(#hotSpot)"/>
</svg>
'''
