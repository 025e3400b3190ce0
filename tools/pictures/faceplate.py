"""SVG source of the faceplate, 1023 x 1537. Every control of the editor sits on one of the
objects drawn here, so the rectangles below are the editor's layout, in faceplate pixels."""

import math

WIDTH, HEIGHT = 1023, 1537

AMPS = (   # name, (x, y, width, height) of the click area
    ("CLEAN",   (105, 465, 230, 222)),
    ("FULL",    (403, 485, 230, 222)),
    ("HI-GAIN", (691, 444, 230, 243)),
)

KNOBS = (  # printed name, (x, y, size)
    ("BASS",   (136, 799, 166)),
    ("MID",    (432, 800, 166)),
    ("TREBLE", (723, 800, 166)),
    ("GAIN",   (136, 1055, 166)),
    ("VOLUME", (723, 1055, 166)),
)

CABINET_BOX = (371, 1080, 293, 104)
FOOTSWITCH = (446, 1306, 137, 137)
LIGHT = (202, 1351, 35, 35)

CREAM = "#efe6d2"
AMBER = "#ecbe6c"
SANS = "Nimbus Sans"

SWEEP_DEGREES = 144     # the knobs turn from 144 degrees left of 12 o'clock to 144 right


def text (x, y, content, size, fill=CREAM, family=SANS, weight="bold", spacing=0, style="normal",
          anchor="middle", extra=""):
    return (f'<text x="{x}" y="{y}" font-family="{family}" font-size="{size}" font-weight="{weight}" '
            f'font-style="{style}" letter-spacing="{spacing}" text-anchor="{anchor}" fill="{fill}" {extra}>'
            f'{content}</text>')


def engraved (x, y, content, size, **kwargs):
    """Lettering printed into the plate: a dark shadow below, a faint light edge above."""
    shadow = {**kwargs, "fill": "#0b1118"}
    return (text (x, y + 2, content, size, extra='opacity="0.75"', **shadow)
            + text (x, y, content, size, **kwargs))


