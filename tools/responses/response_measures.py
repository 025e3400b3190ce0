"""The measures that tell a miked speaker's response from an equaliser's curve.

Every measure is taken the same way for any response, ours or a recorded one: leading silence
cut (everything before the first sample within 40 dB of the peak), scaled to unit energy, and a
65,536-point transform at 48 kHz, as tools/responses/ResponseMeasures.cpp (which the tests and
pellmora-write-responses use) takes them; only the picture (response_pictures.py) uses these.
Keep the two in step.

- roughness: the standard deviation, in dB, of the 1/48-octave smoothed magnitude minus the
  1/3-octave smoothed one, over 300 Hz-5 kHz and over 1-6 kHz. A speaker's cone and the
  microphone's reflections make a ragged curve; an equaliser makes a smooth one.
- peaks and notches per octave, 1-6 kHz: how many times that difference rises above +3 dB or
  falls below -3 dB (each excursion counted once), per octave.
- decay: the backward-integrated energy (what is left of the response from each moment on);
  the times it takes to fall 20 and 40 dB.
- energy shares: how much of the energy arrives in the first 2 and 10 ms.
- late midrange: how much of the energy of the 500 Hz-1 kHz band arrives after the first 2 ms.
  The band is the transform of the response weighted by the magnitude of a 4th-order
  Butterworth high-pass at 500 Hz and a 4th-order Butterworth low-pass at 1 kHz, with no phase
  (so the band keeps the response's own timing, and an impulse's band is over by 2 ms: its
  share is 0.0003), turned back into time; the share is its energy from 2 ms on (up to half the
  transform; what falls before the start, in the transform's second half, counts as early)
  over all of its energy. A cone and a box that ring hold their midrange back.
- group-delay spread: the standard deviation of the energy-weighted group delay in 1/48-octave
  bands from 200 Hz to 5 kHz. Resonances hold their frequency back; a plain filter barely does.
- low resonance: where the 1/6-octave curve peaks between 50 and 300 Hz.
- slope: the straight-line fit of the 1/3-octave curve against octaves from 5 to 10 kHz.
- 1/3-octave levels at 63 Hz, 1, 1.6, 2.5, 4 and 6.3 kHz, in dB re a flat spectrum of the
  same energy.

Smoothing averages power over the transform's bins within the band around each point of a
1/96-octave grid (f = 1000 Hz * 2^(k/96)); a band too narrow to hold a bin takes the nearest."""

import numpy as np

SAMPLE_RATE = 48000
FFT_SIZE = 1 << 16
GRID_STEPS_PER_OCTAVE = 96
LEADING_SILENCE_DB = -40.0

THIRD_OCTAVE_CENTRES = [1000.0 * 10.0 ** (band / 10.0) for band in (-12, 0, 2, 4, 6, 8)]   # 63 Hz ... 6.3 kHz


def prepared (samples):
    """The response from its first audible sample on, at unit energy."""
    samples = np.asarray (samples, dtype=np.float64)
    start = int (np.argmax (np.abs (samples) >= np.max (np.abs (samples)) * 10.0 ** (LEADING_SILENCE_DB / 20.0)))
    samples = samples[start:]
    return samples / np.sqrt (np.sum (samples * samples))


def grid (low, high):
    """The 1/96-octave points from low to high."""
    steps = np.arange (int (np.ceil (GRID_STEPS_PER_OCTAVE * np.log2 (low / 1000.0))),
                       int (np.floor (GRID_STEPS_PER_OCTAVE * np.log2 (high / 1000.0))) + 1)
    return 1000.0 * 2.0 ** (steps / GRID_STEPS_PER_OCTAVE)


class Spectrum:
    def __init__ (self, samples):
        self.bin_width = SAMPLE_RATE / FFT_SIZE
        self.transform = np.fft.rfft (samples, FFT_SIZE)
        self.power = np.abs (self.transform) ** 2
        self.running_power = np.concatenate (([0.0], np.cumsum (self.power)))

    def smoothed_db (self, frequencies, fraction):
        """Power averaged over the 1/fraction-octave band around each frequency, in dB."""
        frequencies = np.atleast_1d (frequencies)
        first = np.ceil (frequencies * 2.0 ** (-0.5 / fraction) / self.bin_width).astype (int)
        last = np.floor (frequencies * 2.0 ** (0.5 / fraction) / self.bin_width).astype (int)
        nearest = np.rint (frequencies / self.bin_width).astype (int)
        empty = last < first
        first[empty], last[empty] = nearest[empty], nearest[empty]
        mean = (self.running_power[last + 1] - self.running_power[first]) / (last - first + 1)
        return 10.0 * np.log10 (mean)


def fine_minus_coarse (spectrum, low, high):
    frequencies = grid (low, high)
    return spectrum.smoothed_db (frequencies, 48) - spectrum.smoothed_db (frequencies, 3)


def roughness (spectrum, low, high):
    return float (np.std (fine_minus_coarse (spectrum, low, high)))


def peaks_and_notches_per_octave (spectrum, low, high, depth_db=3.0):
    difference = fine_minus_coarse (spectrum, low, high)
    excursions = 0

    for outside in (difference > depth_db, difference < -depth_db):
        excursions += int (outside[0]) + int (np.sum (outside[1:] & ~outside[:-1]))

    return excursions / np.log2 (high / low)


