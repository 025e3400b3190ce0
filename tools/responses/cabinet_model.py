"""A guitar speaker in its cabinet, driven by a valve power amp and heard through a close
microphone, as a transfer function of frequency.

Each part is a small piece of physics, evaluated at s = j 2 pi f and multiplied (or, for the
cone's modes, added) into one response:

- the power amp drives the speaker through its own output impedance, so the current follows the
  speaker's impedance: the voice coil's resistance, its lossy inductance and the motional
  impedance of the cone on its suspension (and, in a closed box, on the air spring behind it). A
  valve amp with little feedback (high output impedance) lets the resonance ring higher and the
  top rise where the coil's impedance does;
- the cone's acceleration, which is what radiates, is a second-order high-pass at the
  resonance for a given force; a dynamic microphone's capsule adds a second-order high-pass of
  its own below it, so the response falls about 24 dB per octave below the resonance;
- an open back lets the back wave round the cabinet and cancel the front at low frequencies;
- the box's air rings in its axial standing waves (n c / 2L for each inner dimension; a quarter
  wave through an open back), heard through the cone as peaks and dips whose sign follows the
  cosine of the mode at the cone's place, damped by the box's lining (Q 10 to 14);
- below 1 kHz the cone still moves mostly as one piece: its first bending modes, where the
  paper flexes against the surround, move with the piston and add to it as peaks, and they ring
  on with time constants of up to 10 ms, because so low the cone radiates little of their energy
  away and only the surround's and the paper's own losses damp them (less in a light, lively
  cone than in a heavy ribbed one);
- the cone stops moving as one piston above 1 kHz: its break-up is a set of decaying
  resonances (Q 15 to 60, +-3 to 6 dB, about three per octave), added in parallel to the
  piston's output, the dust cap a broader one, the whole break-up region a presence lift;
- above 6 to 7 kHz the cone's mass and the coil's inductance close the top (a fifth-order
  low-pass, about 30 dB per octave);
- the microphone adds its capsule's curve, and the sound that reaches it late: the
  neighbouring cones, the floor and the baffle, each a delayed copy at 1/r of its path,
  darkened by being heard off axis;
- the room the cabinet stands in answers with its diffuse sound, many reflections that add up
  to Gaussian noise decaying by the room's reverberation time, from the first wall's
  reflection on, darkened because the room hears the whole cabinet, mostly off axis.

The bending and break-up modes of each speaker come from a random generator with the speaker's own fixed
seed, so the same speaker sounds the same in every cabinet file it appears in; each room's
diffuse sound from the room's own seed."""

import dataclasses

import numpy as np

SPEED_OF_SOUND = 343.0
CONE_RADIUS_M = 0.12   # a 12-inch cone
BREAKUP_RING = 0.6     # where on the cone's radius its break-up modes sit
WHOLE_CONE_BELOW_HZ = 1000.0   # below it the cone's modes are bending modes of the whole cone


@dataclasses.dataclass (frozen=True)
class Speaker:
    seed: int
    resonance_hz: float       # in its box
    mechanical_q: float       # of the cone on its suspension alone
    motional_peak: float      # impedance peak at resonance, in voice-coil resistances
    coil_corner_hz: float     # where the coil's inductance equals its resistance
    coil_eddy_limit: float    # the lossy inductance stops rising at this many resistances
    surround: tuple           # where the surround moves against the cone: (Hz, dB, Q)
    bending: tuple            # the whole cone's first bending modes: (dB, dB, ms, ms), the
                              # ranges of their peaks and of how long they ring
    breakup: tuple            # presence lift of the break-up region: (Hz, dB, Q)
    dust_cap: tuple           # (Hz, dB, Q)
    modes_per_octave: float
    top_hz: float             # where the cone's mass closes the top


@dataclasses.dataclass (frozen=True)
class Box:
    inner_m: tuple            # width, height, depth
    cone_at: tuple            # the cone's centre as a fraction of width and height
    open_back: bool
    mode_db: float            # how much of the box's air the cone lets through
    mode_q: float


@dataclasses.dataclass (frozen=True)
class Microphone:
    low_cut: tuple            # the capsule's own low resonance: (Hz, Q)
    presence: tuple           # (Hz, dB, Q)
    dip: tuple                # (Hz, dB, Q)
    top_hz: float             # the diaphragm's mass