def defs():
    return f'''<defs>
  <linearGradient id="plate" x1="0" y1="0" x2="1" y2="1">
    <stop offset="0" stop-color="#4c6580"/>
    <stop offset="0.55" stop-color="#34485e"/>
    <stop offset="1" stop-color="#223243"/>
  </linearGradient>
  <linearGradient id="bevel" x1="0" y1="0" x2="1" y2="1">
    <stop offset="0" stop-color="#9fb3c8"/>
    <stop offset="0.5" stop-color="#3d5268"/>
    <stop offset="1" stop-color="#0f1720"/>
  </linearGradient>
  <filter id="brushed" x="0" y="0" width="1" height="1">
    <feTurbulence type="fractalNoise" baseFrequency="0.0025 0.55" numOctaves="2" seed="7"/>
    <feColorMatrix type="matrix" values="0 0 0 0 1  0 0 0 0 1  0 0 0 0 1  0.5 0 0 0 -0.2"/>
  </filter>
  <linearGradient id="logo" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#fbf4e4"/>
    <stop offset="0.6" stop-color="#e9dcc0"/>
    <stop offset="1" stop-color="#c7b48e"/>
  </linearGradient>
  <linearGradient id="glass" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#0b0f14"/>
    <stop offset="0.7" stop-color="#161d25"/>
    <stop offset="1" stop-color="#1f2831"/>
  </linearGradient>
  <radialGradient id="stageLight" cx="0.5" cy="0" r="0.9">
    <stop offset="0" stop-color="#6f8aa8" stop-opacity="0.35"/>
    <stop offset="1" stop-color="#6f8aa8" stop-opacity="0"/>
  </radialGradient>
  <radialGradient id="chrome" cx="0.35" cy="0.3" r="0.8">
    <stop offset="0" stop-color="#ffffff"/>
    <stop offset="0.35" stop-color="#c9d1da"/>
    <stop offset="0.7" stop-color="#6c7784"/>
    <stop offset="1" stop-color="#2c333b"/>
  </radialGradient>
  <linearGradient id="chromeRing" x1="0" y1="0" x2="1" y2="1">
    <stop offset="0" stop-color="#f4f7fa"/>
    <stop offset="0.45" stop-color="#8d98a5"/>
    <stop offset="0.55" stop-color="#59636e"/>
    <stop offset="1" stop-color="#dfe5eb"/>
  </linearGradient>
  <radialGradient id="lens" cx="0.4" cy="0.35" r="0.7">
    <stop offset="0" stop-color="#7a1a18"/>
    <stop offset="0.6" stop-color="#3a0706"/>
    <stop offset="1" stop-color="#1a0202"/>
  </radialGradient>
  <filter id="softShadow" x="-0.3" y="-0.3" width="1.6" height="1.6">
    <feGaussianBlur stdDeviation="7"/>
  </filter>
  <filter id="blur3" x="-0.3" y="-0.3" width="1.6" height="1.6">
    <feGaussianBlur stdDeviation="3"/>
  </filter>
  <pattern id="wheatCloth" width="6" height="6" patternUnits="userSpaceOnUse">
    <rect width="6" height="6" fill="#b9a27a"/>
    <path d="M0 6 L6 0" stroke="#8c7550" stroke-width="1.6"/>
    <path d="M0 0 L6 6" stroke="#d4c29c" stroke-width="0.7" opacity="0.7"/>
  </pattern>
  <pattern id="basketCloth" width="8" height="8" patternUnits="userSpaceOnUse">
    <rect width="8" height="8" fill="#6e5236"/>
    <rect x="0" y="0" width="4" height="4" fill="#8a6a47"/>
    <rect x="4" y="4" width="4" height="4" fill="#8a6a47"/>
    <path d="M0 2 H4 M4 6 H8 M6 0 V4 M2 4 V8" stroke="#4b3621" stroke-width="0.8"/>
  </pattern>
  <pattern id="blackCloth" width="5" height="5" patternUnits="userSpaceOnUse">
    <rect width="5" height="5" fill="#15171a"/>
    <path d="M0 2.5 H5 M2.5 0 V5" stroke="#2c3036" stroke-width="0.9"/>
  </pattern>
  <pattern id="tolex" width="4" height="4" patternUnits="userSpaceOnUse">
    <rect width="4" height="4" fill="#1c1d20"/>
    <circle cx="1" cy="1" r="0.8" fill="#2a2c30"/>
    <circle cx="3" cy="3" r="0.7" fill="#111214"/>
  </pattern>
  <linearGradient id="creamTolex" x1="0" y1="0" x2="1" y2="1">
    <stop offset="0" stop-color="#efe3c2"/>
    <stop offset="1" stop-color="#c9b68a"/>
  </linearGradient>
  <linearGradient id="silverPanel" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#e7ebef"/>
    <stop offset="1" stop-color="#9aa3ad"/>
  </linearGradient>
  <linearGradient id="goldPanel" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#f3d88a"/>
    <stop offset="1" stop-color="#b68f3c"/>
  </linearGradient>
  <linearGradient id="sheen" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#fff" stop-opacity="0.16"/>
    <stop offset="0.3" stop-color="#fff" stop-opacity="0"/>
  </linearGradient>
</defs>'''


def enclosure():
    screws = []

    for (sx, sy) in ((62, 62), (WIDTH - 62, 62), (62, HEIGHT - 62), (WIDTH - 62, HEIGHT - 62)):
        screws.append (f'''<circle cx="{sx}" cy="{sy + 2}" r="16" fill="#000" opacity="0.45" filter="url(#blur3)"/>
  <circle cx="{sx}" cy="{sy}" r="15" fill="url(#chrome)"/>
  <path d="M{sx - 9} {sy + 4} L{sx + 9} {sy - 4}" stroke="#39414a" stroke-width="3" stroke-linecap="round"/>''')

    return f'''<rect width="{WIDTH}" height="{HEIGHT}" fill="#2a2f36"/>
  <rect x="6" y="6" width="{WIDTH - 12}" height="{HEIGHT - 12}" rx="58" fill="url(#bevel)"/>
  <rect x="20" y="20" width="{WIDTH - 40}" height="{HEIGHT - 40}" rx="46" fill="url(#plate)"/>
  <rect x="20" y="20" width="{WIDTH - 40}" height="{HEIGHT - 40}" rx="46" filter="url(#brushed)" opacity="0.35"/>
  <rect x="20.5" y="20.5" width="{WIDTH - 41}" height="{HEIGHT - 41}" rx="46" fill="none" stroke="#000" stroke-opacity="0.45"/>
  {"".join (screws)}'''


