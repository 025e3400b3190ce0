#!/usr/bin/python3
"""Draws the shipped responses' magnitude curves (1/24-octave smoothed) and energy decays into
docs/cabinet-responses.png. pellmora-write-responses writes the files; run this after it, from
anywhere, with Debian's Python, numpy and matplotlib (scripts/install-deps.sh --with-generators):

    /usr/bin/python3 tools/responses/response_pictures.py"""

import pathlib
import wave

import matplotlib

matplotlib.use ("Agg")

import matplotlib.pyplot as plt  # noqa: E402  (the back end is chosen first)
import numpy as np  # noqa: E402

import response_measures  # noqa: E402

WIDTH_INCHES, HEIGHT_INCHES, DOTS_PER_INCH = 10.0, 4.2, 100


def draw (responses, path):
    """responses: (label, samples) pairs, drawn in this order."""
    figure, (curves, decays) = plt.subplots (1, 2, figsize=(WIDTH_INCHES, HEIGHT_INCHES), gridspec_kw={"width_ratios": (3, 2)})
    frequencies = response_measures.grid (40.0, 16000.0)

    for label, samples in responses:
        samples = response_measures.prepared (samples)
        spectrum = response_measures.Spectrum (samples)
        curves.semilogx (frequencies, spectrum.smoothed_db (frequencies, 24), linewidth=1.0, label=label)

        remaining = np.cumsum ((samples * samples)[::-1])[::-1]
        milliseconds = np.arange (len (samples)) * 1000.0 / response_measures.SAMPLE_RATE
        decays.plot (milliseconds, 10.0 * np.log10 (np.maximum (remaining, 1e-12)), linewidth=1.0, label=label)

    curves.set (xlim=(40.0, 16000.0), ylim=(-40.0, 15.0), xlabel="Hz", ylabel="dB re a flat spectrum of equal energy",
                title="Magnitude, 1/24-octave smoothed")
    curves.set_xticks ([50, 100, 200, 500, 1000, 2000, 5000, 10000], ["50", "100", "200", "500", "1k", "2k", "5k", "10k"])
    decays.set (xlim=(0.0, 150.0), ylim=(-70.0, 0.0), xlabel="ms", ylabel="dB", title="Energy still to come")

    for axes in (curves, decays):
        axes.grid (True, which="both", linewidth=0.3)

    curves.legend (fontsize="small", ncol=2)
    figure.tight_layout()
    figure.savefig (path, dpi=DOTS_PER_INCH, metadata={"Software": None})
    plt.close (figure)


ROOT = pathlib.Path (__file__).resolve().parents[2]
FOLDER = ROOT / "Resources" / "ir sounds"
PICTURE = ROOT / "docs" / "cabinet-responses.png"

# The cabinets that play each file, in the order the cabinet list shows them.
LABELS = [("1x12 Vintage", "OD-E112-G12-65-DYN-US-8-EL34-1.wav"),
          ("2x12 Blue", "TF AC 2X12 BLUE ALNICO 545 4 - Enhanced.wav"),
          ("2x12 Match", "TF MATCH DC30 G12H 545 3 - Enhanced.wav"),
          ("4x12 Modern, V30", "TF ORANGE 4X12 V30 545 3 - Enhanced.wav"),
          ("4x12 Green", "TF MATCH DC30 G12H 57 1 - Top Boost.wav"),
          ("Open Back", "OD-E112-G12-65-DYN-US-8-6L6-1.wav")]


def read_wav (path):
    """A 24-bit mono file as pellmora-write-responses writes it, as floats in the way JUCE's
    reader scales them."""
    with wave.open (str (path), "rb") as file:
        data = np.frombuffer (file.readframes (file.getnframes()), dtype=np.uint8).reshape (-1, 3).astype (np.int32)

    values = data[:, 0] | (data[:, 1] << 8) | (data[:, 2] << 16)
    return np.where (values >= 1 << 23, values - (1 << 24), values) / 8388608.0


if __name__ == "__main__":
    draw ([(label, read_wav (FOLDER / name)) for label, name in LABELS], PICTURE)
