"""The six shipped cabinets: which speaker, box, power amp, microphone and placement each file is.

Two files share a cabinet wherever the names say so: the open-back 1x12 is heard once with an
EL34 power amp and once with a 6L6 one, and the G12H 2x12 through two microphones at two places.
Sizes are inner dimensions in metres; impedances are in voice-coil resistances."""

from cabinet_model import Box, Cabinet, Microphone, Placement, Room, Speaker

# A 12-inch speaker's bending and break-up, dust cap and top; seeds fix each speaker's own modes.
# The old-style G12-65's light cone and the alnico's ring longest below 1 kHz, the heavy ribbed
# G12H's least; the G12-65's soft surround cancels the most of the cone's sound, over a broad band
# around 850 Hz, the V30's a little less.
G12_65 = Speaker (seed=1265, resonance_hz=112.0, mechanical_q=4.0, motional_peak=6.0, coil_corner_hz=1800.0,
                  coil_eddy_limit=4.0, surround=(850.0, -8.0, 1.0), bending=(7.5, 9.5, 5.0, 10.0),
                  breakup=(2500.0, 7.0, 1.2), dust_cap=(3900.0, 4.0, 7.0), modes_per_octave=4.0, top_hz=6200.0)
ALNICO_BLUE = Speaker (seed=1215, resonance_hz=105.0, mechanical_q=4.0, motional_peak=7.0, coil_corner_hz=2000.0,
                       coil_eddy_limit=4.0, surround=(1100.0, -3.0, 2.5), bending=(7.0, 8.5, 6.0, 10.0),
                       breakup=(3000.0, 8.0, 1.3), dust_cap=(4800.0, 4.0, 8.0), modes_per_octave=4.0, top_hz=6500.0)
G12H = Speaker (seed=1230, resonance_hz=100.0, mechanical_q=3.0, motional_peak=5.0, coil_corner_hz=1600.0,
                coil_eddy_limit=4.0, surround=(900.0, -3.0, 2.5), bending=(5.5, 7.0, 4.0, 7.0),
                breakup=(3000.0, 7.0, 2.2), dust_cap=(3800.0, 4.0, 6.0), modes_per_octave=4.0, top_hz=5800.0)
V30 = Speaker (seed=1260, resonance_hz=95.0, mechanical_q=5.0, motional_peak=8.0, coil_corner_hz=1700.0,
               coil_eddy_limit=4.0, surround=(900.0, -6.0, 1.2), bending=(6.5, 8.5, 5.0, 8.5),
               breakup=(2500.0, 8.0, 1.4), dust_cap=(3700.0, 5.0, 9.0), modes_per_octave=4.0, top_hz=6000.0)

# Lined boxes: their air rings with a Q of 10 to 14; the 4x12's four cones load its air the most
# and let the least of it through.
OPEN_1X12 = Box (inner_m=(0.50, 0.42, 0.22), cone_at=(0.5, 0.45), open_back=True, mode_db=6.0, mode_q=10.0)
OPEN_2X12 = Box (inner_m=(0.68, 0.48, 0.24), cone_at=(0.27, 0.5), open_back=True, mode_db=6.0, mode_q=11.0)
CLOSED_2X12 = Box (inner_m=(0.70, 0.44, 0.26), cone_at=(0.27, 0.5), open_back=False, mode_db=6.0, mode_q=13.0)
CLOSED_4X12 = Box (inner_m=(0.74, 0.74, 0.32), cone_at=(0.27, 0.73), open_back=False, mode_db=3.5, mode_q=14.0)

DYNAMIC = Microphone (low_cut=(80.0, 0.7), presence=(3500.0, 3.0, 1.2), dip=(1300.0, -1.0, 1.0), top_hz=12000.0)
MIC_57 = Microphone (low_cut=(85.0, 0.7), presence=(4500.0, 3.0, 1.4), dip=(1400.0, -1.5, 1.2), top_hz=13000.0)
MIC_545 = Microphone (low_cut=(70.0, 0.6), presence=(3300.0, 4.0, 1.0), dip=(1500.0, -2.0, 1.4), top_hz=11000.0)

