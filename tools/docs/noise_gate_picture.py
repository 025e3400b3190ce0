#!/usr/bin/env python3
"""Draws docs/noise-gate-hi-gain.png: the level over time of a Hi-Gain phrase at gain 10 with
the noise gate off and at each of its three strengths.

What it models: a single-coil pickup's noise as it reaches the amp between phrases, the mains
hum with the buzz of its odd harmonics (60 Hz and up) and the hiss of the pickup and cable, at
-64 dBFS RMS, under two phrases of the demo DI (demo/clean-guitar-di.wav), the last notes of
each left to ring out (falling 60 dB in a second and a half). Hi-Gain at gain 10 lifts that noise by almost 40 dB: without a gate it
is all the track plays between the phrases.

The input is rendered with the project's own pellmora-render ("4x12 V30"), once per gate
setting, and the level is the RMS of every 20 ms in dBFS. The noise comes from a fixed seed, so
every run draws the same picture. Needs rsvg-convert (librsvg2-bin).

    python3 tools/docs/noise_gate_picture.py PATH/TO/pellmora-render [--report]
"""

import array
import math
import pathlib
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = pathlib.Path (__file__).resolve().parents[2]
RATE = 48000
NOISE_DB = -64.0
WINDOW = RATE // 50
# Drawn in this order, each line narrower than the one before, so lines that lie on each other
# still show.
SETTINGS = (("off", "#9aa7b4", "Off", 6.0), ("light", "#6fb0e6", "Light", 4.0),
            ("medium", "#ecbe6c", "Medium", 2.6), ("heavy", "#e0604c", "Heavy", 1.3))


class NoiseSource:
    """xorshift64: the same numbers on every machine and Python version."""

    def __init__ (self, seed):
        self.state = seed

    def next (self):
        self.state ^= (self.state << 13) & 0xFFFFFFFFFFFFFFFF
        self.state ^= self.state >> 7
        self.state ^= (self.state << 17) & 0xFFFFFFFFFFFFFFFF
        return (self.state >> 11) * (2.0 / 9007199254740992.0) - 1.0


def read_demo():
    with wave.open (str (ROOT / "demo" / "clean-guitar-di.wav")) as demo:
        samples = array.array ("h", demo.readframes (demo.getnframes()))
    return [s / 32768.0 for s in samples]


