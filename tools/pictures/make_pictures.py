#!/usr/bin/env python3
"""Renders the plug-in's seven pictures into Resources/ from the SVG sources in this folder.

Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert (to drop the faceplate's alpha channel).
Run from anywhere:  python3 tools/pictures/make_pictures.py [output folder]"""

import pathlib
import subprocess
import sys
import tempfile

import faceplate
import knob_and_light
import pngchunks

KNOB_FILES = ("knob-bass.png", "knob-gain.png", "knob-mid.png", "knob-treble.png", "knob-volume.png")


def render (svg, folder, name):
    source = folder / (name + ".svg")
    target = folder / (name + ".png")
    source.write_text (svg)
    subprocess.run (["rsvg-convert", "--format=png", "-o", str (target), str (source)], check=True)
    return target


def flatten_to_rgb (png):
    """The faceplate is opaque, so it ships as 8-bit RGB without an alpha channel."""
    target = png.with_name (png.stem + "-rgb.png")
    subprocess.run (["convert", str (png), "-background", "#2a2f36", "-alpha", "remove", "-alpha", "off",
                     "-define", "png:color-type=2", "-define", "png:bit-depth=8", "-interlace", "none",
                     "PNG24:" + str (target)], check=True)
    return target


def main():
    root = pathlib.Path (__file__).resolve().parents[2]
    output = pathlib.Path (sys.argv[1]) if len (sys.argv) > 1 else root / "Resources"
    (output / "knobs").mkdir (parents=True, exist_ok=True)

    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path (scratch)
        pictures = {
            output / "bg.png": flatten_to_rgb (render (faceplate.faceplate_svg(), scratch, "bg")),
            output / "knobs" / "bypass-light.png": render (knob_and_light.light_svg(), scratch, "light"),
        }
        knob = render (knob_and_light.knob_svg(), scratch, "knob")
        pictures.update ({output / "knobs" / name: knob for name in KNOB_FILES})

        for target, rendered in pictures.items():
            target.write_bytes (pngchunks.normalise (rendered.read_bytes()))
            print (f"{target.relative_to (output)}: {target.stat().st_size} bytes")


if __name__ == "__main__":
    main()