# Late paths: (length in m, what reaches the microphone of it, corner above which it is off axis).
ON_THE_FLOOR_1X12 = Placement (distance_m=0.03, dust_cap_share=0.8,
                               late_paths=((0.36, 0.35, 2500.0),    # the baffle's edge
                                           (0.70, 0.6, 4000.0)))    # the floor
BLUE_POSITION_4 = Placement (distance_m=0.06, dust_cap_share=0.6,
                             late_paths=((0.38, 0.45, 2000.0),      # the other cone
                                         (0.95, 0.6, 4000.0)))      # the floor below the stand
MATCH_POSITION_3 = Placement (distance_m=0.05, dust_cap_share=0.5,
                              late_paths=((0.40, 0.4, 1800.0),      # the other cone
                                          (0.75, 0.5, 4000.0)))     # the floor
MATCH_POSITION_1 = Placement (distance_m=0.02, dust_cap_share=1.0,
                              late_paths=((0.38, 0.35, 1800.0),     # the other cone
                                          (0.62, 0.5, 4000.0)))     # the floor
V30_POSITION_3 = Placement (distance_m=0.05, dust_cap_share=0.5,
                            late_paths=((0.37, 0.35, 1800.0),       # the cone beside it
                                        (0.52, 0.3, 1500.0),        # the cone across the diagonal
                                        (0.55, 0.5, 4000.0)))       # the floor below the bottom row

# The two sets of files were taken in two rooms: a small damped one for the 1x12, a larger one;
# both treated, their diffuse sound 60 dB down within about 60 ms.
SMALL_ROOM = Room (seed=112, first_reflection_ms=4.0, reverberation_ms=60.0, level_db=-17.0, darkening_hz=1500.0)
STUDIO = Room (seed=412, first_reflection_ms=6.0, reverberation_ms=62.0, level_db=-18.0, darkening_hz=2000.0)

CABINETS = [
    Cabinet (file="OD-E112-G12-65-DYN-US-8-EL34-1.wav", speaker=G12_65, box=OPEN_1X12, amp_output_impedance=3.0,
             microphone=DYNAMIC, placement=ON_THE_FLOOR_1X12, room=SMALL_ROOM, back_wave=(0.5, 1.2, 250.0)),
    Cabinet (file="OD-E112-G12-65-DYN-US-8-6L6-1.wav", speaker=G12_65, box=OPEN_1X12, amp_output_impedance=1.2,
             microphone=DYNAMIC, placement=ON_THE_FLOOR_1X12, room=SMALL_ROOM, back_wave=(0.5, 1.2, 250.0)),
    Cabinet (file="TF AC 2X12 BLUE ALNICO 545 4 - Enhanced.wav", speaker=ALNICO_BLUE, box=OPEN_2X12,
             amp_output_impedance=3.0, microphone=MIC_545, placement=BLUE_POSITION_4, room=STUDIO, back_wave=(0.4, 1.4, 220.0)),
    Cabinet (file="TF MATCH DC30 G12H 545 3 - Enhanced.wav", speaker=G12H, box=CLOSED_2X12, amp_output_impedance=2.5,
             microphone=MIC_545, placement=MATCH_POSITION_3, room=STUDIO),
    Cabinet (file="TF MATCH DC30 G12H 57 1 - Top Boost.wav", speaker=G12H, box=CLOSED_2X12, amp_output_impedance=2.5,
             microphone=MIC_57, placement=MATCH_POSITION_1, room=STUDIO),
    Cabinet (file="TF ORANGE 4X12 V30 545 3 - Enhanced.wav", speaker=V30, box=CLOSED_4X12, amp_output_impedance=1.5,
             microphone=MIC_545, placement=V30_POSITION_3, room=STUDIO),
]