@dataclasses.dataclass (frozen=True)
class Placement:
    distance_m: float         # from the cone
    dust_cap_share: float     # 1 on the dust cap, less towards the cone's edge
    late_paths: tuple         # (path in m, reflection or pickup factor, off-axis corner in Hz)


@dataclasses.dataclass (frozen=True)
class Room:
    seed: int
    first_reflection_ms: float
    reverberation_ms: float   # to fall 60 dB
    level_db: float           # its energy re the cabinet's own sound
    darkening_hz: float


@dataclasses.dataclass (frozen=True)
class Cabinet:
    file: str
    speaker: Speaker
    box: Box
    amp_output_impedance: float   # in voice-coil resistances
    microphone: Microphone
    placement: Placement
    room: Room
    back_wave: tuple = (0.0, 1.0, 1.0)   # open back: (share, delay in ms, corner in Hz)


def second_order_high_pass (s, hz, q):
    w = 2.0 * np.pi * hz
    return s * s / (s * s + s * w / q + w * w)


def second_order_low_pass (s, hz, q):
    w = 2.0 * np.pi * hz
    return w * w / (s * s + s * w / q + w * w)


def first_order_low_pass (s, hz):
    w = 2.0 * np.pi * hz
    return w / (s + w)


def band_pass (s, hz, q):
    """A resonance with unit gain at its centre."""
    w = 2.0 * np.pi * hz
    return s * w / q / (s * s + s * w / q + w * w)


def bell (s, hz, gain_db, q):
    w = 2.0 * np.pi * hz
    a = 10.0 ** (gain_db / 40.0)
    return (s * s + s * a * w / q + w * w) / (s * s + s * w / (a * q) + w * w)


def resonance_sum (s, modes, delay_s=0.0):
    """Resonances added in parallel to a unit path: a mode of gain g (dB) peaks (or dips) by g.
    They may reach the microphone a little after the unit path does."""
    total = np.ones_like (s)
    late = np.exp (-s * delay_s)

    for hz, gain_db, q in modes:
        total += (10.0 ** (gain_db / 20.0) - 1.0) * band_pass (s, hz, q) * late

    return total


def speaker_current (s, speaker, amp_output_impedance):
    """The current the amp drives through the speaker, 1 where the coil looks like its resistance."""
    w = 2.0 * np.pi * speaker.resonance_hz
    motional = speaker.motional_peak * s * w / speaker.mechanical_q / (s * s + s * w / speaker.mechanical_q + w * w)
    inductive = s / (2.0 * np.pi * speaker.coil_corner_hz)
    coil = inductive * speaker.coil_eddy_limit / (inductive + speaker.coil_eddy_limit)
    return (1.0 + amp_output_impedance) / (1.0 + coil + motional + amp_output_impedance)


def box_modes (box):
    """Axial standing waves below 1.5 kHz, each heard as a peak or dip of up to mode_db, by the
    mode's shape at the cone's place and weaker the higher its order."""
    modes = []
    width, height, depth = box.inner_m

    for length, place in ((width, box.cone_at[0]), (height, box.cone_at[1])):
        for order in range (1, 8):
            modes.append ((order * SPEED_OF_SOUND / (2.0 * length), np.cos (order * np.pi * place) / order ** 0.5, box.mode_q))

    # Through the depth, from the baffle where the cone is: closed, a half wave between baffle
    # and back; open, a weaker, more damped quarter wave.
    for order in range (1, 6):
        if box.open_back:
            modes.append (((order - 0.5) * SPEED_OF_SOUND / (2.0 * depth), 0.5 / order ** 0.5, 0.5 * box.mode_q))
        else:
            modes.append ((order * SPEED_OF_SOUND / (2.0 * depth), 1.0 / order ** 0.5, box.mode_q))

    return [(hz, box.mode_db * coupling, q) for hz, coupling, q in modes if hz < 1500.0]


