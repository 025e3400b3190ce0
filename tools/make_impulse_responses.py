#!/usr/bin/python3
"""Writes the default cabinet impulse responses into "Resources/ir sounds/".

Run from anywhere with Debian's Python and numpy (package python3-numpy):

    /usr/bin/python3 tools/make_impulse_responses.py

Every response is built from a target magnitude curve, turned into the minimum-phase response
with that magnitude (real-cepstrum folding), cut to its length with a short fade-out and
written as a mono 24-bit 48 kHz WAV file. The curve of each cabinet is the product of:

- a resonant second-order high-pass: the speaker's low resonance in its box, which lands
  between 70 and 130 Hz (lower and sharper for a closed 4x12, higher and softer for an open
  1x12);
- a presence bell between 1.5 and 4 kHz, where the speaker and the microphone differ most;
- a fourth-order low-pass near 5 kHz and a second-order one above it: the cone stops
  radiating, so every curve falls at least 24 dB from 1 kHz to 10 kHz;
- three narrow, mild notches (cone break-up and the microphone's distance to the baffle);
- a fixed random ripple of at most half a decibel above 200 Hz and eight narrow box modes of at
  most 1 dB between 250 Hz and 1.4 kHz, so the curves do not sound like plain filters and
  the response keeps a quiet ring, like a real box.

Target curves (frequencies in Hz, gains in dB). tests/responses/DefaultImpulseResponseTests.cpp
checks the written files against them: the resonance range, the presence peaks, the
roll-off, the notches and the minimum-phase start.

| File                      | Cabinet              | Resonance (Q) | Presence (gain, Q) | Low-pass | Notches (Hz/dB)           | ms  |
|---------------------------|----------------------|---------------|--------------------|----------|---------------------------|-----|
| OD-E112 ... EL34-1        | open-back 1x12       | 110 (1.2)     | 2000 (+5, 2.0)     | 4800     | 420/-4, 1250/-3, 6200/-6  | 120 |
| OD-E112 ... 6L6-1         | open-back 1x12       | 118 (1.1)     | 3200 (+4, 2.2)     | 5200     | 600/-4, 1350/-3, 7000/-6  | 110 |
| TF AC 2X12 BLUE ALNICO    | alnico 2x12          | 96 (1.6)      | 3600 (+6, 2.2)     | 5000     | 500/-3, 1150/-4, 6500/-6  | 180 |
| TF MATCH DC30 G12H 545    | G12H 2x12, mic 545   | 100 (1.8)     | 2600 (+5, 2.0)     | 5000     | 380/-3, 1300/-4, 5800/-6  | 160 |
| TF MATCH DC30 G12H 57     | G12H 2x12, mic 57    | 100 (1.8)     | 1750 (+6, 1.8)     | 4400     | 450/-4, 1050/-3, 5200/-7  | 160 |
| TF ORANGE 4X12 V30        | V30 4x12 closed back | 80 (2.2)      | 2350 (+7, 2.2)     | 5000     | 320/-3, 850/-3, 6000/-6   | 220 |

The resonance column is where the high-pass peaks; the presence peak of the finished curve
lies within a few percent of its bell's centre.
The output is the same on every run (fixed seed); "--report" prints the measured magnitudes.
"""

import argparse
import pathlib
import wave

import numpy as np

SAMPLE_RATE = 48000
FFT_SIZE = 1 << 17
SEED = 20240611
RIPPLE_DB = 0.5
BOX_MODES = 8

OUTPUT_FOLDER = pathlib.Path (__file__).resolve().parent.parent / "Resources" / "ir sounds"

CABINETS = [
    dict (file="OD-E112-G12-65-DYN-US-8-EL34-1.wav",
          resonance=(110.0, 1.2), presence=(2000.0, 5.0, 2.0), low_pass=4800.0,
          notches=[(420.0, -4.0, 5.0), (1250.0, -3.0, 6.0), (6200.0, -6.0, 5.0)], length_ms=120),
    dict (file="OD-E112-G12-65-DYN-US-8-6L6-1.wav",
          resonance=(118.0, 1.1), presence=(3200.0, 4.0, 2.2), low_pass=5200.0,
          notches=[(600.0, -4.0, 6.0), (1350.0, -3.0, 7.0), (7000.0, -6.0, 4.0)], length_ms=110),
    dict (file="TF AC 2X12 BLUE ALNICO 545 4 - Enhanced.wav",
          resonance=(96.0, 1.6), presence=(3600.0, 6.0, 2.2), low_pass=5000.0,
          notches=[(500.0, -3.0, 6.0), (1150.0, -4.0, 8.0), (6500.0, -6.0, 5.0)], length_ms=180),
    dict (file="TF MATCH DC30 G12H 545 3 - Enhanced.wav",
          resonance=(100.0, 1.8), presence=(2600.0, 5.0, 2.0), low_pass=5000.0,
          notches=[(380.0, -3.0, 6.0), (1300.0, -4.0, 7.0), (5800.0, -6.0, 5.0)], length_ms=160),
    dict (file="TF MATCH DC30 G12H 57 1 - Top Boost.wav",
          resonance=(100.0, 1.8), presence=(1750.0, 6.0, 1.8), low_pass=4400.0,
          notches=[(450.0, -4.0, 5.0), (1050.0, -3.0, 8.0), (5200.0, -7.0, 4.0)], length_ms=160),
    dict (file="TF ORANGE 4X12 V30 545 3 - Enhanced.wav",
          resonance=(80.0, 2.2), presence=(2350.0, 7.0, 2.2), low_pass=5000.0,
          notches=[(320.0, -3.0, 5.0), (850.0, -3.0, 6.0), (6000.0, -6.0, 5.0)], length_ms=220),
]