def decay_ms (samples, fall_db):
    remaining = np.cumsum ((samples * samples)[::-1])[::-1]
    return float (np.argmax (remaining <= remaining[0] * 10.0 ** (-fall_db / 10.0))) * 1000.0 / SAMPLE_RATE


def energy_share (samples, milliseconds):
    return float (np.sum (samples[: SAMPLE_RATE * milliseconds // 1000] ** 2))


def group_delay_spread_ms (samples, spectrum, low, high):
    """Energy-weighted group delay (Re(FFT(n x) / FFT(x)), weighted by |FFT(x)|^2) per band."""
    weighted = np.real (np.fft.rfft (np.arange (len (samples)) * samples, FFT_SIZE) * np.conj (spectrum.transform))
    edges = low * 2.0 ** (np.arange (int (np.floor (48 * np.log2 (high / low))) + 1) / 48.0)
    bins = np.ceil (edges / spectrum.bin_width).astype (int)
    running_weighted = np.concatenate (([0.0], np.cumsum (weighted)))
    delays = [(running_weighted[b] - running_weighted[a]) / (spectrum.running_power[b] - spectrum.running_power[a])
              for a, b in zip (bins[:-1], bins[1:])]
    return float (np.std (delays)) * 1000.0 / SAMPLE_RATE


def low_resonance_hz (spectrum):
    frequencies = grid (50.0, 300.0)
    return float (frequencies[np.argmax (spectrum.smoothed_db (frequencies, 6))])


def slope_db_per_octave (spectrum, low, high):
    frequencies = grid (low, high)
    return float (np.polyfit (np.log2 (frequencies), spectrum.smoothed_db (frequencies, 3), 1)[0])


def excess_phase_share (samples, spectrum):
    """How much less energy than the minimum-phase response of the same magnitude it has in its
    first millisecond (0 for a minimum-phase response)."""
    cepstrum = np.fft.irfft (np.log (np.maximum (np.abs (spectrum.transform), 1e-9)), FFT_SIZE)
    folded = np.concatenate (([cepstrum[0]], 2.0 * cepstrum[1 : FFT_SIZE // 2], [cepstrum[FFT_SIZE // 2]],
                              np.zeros (FFT_SIZE // 2 - 1)))
    minimum_phase = np.fft.irfft (np.exp (np.fft.rfft (folded)), FFT_SIZE)
    first_ms = SAMPLE_RATE // 1000
    return float (1.0 - np.sum (samples[:first_ms] ** 2) / np.sum (minimum_phase[:first_ms] ** 2))


def late_midrange_share (spectrum, low=500.0, high=1000.0, milliseconds=2):
    frequencies = np.maximum (np.arange (len (spectrum.transform)) * spectrum.bin_width, 1e-9)
    weight = 1.0 / np.sqrt ((1.0 + (low / frequencies) ** 8) * (1.0 + (frequencies / high) ** 8))
    band = np.fft.irfft (spectrum.transform * weight, FFT_SIZE)
    energy = band * band
    return float (np.sum (energy[SAMPLE_RATE * milliseconds // 1000 : FFT_SIZE // 2]) / np.sum (energy))


# (label, format, function of (samples, spectrum)); the checked ones first, in the test's order.
MEASURES = [
    ("roughness 300-5k dB", "%.2f", lambda x, s: roughness (s, 300.0, 5000.0)),
    ("roughness 1-6k dB", "%.2f", lambda x, s: roughness (s, 1000.0, 6000.0)),
    ("peaks+notches /oct", "%.2f", lambda x, s: peaks_and_notches_per_octave (s, 1000.0, 6000.0)),
    ("20 dB decay ms", "%.1f", lambda x, s: decay_ms (x, 20.0)),
    ("40 dB decay ms", "%.1f", lambda x, s: decay_ms (x, 40.0)),
    ("energy in 2 ms", "%.3f", lambda x, s: energy_share (x, 2)),
    ("energy in 10 ms", "%.4f", lambda x, s: energy_share (x, 10)),
    ("late share 500-1k", "%.3f", lambda x, s: late_midrange_share (s)),
    ("group-delay spread ms", "%.2f", lambda x, s: group_delay_spread_ms (x, s, 200.0, 5000.0)),
    ("low resonance Hz", "%.0f", lambda x, s: low_resonance_hz (s)),
    ("slope 5-10k dB/oct", "%.1f", lambda x, s: slope_db_per_octave (s, 5000.0, 10000.0)),
] + [("level %s Hz dB" % name, "%+.1f", lambda x, s, f=f: float (s.smoothed_db (f, 3)[0]))
     for name, f in zip (("63", "1k", "1.6k", "2.5k", "4k", "6.3k"), THIRD_OCTAVE_CENTRES)] + [
    ("excess-phase share", "%.4f", lambda x, s: excess_phase_share (x, s)),
]


def measure (samples):
    """Every measure of a response, as (label, formatted value) pairs."""
    samples = prepared (samples)
    spectrum = Spectrum (samples)
    return [(label, form % function (samples, spectrum)) for label, form, function in MEASURES]
