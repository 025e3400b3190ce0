#!/usr/bin/python3
"""Writes the shipped cabinet impulse responses into "Resources/ir sounds/" and draws their curves.

Run from anywhere with Debian's Python, numpy and matplotlib (scripts/install-deps.sh
--with-generators):

    /usr/bin/python3 tools/responses/make_cabinet_responses.py [--report]

A response made from a smooth target curve sounds like an equaliser: one decibel of ripple, no
ringing after two milliseconds. A miked speaker is not smooth. Its cone breaks up into modes that
ring on for tens of milliseconds, the air in its box stands in waves, the neighbouring cones and
the floor reach the microphone a millisecond or two after its own cone, and the power amp's
output impedance shapes the bass resonance and the top through the speaker's impedance. So each
response here is the transfer function of that physical chain (cabinet_model.py: speaker on its
suspension and in its box, cone break-up, box modes, power amp, microphone and its place;
cabinets.py: which of each a file is), sampled finely in frequency, turned into time, and cut
where what is left of it is 60 dB down, with a short fade (the file is silent after it, up to
110 ms). The plug-in's loader trims what is below -80 dBFS at either end, so a response costs
what it plays up to there; the modes, the box and the room are damped so that each plays no
more taps than the one it replaced. Nothing is made minimum-phase by force: the modes and late
paths bring the little excess phase a real response has.

Files are mono, 24-bit, 48 kHz, peaks at -1 dBFS (the plug-in normalises each response's energy
anyway). The output is the same bytes on every run: the only random numbers are the break-up
modes, drawn from each speaker's fixed seed. "--report" prints the measures
(response_measures.py) of the files as written, which tests/responses/ hold within their ranges,
and how many taps of each the plug-in plays; the curves and energy decays are drawn into
docs/cabinet-responses.png."""

import argparse
import pathlib
import sys
import wave

import numpy as np

import cabinet_model
import response_measures
import response_pictures
from cabinets import CABINETS

SAMPLE_RATE = 48000
SYNTHESIS_SIZE = 1 << 17           # 2.7 s: every mode has died away long before the transform wraps
TAIL_DB = -60.0
SHORTEST_MS, LONGEST_MS = 110, 220
FADE_MS = 10
PEAK_DBFS = -1.0

ROOT = pathlib.Path (__file__).resolve().parents[2]
OUTPUT_FOLDER = ROOT / "Resources" / "ir sounds"
PICTURE = ROOT / "docs" / "cabinet-responses.png"


def synthesise (cabinet):
    frequencies = np.fft.rfftfreq (SYNTHESIS_SIZE, 1.0 / SAMPLE_RATE)
    return np.fft.irfft (cabinet_model.transfer_function (cabinet, frequencies, SAMPLE_RATE), SYNTHESIS_SIZE)


def length_where_tail_is_down (samples):
    """Whole milliseconds up to where the energy still to come is TAIL_DB below the whole."""
    remaining = np.cumsum ((samples * samples)[::-1])[::-1]
    quiet_from = int (np.argmax (remaining <= remaining[0] * 10.0 ** (TAIL_DB / 10.0)))
    return SAMPLE_RATE * min (int (np.ceil (quiet_from * 1000.0 / SAMPLE_RATE)), LONGEST_MS) // 1000


def cut (samples):
    """The response up to where its tail is TAIL_DB down, faded out over its last FADE_MS (the
    room's absorption taking the last of it below -80 dBFS, where the plug-in's loader trims), and
    silent after that up to SHORTEST_MS: the file is never shorter, but plays no longer."""
    length = length_where_tail_is_down (samples)
    fade = SAMPLE_RATE * FADE_MS // 1000
    result = np.zeros (max (length, SAMPLE_RATE * SHORTEST_MS // 1000))
    result[:length] = samples[:length]
    result[length - fade : length] *= 0.5 + 0.5 * np.cos (np.linspace (0.0, np.pi, fade))
    return result * (10.0 ** (PEAK_DBFS / 20.0) / np.max (np.abs (result)))


def to_24_bits (samples):
    return np.clip (np.round (samples * 8388607.0), -8388608, 8388607).astype ("<i4")


def write_wav (path, samples):
    little_endian = to_24_bits (samples).tobytes()
    three_bytes = b"".join (little_endian[i : i + 3] for i in range (0, len (little_endian), 4))

    with wave.open (str (path), "wb") as file:
        file.setnchannels (1)
        file.setsampwidth (3)
        file.setframerate (SAMPLE_RATE)
        file.writeframes (three_bytes)


def read_wav (path):
    """A 24-bit mono file as written above, as floats in the way JUCE's reader scales them."""
    with wave.open (str (path), "rb") as file:
        data = np.frombuffer (file.readframes (file.getnframes()), dtype=np.uint8).reshape (-1, 3).astype (np.int32)

    values = data[:, 0] | (data[:, 1] << 8) | (data[:, 2] << 16)
    return np.where (values >= 1 << 23, values - (1 << 24), values) / 8388608.0


def taps_played (samples):
    """What the plug-in's loader keeps of a response: it trims the samples below -80 dBFS from
    both ends (and convolves the rest in partitions of 128)."""
    audible = np.nonzero (np.abs (samples) >= 10.0 ** (-80.0 / 20.0))[0]
    return int (audible[-1] - audible[0] + 1) if len (audible) > 0 else 1


def print_report (written):
    names = [path.name for path in written]
    rows = [response_measures.measure (read_wav (path)) for path in written]
    print ("%-24s" % "" + "".join ("  %-10s" % short_name (name) for name in names))

    for index, (label, _) in enumerate (rows[0]):
        print ("%-24s" % label + "".join ("  %-10s" % row[index][1] for row in rows))

    print ("%-24s" % "length ms" + "".join ("  %-10.0f" % (len (read_wav (path)) * 1000 / SAMPLE_RATE) for path in written))
    played = [taps_played (read_wav (path)) for path in written]
    print ("%-24s" % "taps played" + "".join ("  %-10d" % taps for taps in played))
    print ("%-24s" % "partitions of 128" + "".join ("  %-10d" % -(-taps // 128) for taps in played))
    print()

    for name in names:
        print ("%-10s %s" % (short_name (name), name))


def short_name (file_name):
    """The words that tell the six apart: "EL34", "BLUE 545", "G12H 57", ..."""
    words = file_name.replace (".wav", "").replace ("-", " ").split()
    return {"OD": words[-2], "TF": " ".join (w for w in words if w in ("BLUE", "G12H", "V30", "545", "57"))}[words[0]]


def main():
    parser = argparse.ArgumentParser (description=__doc__.splitlines()[0])
    parser.add_argument ("--report", action="store_true", help="print the measures of the written files")
    arguments = parser.parse_args()

    OUTPUT_FOLDER.mkdir (parents=True, exist_ok=True)
    written = []

    for cabinet in CABINETS:
        path = OUTPUT_FOLDER / cabinet.file
        write_wav (path, cut (synthesise (cabinet)))
        written.append (path)

    response_pictures.draw ([(short_name (path.name), read_wav (path)) for path in written], PICTURE)

    if arguments.report:
        print_report (written)


if __name__ == "__main__":
    sys.exit (main())