def header():
    cx = WIDTH / 2
    return f'''{text (cx, 208 + 3, "PELLMORA", 150, fill="#0b1118", family="URW Gothic", spacing=18, extra='opacity="0.7"')}
  {text (cx, 208, "PELLMORA", 150, fill="url(#logo)", family="URW Gothic", spacing=18)}
  <path d="M{cx - 300} 246 H{cx - 22} M{cx + 22} 246 H{cx + 300}" stroke="{AMBER}" stroke-width="2.5" opacity="0.9"/>
  <path d="M{cx} 236 L{cx + 10} 246 L{cx} 256 L{cx - 10} 246 Z" fill="{AMBER}"/>
  {engraved (cx, 304, "Marrowfield Audio", 44, family="C059", weight="normal", style="italic", spacing=2)}
  {engraved (cx, 352, "GUITAR  AMPLIFIER", 22, fill="#b8c6d6", spacing=9)}'''


def amp_window():
    cx = WIDTH / 2
    labels = "".join (engraved (x + w / 2, 742, name, 26, fill="#c9d4e0", spacing=6)
                      for name, (x, y, w, h) in AMPS)

    return f'''<rect x="66" y="392" width="{WIDTH - 132}" height="388" rx="28" fill="#0a0e13" opacity="0.6" filter="url(#blur3)"/>
  <rect x="70" y="398" width="{WIDTH - 140}" height="378" rx="26" fill="url(#glass)"/>
  <rect x="70" y="398" width="{WIDTH - 140}" height="378" rx="26" fill="url(#stageLight)"/>
  <rect x="70.75" y="398.75" width="{WIDTH - 141.5}" height="376.5" rx="25.5" fill="none" stroke="#93a8bf" stroke-opacity="0.35" stroke-width="1.5"/>
  <path d="M96 776.5 H{WIDTH - 96}" stroke="#c8d6e6" stroke-opacity="0.4" stroke-width="1.2"/>
  {text (cx, 428, "SELECT  AMP", 17, fill="#7f93a9", spacing=8)}
  <path d="M90 706 H{WIDTH - 90}" stroke="#000" stroke-opacity="0.5" stroke-width="2"/>
  <clipPath id="windowShape"><rect x="70" y="398" width="{WIDTH - 140}" height="378" rx="26"/></clipPath>
  <rect x="70" y="707" width="{WIDTH - 140}" height="69" fill="#05080b" opacity="0.35" clip-path="url(#windowShape)"/>
  {labels}'''


def floor_shadow (x, y, w, h):
    return f'<ellipse cx="{x + w / 2}" cy="{y + h - 2}" rx="{w / 2}" ry="9" fill="#000" opacity="0.7" filter="url(#blur3)"/>'


def small_knobs (x0, y, count, spacing, radius, fill, ring):
    return "".join (f'<circle cx="{x0 + i * spacing}" cy="{y}" r="{radius}" fill="{fill}" stroke="{ring}" stroke-width="1"/>'
                    f'<circle cx="{x0 + i * spacing - radius * 0.3}" cy="{y - radius * 0.35}" r="{radius * 0.3}" fill="#fff" opacity="0.35"/>'
                    for i in range (count))