def single_coil_noise (length):
    """Hum at 60 Hz with odd harmonics falling 6 dB each, and white hiss, at NOISE_DB in all."""
    source = NoiseSource (0x51c0115)
    hum = [sum (math.sin (2 * math.pi * 60 * k * i / RATE) / (2 ** ((k - 1) // 2)) for k in (1, 3, 5, 7))
           for i in range (RATE // 60 * 4)]
    noise = [0.6 * hum[i % len (hum)] + source.next() for i in range (length)]
    rms = math.sqrt (sum (n * n for n in noise) / length)
    gain = 10 ** (NOISE_DB / 20) / rms
    return [n * gain for n in noise]


def make_input():
    demo = read_demo()
    phrases = ((0.0, 3.0), (4.0, 7.0))
    gap = 2 * RATE
    ring_out = int (1.5 * RATE)
    signal = []

    for start, end in phrases:
        part = demo[int (start * RATE):int (end * RATE)]
        for i in range (ring_out):
            part[len (part) - ring_out + i] *= 10 ** (-3.0 * i / ring_out)
        signal += part + [0.0] * gap

    noise = single_coil_noise (len (signal))
    return [s + n for s, n in zip (signal, noise)]


def write_float_wav (path, samples):
    data = struct.pack ("<%df" % len (samples), *samples)
    header = (b"RIFF" + struct.pack ("<I", 36 + len (data)) + b"WAVEfmt "
              + struct.pack ("<IHHIIHH", 16, 3, 1, RATE, RATE * 4, 4, 32) + b"data" + struct.pack ("<I", len (data)))
    path.write_bytes (header + data)


def read_float_wav (path):
    raw = path.read_bytes()
    position = 12
    while position < len (raw):
        chunk, size = raw[position:position + 4], struct.unpack ("<I", raw[position + 4:position + 8])[0]
        if chunk == b"data":
            return list (struct.unpack ("<%df" % (size // 4), raw[position + 8:position + 8 + size]))
        position += 8 + size + (size & 1)
    raise ValueError ("no data in %s" % path)


def levels (samples):
    result = []
    for start in range (0, len (samples) - WINDOW + 1, WINDOW):
        mean_square = sum (s * s for s in samples[start:start + WINDOW]) / WINDOW
        result.append (10 * math.log10 (mean_square) if mean_square > 0 else -200.0)
    return result


def render (renderer, source, folder, gate):
    target = folder / ("gate-%s.wav" % gate)
    # Run from Resources/, whose "ir sounds" folder holds the shipped responses.
    subprocess.run ([renderer, "-q", "--amp", "hi-gain", "--gain", "10", "--cab", "4x12 V30", "--gate", gate,
                     str (source), str (target)], check=True, cwd=ROOT / "Resources")
    return levels (read_float_wav (target))


def draw (curves, input_levels, seconds):
    width, height, left, right, top, bottom = 900, 360, 64, 20, 20, 64
    floor, ceiling = -100.0, 0.0
    plot_w, plot_h = width - left - right, height - top - bottom

    def x_of (t):
        return left + plot_w * t / seconds

    def y_of (db):
        return top + plot_h * (ceiling - max (floor, min (ceiling, db))) / (ceiling - floor)

    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" font-family="DejaVu Sans" font-size="13">' % (width, height),
             '<rect width="100%" height="100%" fill="#1f242b"/>']

    for db in range (-100, 1, 20):
        parts.append ('<line x1="%d" x2="%d" y1="%.1f" y2="%.1f" stroke="#3a424c"/>' % (left, width - right, y_of (db), y_of (db)))
        parts.append ('<text x="%d" y="%.1f" fill="#c9d2dc" text-anchor="end">%d</text>' % (left - 8, y_of (db) + 4, db))

    for t in range (0, int (seconds) + 1):
        parts.append ('<text x="%.1f" y="%d" fill="#c9d2dc" text-anchor="middle">%d s</text>' % (x_of (t), height - bottom + 20, t))

    parts.append ('<text x="16" y="%d" fill="#c9d2dc" transform="rotate(-90 16 %d)" text-anchor="middle">dBFS (RMS, 20 ms)</text>'
                  % (top + plot_h // 2, top + plot_h // 2))

    def polyline (values, colour, stroke_width, dash=""):
        points = " ".join ("%.1f,%.1f" % (x_of ((i + 0.5) * WINDOW / RATE), y_of (v)) for i, v in enumerate (values))
        return ('<polyline fill="none" stroke="%s" stroke-width="%.1f" stroke-linejoin="round" %s points="%s"/>'
                % (colour, stroke_width, dash, points))

    parts.append (polyline (input_levels, "#6c7682", 1.4, 'stroke-dasharray="3 3"'))
    for (gate, colour, _, stroke_width), values in zip (SETTINGS, curves):
        parts.append (polyline (values, colour, stroke_width))

    legend = [("Input (DI with single-coil noise at %.0f dBFS)" % NOISE_DB, "#6c7682")] + [
        ("Gate " + name, colour) for _, colour, name, _ in SETTINGS]
    x = left
    for label, colour in legend:
        parts.append ('<rect x="%d" y="%d" width="14" height="4" fill="%s"/>' % (x, height - 22, colour))
        parts.append ('<text x="%d" y="%d" fill="#e6ebf0">%s</text>' % (x + 20, height - 16, label))
        x += 20 + 8 * len (label) + 16

    parts.append ("</svg>")
    return "\n".join (parts)


def main():
    if len (sys.argv) < 2:
        sys.exit (__doc__)

    renderer = str (pathlib.Path (sys.argv[1]).resolve())
    report = "--report" in sys.argv[2:]
    signal = make_input()
    seconds = len (signal) / RATE

    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path (folder)
        source = folder / "input.wav"
        write_float_wav (source, signal)
        curves = [render (renderer, source, folder, gate) for gate, _, _, _ in SETTINGS]

        svg = folder / "picture.svg"
        svg.write_text (draw (curves, levels (signal), seconds))
        target = ROOT / "docs" / "noise-gate-hi-gain.png"
        subprocess.run (["rsvg-convert", "--format=png", "-o", str (target), str (svg)], check=True)

    if report:
        # The level of the last second of each gap, where only the noise is left.
        for (gate, _, name, _), values in zip (SETTINGS, curves):
            gaps = []
            for gap_end in (5.0, 10.0):
                window = values[int ((gap_end - 1.0) * 50):int (gap_end * 50)]
                mean_square = sum (10 ** (v / 10) for v in window) / len (window)
                gaps.append (10 * math.log10 (mean_square) if mean_square > 0 else float ("-inf"))
            print ("%-6s between the phrases: %s dBFS" % (name, ", ".join ("%.1f" % g for g in gaps)))


if __name__ == "__main__":
    main()