REPORT_FREQUENCIES = [100.0, 1000.0, 3000.0, 10000.0]


def s_plane (frequencies):
    return 2j * np.pi * frequencies


def resonant_high_pass (frequencies, peak, q):
    # A second-order high-pass with q above 0.707 peaks above its corner; place the peak.
    corner = peak * np.sqrt (1.0 - 0.5 / (q * q))
    s, w = s_plane (frequencies), 2 * np.pi * corner
    return s * s / (s * s + s * w / q + w * w)


def low_pass (frequencies, corner, q):
    s, w = s_plane (frequencies), 2 * np.pi * corner
    return w * w / (s * s + s * w / q + w * w)


def bell (frequencies, centre, gain_db, q):
    s, w = s_plane (frequencies), 2 * np.pi * centre
    a = 10.0 ** (gain_db / 40.0)
    return (s * s + s * a * w / q + w * w) / (s * s + s * w / (a * q) + w * w)


def ripple_db (frequencies, rng):
    """A smooth random wobble over log-frequency, faded in above 200 Hz."""
    octaves = np.log2 (np.maximum (frequencies, 1.0) / 200.0)
    wobble = np.zeros_like (frequencies)

    for _ in range (6):
        cycles_per_octave = rng.uniform (0.4, 1.6)
        wobble += np.sin (2 * np.pi * cycles_per_octave * octaves + rng.uniform (0.0, 2 * np.pi))

    wobble *= RIPPLE_DB / 6.0 * 2.0
    return np.clip (wobble, -RIPPLE_DB, RIPPLE_DB) * np.clip (octaves, 0.0, 1.0)


def target_magnitude (cabinet, frequencies, rng):
    response = resonant_high_pass (frequencies, *cabinet["resonance"])
    response *= bell (frequencies, *cabinet["presence"])
    response *= low_pass (frequencies, cabinet["low_pass"], 0.54) * low_pass (frequencies, cabinet["low_pass"], 1.31)
    response *= low_pass (frequencies, 1.6 * cabinet["low_pass"], 0.707)

    for notch in cabinet["notches"]:
        response *= bell (frequencies, *notch)

    for _ in range (BOX_MODES):
        response *= bell (frequencies, 250.0 * 5.6 ** rng.uniform(), rng.choice ((-1.0, 1.0)) * rng.uniform (0.4, 1.0),
                          rng.uniform (15.0, 40.0))

    return np.abs (response) * 10.0 ** (ripple_db (frequencies, rng) / 20.0)


def minimum_phase (magnitude):
    """The causal response of least delay whose spectrum has this magnitude."""
    cepstrum = np.fft.irfft (np.log (np.maximum (magnitude, 1e-6)), FFT_SIZE)
    folded = np.zeros (FFT_SIZE)
    folded[0] = cepstrum[0]
    folded[1 : FFT_SIZE // 2] = 2.0 * cepstrum[1 : FFT_SIZE // 2]
    folded[FFT_SIZE // 2] = cepstrum[FFT_SIZE // 2]
    return np.fft.irfft (np.exp (np.fft.rfft (folded)), FFT_SIZE)


def make_impulse_response (cabinet, rng):
    frequencies = np.fft.rfftfreq (FFT_SIZE, 1.0 / SAMPLE_RATE)
    response = minimum_phase (target_magnitude (cabinet, frequencies, rng))

    length = SAMPLE_RATE * cabinet["length_ms"] // 1000
    fade = length // 4
    response = response[:length].copy()
    response[length - fade :] *= 0.5 + 0.5 * np.cos (np.linspace (0.0, np.pi, fade))

    return response * (10.0 ** (-1.0 / 20.0) / np.max (np.abs (response)))


def quantise_to_24_bits (samples):
    return np.clip (np.round (samples * 8388607.0), -8388608, 8388607).astype (np.int32)


def write_wav (path, samples):
    little_endian = quantise_to_24_bits (samples).astype ("<i4").tobytes()
    three_bytes = b"".join (little_endian[i : i + 3] for i in range (0, len (little_endian), 4))

    with wave.open (str (path), "wb") as file:
        file.setnchannels (1)
        file.setsampwidth (3)
        file.setframerate (SAMPLE_RATE)
        file.writeframes (three_bytes)


def magnitude_db_at (samples, frequency):
    phases = np.exp (-2j * np.pi * frequency * np.arange (len (samples)) / SAMPLE_RATE)
    return 20.0 * np.log10 (np.abs (np.sum (samples * phases)))


def main():
    parser = argparse.ArgumentParser (description=__doc__.splitlines()[0])
    parser.add_argument ("--report", action="store_true", help="print measured magnitudes")
    arguments = parser.parse_args()

    rng = np.random.default_rng (SEED)
    OUTPUT_FOLDER.mkdir (parents=True, exist_ok=True)

    for cabinet in CABINETS:
        response = make_impulse_response (cabinet, rng)
        write_wav (OUTPUT_FOLDER / cabinet["file"], response)

        if arguments.report:
            written = quantise_to_24_bits (response) / 8388607.0
            levels = "  ".join ("%6.0f Hz %6.1f dB" % (f, magnitude_db_at (written, f)) for f in REPORT_FREQUENCIES)
            print ("%-45s %s" % (cabinet["file"], levels))


if __name__ == "__main__":
    main()