def clean_amp (x, y, w, h):
    """A cream-covered combo with a silver control strip and a wheat grille."""
    bx, by, bw, bh = x + 6, y + 18, w - 12, h - 22
    return f'''{floor_shadow (x, y, w, h)}
  <rect x="{x + w / 2 - 34}" y="{y + 4}" width="68" height="18" rx="8" fill="#3b2a1c" stroke="#1d140c" stroke-width="1.5"/>
  <rect x="{bx}" y="{by}" width="{bw}" height="{bh}" rx="12" fill="url(#creamTolex)" stroke="#6e5e3e" stroke-width="2"/>
  <rect x="{bx + 8}" y="{by + 8}" width="{bw - 16}" height="34" rx="4" fill="url(#silverPanel)" stroke="#5c646d"/>
  {small_knobs (bx + 30, by + 25, 6, 27, 7.5, "#1b1c1f", "#000")}
  <circle cx="{bx + bw - 20}" cy="{by + 25}" r="5.5" fill="#d91c12" stroke="#5a0a06"/>
  <rect x="{bx + 10}" y="{by + 50}" width="{bw - 20}" height="{bh - 60}" rx="6" fill="url(#wheatCloth)" stroke="#7a6a48" stroke-width="3"/>
  <circle cx="{bx + bw / 2}" cy="{by + 50 + (bh - 60) / 2}" r="58" fill="#000" opacity="0.12"/>
  <rect x="{bx + 18}" y="{by + 60}" width="62" height="16" rx="3" fill="url(#silverPanel)" stroke="#555"/>
  {text (bx + 49, by + 72.5, "Pellmora", 12, fill="#333", family="C059", style="italic")}
  <rect x="{bx}" y="{by}" width="{bw}" height="{bh}" rx="12" fill="url(#sheen)"/>'''


def full_amp (x, y, w, h):
    """A black combo with a gold top panel, a basket-weave grille and white piping."""
    bx, by, bw, bh = x + 6, y + 16, w - 12, h - 20
    return f'''{floor_shadow (x, y, w, h)}
  <path d="M{x + w / 2 - 40} {y + 20} V{y + 8} Q{x + w / 2 - 40} {y + 3} {x + w / 2 - 34} {y + 3} H{x + w / 2 + 34} Q{x + w / 2 + 40} {y + 3} {x + w / 2 + 40} {y + 8} V{y + 20}" fill="none" stroke="#0e0f11" stroke-width="7"/>
  <rect x="{bx}" y="{by}" width="{bw}" height="{bh}" rx="8" fill="url(#tolex)" stroke="#000" stroke-width="2"/>
  <rect x="{bx + 8}" y="{by + 8}" width="{bw - 16}" height="36" rx="2" fill="url(#goldPanel)" stroke="#6d5420"/>
  {small_knobs (bx + 24, by + 26, 8, 22, 6.5, "#1a1a1a", "#caa24c")}
  <rect x="{bx + 10}" y="{by + 52}" width="{bw - 20}" height="{bh - 62}" rx="3" fill="url(#basketCloth)"/>
  <rect x="{bx + 10}" y="{by + 52}" width="{bw - 20}" height="{bh - 62}" rx="3" fill="none" stroke="#f2efe6" stroke-width="3"/>
  <circle cx="{bx + bw / 2 - 48}" cy="{by + 52 + (bh - 62) / 2}" r="40" fill="#000" opacity="0.14"/>
  <circle cx="{bx + bw / 2 + 48}" cy="{by + 52 + (bh - 62) / 2}" r="40" fill="#000" opacity="0.14"/>
  <rect x="{bx + bw / 2 - 34}" y="{by + 60}" width="68" height="17" rx="2" fill="url(#goldPanel)" stroke="#5b4519"/>
  {text (bx + bw / 2, by + 73, "PELLMORA", 11, fill="#1b1509", spacing=1.5)}
  <rect x="{bx}" y="{by}" width="{bw}" height="{bh}" rx="8" fill="url(#sheen)"/>'''