def breakup_modes (speaker):
    """About modes_per_octave resonances from 500 Hz to 7 kHz, each near its own place on an even
    spacing. Below WHOLE_CONE_BELOW_HZ they are the whole cone's bending modes: peaks, of the
    speaker's own strength, ringing as long as its suspension lets them. Above, the cone breaks
    up: modes of 3 to 6 dB, more peaks than dips, that lose their energy to the air and the
    surround at much the same rate whatever their pitch, so each rings for 5 to 12 ms. A mode's
    Q is pi f tau, within 15 to 60."""
    rng = np.random.default_rng (speaker.seed)
    spacing = 1.0 / speaker.modes_per_octave
    lowest_db, highest_db, shortest_ms, longest_ms = speaker.bending
    modes = []
    octave = 0.0

    while 500.0 * 2.0 ** octave < 7000.0:
        hz = 500.0 * 2.0 ** (octave + rng.uniform (-0.3, 0.3) * spacing)
        strength, is_peak, ringing = rng.uniform(), rng.uniform() < 0.75, rng.uniform()

        if hz < WHOLE_CONE_BELOW_HZ:
            gain_db = lowest_db + (highest_db - lowest_db) * strength
            ringing_s = (shortest_ms + (longest_ms - shortest_ms) * ringing) / 1000.0
        else:
            gain_db = (4.5 + 1.5 * strength) * (1.0 if is_peak else -0.7)
            ringing_s = 0.005 + 0.007 * ringing

        modes.append ((hz, gain_db, float (np.clip (np.pi * hz * ringing_s, 15.0, 60.0))))
        octave += spacing

    return modes


def breakup_delay (placement):
    """The cone breaks up out towards its edge, a little farther from the microphone than the
    voice coil that moves the middle: its modes arrive that much later (the excess phase)."""
    return (np.hypot (placement.distance_m, BREAKUP_RING * CONE_RADIUS_M) - placement.distance_m) / SPEED_OF_SOUND


def late_arrivals (s, placement):
    """The microphone's own cone first, then every later path at 1/r, darkened off axis. So close
    to a cone the microphone hears all of it at once: its own cone sounds as loud as a point
    source at about the cone's radius would."""
    total = np.ones_like (s)
    heard_from = np.hypot (placement.distance_m, CONE_RADIUS_M)

    for path, factor, corner_hz in placement.late_paths:
        delay = (path - placement.distance_m) / SPEED_OF_SOUND
        total += heard_from / path * factor * first_order_low_pass (s, corner_hz) * np.exp (-s * delay)

    return total


def back_wave_cancellation (s, back_wave):
    share, delay_ms, corner_hz = back_wave
    return 1.0 - share * second_order_low_pass (s, corner_hz, 0.707) * np.exp (-s * delay_ms / 1000.0)


def diffuse_sound (s, room, sample_rate):
    """The room's reverberation as the spectrum of a decaying noise, on the same grid as s."""
    size = 2 * (len (s) - 1)
    times = np.arange (size) / sample_rate
    start = room.first_reflection_ms / 1000.0
    envelope = np.where (times >= start, 10.0 ** (-3.0 * (times - start) / (room.reverberation_ms / 1000.0)), 0.0)
    tail = np.random.default_rng (room.seed).standard_normal (size) * envelope
    tail *= np.sqrt (10.0 ** (room.level_db / 10.0) / np.sum (tail * tail))
    return np.fft.rfft (tail) * first_order_low_pass (s, room.darkening_hz)


def transfer_function (cabinet, frequencies, sample_rate):
    s = 2j * np.pi * frequencies
    speaker, microphone = cabinet.speaker, cabinet.microphone
    dust_cap_hz, dust_cap_db, dust_cap_q = speaker.dust_cap

    response = speaker_current (s, speaker, cabinet.amp_output_impedance)
    response *= second_order_high_pass (s, speaker.resonance_hz, speaker.mechanical_q)
    response *= second_order_high_pass (s, *microphone.low_cut)
    response *= back_wave_cancellation (s, cabinet.back_wave)
    response *= resonance_sum (s, box_modes (cabinet.box))
    response *= resonance_sum (s, [speaker.surround])
    response *= resonance_sum (s, breakup_modes (speaker), breakup_delay (cabinet.placement))
    response *= resonance_sum (s, [(dust_cap_hz, dust_cap_db * cabinet.placement.dust_cap_share, dust_cap_q)])
    response *= bell (s, *speaker.breakup)
    response *= second_order_low_pass (s, speaker.top_hz, 0.54) * second_order_low_pass (s, speaker.top_hz, 1.31)
    response *= first_order_low_pass (s, speaker.top_hz)
    response *= bell (s, *microphone.presence) * bell (s, *microphone.dip)
    response *= second_order_low_pass (s, microphone.top_hz, 0.707)
    response *= late_arrivals (s, cabinet.placement)
    response *= 1.0 + diffuse_sound (s, cabinet.room, sample_rate)
    return response