def hi_gain_amp (x, y, w, h):
    """A half stack: an aggressive head on top of a closed four-speaker cabinet."""
    hx, hy, hw, hh = x + 6, y + 8, w - 12, 70
    cx0, cy0, cw, ch = x + 6, y + 82, w - 12, h - 86
    corners = "".join (f'<rect x="{px}" y="{py}" width="16" height="16" rx="3" fill="url(#chromeRing)" stroke="#222"/>'
                       for px in (cx0 - 1, cx0 + cw - 15) for py in (cy0 - 1, cy0 + ch - 15))
    speakers = "".join (f'<circle cx="{cx0 + cw / 2 + dx}" cy="{cy0 + ch / 2 + 6 + dy}" r="36" fill="#000" opacity="0.22"/>'
                        for dx in (-46, 46) for dy in (-37, 37))
    return f'''{floor_shadow (x, y, w, h)}
  <rect x="{hx}" y="{hy}" width="{hw}" height="{hh}" rx="6" fill="url(#tolex)" stroke="#000" stroke-width="2"/>
  <rect x="{hx + 8}" y="{hy + 26}" width="{hw - 16}" height="36" rx="2" fill="url(#silverPanel)" stroke="#444"/>
  {small_knobs (hx + 22, hy + 44, 9, 20.5, 6, "#101010", "#000")}
  <path d="M{hx + 14} {hy + 8} H{hx + hw - 14}" stroke="#3a3d42" stroke-width="8" stroke-linecap="round"/>
  {text (hx + hw / 2, hy + 20, "PELLMORA", 14, fill="#e03a22", spacing=4, style="italic")}
  <rect x="{cx0}" y="{cy0}" width="{cw}" height="{ch}" rx="6" fill="url(#tolex)" stroke="#000" stroke-width="2"/>
  <rect x="{cx0 + 10}" y="{cy0 + 10}" width="{cw - 20}" height="{ch - 20}" rx="3" fill="url(#blackCloth)"/>
  {speakers}
  <rect x="{cx0 + 10}" y="{cy0 + 10}" width="{cw - 20}" height="{ch - 20}" rx="3" fill="none" stroke="#c9ccd0" stroke-width="2.5"/>
  <path d="M{cx0 + cw / 2 - 30} {cy0 + 26} H{cx0 + cw / 2 + 30}" stroke="#c9ccd0" stroke-width="3"/>
  {corners}
  <rect x="{hx}" y="{hy}" width="{hw}" height="{hh}" rx="6" fill="url(#sheen)"/>
  <rect x="{cx0}" y="{cy0}" width="{cw}" height="{ch}" rx="6" fill="url(#sheen)"/>'''


def knob_place (name, x, y, size):
    cx, cy = x + size / 2, y + size / 2
    ticks = []

    for i in range (11):
        a = math.radians (-SWEEP_DEGREES + i * 2 * SWEEP_DEGREES / 10)
        inner = 93 if i % 5 == 0 else 95
        outer = 108 if i % 5 == 0 else 103
        ticks.append (f'<line x1="{cx + inner * math.sin (a):.2f}" y1="{cy - inner * math.cos (a):.2f}" '
                      f'x2="{cx + outer * math.sin (a):.2f}" y2="{cy - outer * math.cos (a):.2f}" '
                      f'stroke="{CREAM}" stroke-width="{3 if i % 5 == 0 else 2}" stroke-linecap="round"/>')

    # The scale's ends sit beside the last ticks, clear of the knob's printed name below.
    numbers = (text (cx - 84, cy + 100, "0", 19, fill="#c4d0dc")
               + text (cx + 88, cy + 100, "10", 19, fill="#c4d0dc"))

    return f'''<circle cx="{cx}" cy="{cy}" r="88" fill="#0d141b" opacity="0.55"/>
  <circle cx="{cx}" cy="{cy}" r="88" fill="none" stroke="#a7bbcf" stroke-opacity="0.3" stroke-width="1.5"/>
  <circle cx="{cx}" cy="{cy + 6}" r="78" fill="#000" opacity="0.8" filter="url(#softShadow)"/>
  {"".join (ticks)}
  {numbers}
  {engraved (cx, cy + 140, name, 30, spacing=6)}'''


def cabinet_window():
    x, y, w, h = CABINET_BOX
    strip = 50          # the arrow's strip on the right, clear of the cabinet name
    ax, ay = x + w - strip / 2 - 1, y + h / 2
    return f'''{engraved (x + w / 2, y - 18, "CABINET", 24, spacing=7)}
  <rect x="{x - 4}" y="{y - 2}" width="{w + 8}" height="{h + 8}" rx="18" fill="#000" opacity="0.55" filter="url(#blur3)"/>
  <rect x="{x - 3}" y="{y - 3}" width="{w + 6}" height="{h + 6}" rx="17" fill="url(#chromeRing)"/>
  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="14" fill="url(#glass)"/>
  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="14" fill="url(#stageLight)"/>
  <path d="M{x + w - strip} {y + 14} V{y + h - 14}" stroke="#8fa4ba" stroke-opacity="0.4" stroke-width="1.5"/>
  <path d="M{ax - 13} {ay - 6} L{ax} {ay + 8} L{ax + 13} {ay - 6}" fill="none" stroke="{AMBER}" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>
  <rect x="{x + 6}" y="{y + 4}" width="{w - 12}" height="{h * 0.4}" rx="10" fill="#fff" opacity="0.04"/>'''


def footswitch():
    x, y, size, _ = FOOTSWITCH
    cx, cy, r = x + size / 2, y + size / 2, size / 2
    hexagon = " ".join (f"{cx + (r - 2) * math.cos (math.radians (30 + 60 * i)):.2f},"
                        f"{cy + (r - 2) * math.sin (math.radians (30 + 60 * i)):.2f}" for i in range (6))
    return f'''<circle cx="{cx}" cy="{cy + 8}" r="{r}" fill="#000" opacity="0.7" filter="url(#softShadow)"/>
  <polygon points="{hexagon}" fill="url(#chromeRing)" stroke="#20262c" stroke-width="2"/>
  <circle cx="{cx}" cy="{cy}" r="{r - 14}" fill="#2a3138" stroke="#11161b" stroke-width="2"/>
  <circle cx="{cx}" cy="{cy}" r="{r - 18}" fill="url(#chromeRing)"/>
  <circle cx="{cx}" cy="{cy}" r="{r - 26}" fill="url(#chrome)"/>
  <ellipse cx="{cx - 12}" cy="{cy - 14}" rx="16" ry="9" fill="#fff" opacity="0.55" transform="rotate(-30 {cx - 12} {cy - 14})"/>
  {engraved (cx, y + size + 34, "BYPASS", 20, spacing=6)}'''


def light_place():
    x, y, size, _ = LIGHT
    cx, cy = x + size / 2, y + size / 2
    return f'''<circle cx="{cx}" cy="{cy + 3}" r="27" fill="#000" opacity="0.6" filter="url(#blur3)"/>
  <circle cx="{cx}" cy="{cy}" r="25" fill="url(#chromeRing)"/>
  <circle cx="{cx}" cy="{cy}" r="{size / 2}" fill="#0c0f12"/>
  <circle cx="{cx}" cy="{cy}" r="{size / 2 - 3}" fill="url(#lens)"/>
  <ellipse cx="{cx - 5}" cy="{cy - 6}" rx="6" ry="3.5" fill="#fff" opacity="0.35"/>
  {engraved (cx, cy + 62, "ON", 20, spacing=6)}'''


def maker_badge():
    cx, cy = 806, 1374
    return f'''<rect x="{cx - 118}" y="{cy - 34}" width="236" height="68" rx="10" fill="#0d141b" opacity="0.45"/>
  <rect x="{cx - 118}" y="{cy - 34}" width="236" height="68" rx="10" fill="none" stroke="#a7bbcf" stroke-opacity="0.35" stroke-width="1.5"/>
  {text (cx, cy - 6, "HAND-WIRED TONE", 17, fill="#b8c6d6", spacing=4)}
  {text (cx, cy + 20, "MARROWFIELD AUDIO", 15, fill=AMBER, spacing=3)}'''


def faceplate_svg():
    amp_drawers = (clean_amp, full_amp, hi_gain_amp)
    amps = "\n  ".join (draw (*rect) for draw, (_, rect) in zip (amp_drawers, AMPS))
    knobs = "\n  ".join (knob_place (name, *rect) for name, rect in KNOBS)

    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}">
{defs()}
  {enclosure()}
  {header()}
  {amp_window()}
  {amps}
  {knobs}
  {cabinet_window()}
  {footswitch()}
  {light_place()}
  {maker_badge()}
</svg>
'''
