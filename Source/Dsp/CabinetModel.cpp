#include "CabinetModel.h"

#include "CabinetParts.h"
#include "CabinetVoicingGuard.h"
#include "ComplexFourierTransform.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

/*  A guitar speaker in its cabinet, driven by a valve power amp and heard through a close
    microphone, as a transfer function of frequency, evaluated on the bins of one transform and
    turned into time.

    - The power amp drives the speaker through its own output impedance, so the current follows
      the speaker's impedance: the voice coil's resistance, its lossy inductance and the motional
      impedance of the cone on its suspension. An amp that holds the speaker loosely (high output
      impedance) lets the resonance ring higher and the top rise where the coil's impedance does.
    - The cone's acceleration, which is what radiates, is a second-order high-pass at the
      resonance for a given force; the microphone's capsule adds a second-order high-pass of its
      own below it. Close to the cone a pressure-gradient capsule lifts the lows (the proximity
      effect), less the farther it stands.
    - An open back lets the back wave round the cabinet and cancel the front at low frequencies.
    - The box's air rings in its axial standing waves (n c / 2L for each inner dimension; a
      quarter wave through an open back), heard through the cone as peaks and dips whose sign
      follows the mode's shape at the cone's place, damped by the lining.
    - Below 1 kHz the cone still moves mostly as one piece: its first bending modes add to the
      piston as peaks and ring on for up to 10 ms. Above, it breaks up into decaying resonances
      (Q 15 to 60, about four per octave), out towards its edge, so they reach the microphone a
      little late (the excess phase); the dust cap adds a broader one, heard less as the
      microphone moves to the cone's edge, where the highs also fall off axis.
    - Above 6 to 7 kHz the cone's mass and the coil's inductance close the top.
    - The microphone adds its capsule's curve, and the sound that reaches it late: the
      neighbouring cones, the baffle's edge and the floor, each a delayed copy at 1/r of its
      path, darkened by being heard off axis.
    - The room answers with its diffuse sound: Gaussian noise decaying by the room's
      reverberation time from the first wall's reflection on, darkened because the room hears
      the whole cabinet, mostly off axis. Even a live room stays 15 dB under a close microphone's
      direct sound.
    - Last, the extreme pairings of parts (the brightest cone into a condenser on the dust cap, a
      solid-state amp that damps the resonance flat) are pulled back to where measured cabinets
      are, with a few broad bells (CabinetVoicingGuard.h).

    The modes of each speaker come from a generator seeded by the speaker, so a speaker sounds the
    same in every box; the room's noise from one fixed seed. */
namespace
{
using Complex = std::complex<double>;

constexpr int transformSize = 1 << 15;   // 0.68 s: the longest room has died away within it
constexpr int numBins = transformSize / 2 + 1;
constexpr double speedOfSound = 343.0;
constexpr double coneRadiusM = 0.12;              // a 12-inch cone
constexpr double breakupRing = 0.6;               // where on the cone's radius its break-up sits
constexpr double wholeConeBelowHz = 1000.0;       // below it the modes are bending modes of the whole cone
constexpr double highestModeHz = 1500.0;          // box modes above it are lost in the lining
constexpr unsigned int roomSeed = 412;
constexpr double tailDb = -60.0, fadeMs = 10.0, shortestMs = 110.0, longestMs = 600.0, peakDbfs = -1.0;

const double pi = std::acos (-1.0);

/** splitmix64: the same numbers from the same seed on every machine. */
class Random final
{
public:
    explicit Random (std::uint64_t seed) noexcept : state (seed) {}

    /** Uniform in [0, 1). */
    double uniform() noexcept
    {
        state += 0x9e3779b97f4a7c15ull;
        auto z = state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return (double) (z >> 11) * 0x1.0p-53;
    }

    double uniform (double low, double high) noexcept { return low + (high - low) * uniform(); }

    /** Standard normal, by Box and Muller. */
    double normal() noexcept
    {
        const auto radius = std::sqrt (-2.0 * std::log (1.0 - uniform()));
        return radius * std::cos (2.0 * pi * uniform());
    }

private:
    std::uint64_t state;
};

/** The angular frequency of every bin. */
struct Grid
{
    Grid()
    {
        for (int bin = 0; bin < numBins; ++bin)
            omega[(size_t) bin] = 2.0 * pi * bin * cabinetDesignSampleRate / transformSize;
    }

    std::vector<double> omega = std::vector<double> ((size_t) numBins);
};

// Each section at s = j omega, written out in real arithmetic: std::complex's division checks
// for infinities on every call, and these run for every bin of every resonance.
struct Section
{
    double w, q;

    /** w^2 - omega^2 + j omega w / q */
    Complex denominator (double omega) const noexcept { return { w * w - omega * omega, omega * w / q }; }
};

Complex divide (Complex a, Complex b) noexcept
{
    const auto scale = 1.0 / (b.real() * b.real() + b.imag() * b.imag());
    return { (a.real() * b.real() + a.imag() * b.imag()) * scale, (a.imag() * b.real() - a.real() * b.imag()) * scale };
}

Complex multiply (Complex a, Complex b) noexcept
{
    return { a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real() };
}

Section section (double hz, double q) noexcept { return { 2.0 * pi * hz, q }; }

Complex highPass2 (Section f, double omega) noexcept { return divide ({ -omega * omega, 0.0 }, f.denominator (omega)); }
Complex lowPass2 (Section f, double omega) noexcept  { return divide ({ f.w * f.w, 0.0 }, f.denominator (omega)); }
Complex bandPass (Section f, double omega) noexcept  { return divide ({ 0.0, omega * f.w / f.q }, f.denominator (omega)); }
Complex lowPass1 (double hz, double omega) noexcept  { const auto w = 2.0 * pi * hz; return divide ({ w, 0.0 }, { w, omega }); }

Complex bell (const CabinetResonance& r, double omega) noexcept
{
    const auto w = 2.0 * pi * r.hz, a = std::pow (10.0, r.gainDb / 40.0);
    return divide ({ w * w - omega * omega, omega * a * w / r.q }, { w * w - omega * omega, omega * w / (a * r.q) });
}

Complex delay (double seconds, double omega) noexcept { return { std::cos (omega * seconds), -std::sin (omega * seconds) }; }

class TransferFunction final
{
public:
    explicit TransferFunction (const Grid& gridToUse) : grid (gridToUse) {}

    template <typename Section>
    void multiplyBy (Section&& sectionAt)
    {
        for (int bin = 0; bin < numBins; ++bin)
            values[(size_t) bin] = multiply (values[(size_t) bin], sectionAt (grid.omega[(size_t) bin]));
    }

    /** Resonances added in parallel to a unit path: a mode of gain g (dB) peaks (or dips) by g.
        They may reach the microphone a little after the unit path does. */
    void multiplyByResonances (const std::vector<CabinetResonance>& modes, double lateSeconds = 0.0)
    {
        std::vector<Section> sections;
        std::vector<double> gains;

        for (const auto& mode : modes)
        {
            sections.push_back (section (mode.hz, mode.q));
            gains.push_back (std::pow (10.0, mode.gainDb / 20.0) - 1.0);
        }

        multiplyBy ([&] (double omega)
        {
            Complex sum {};

            for (size_t i = 0; i < sections.size(); ++i)
                sum += gains[i] * bandPass (sections[i], omega);

            return 1.0 + multiply (sum, delay (lateSeconds, omega));
        });
    }

    std::vector<Complex> values = std::vector<Complex> ((size_t) numBins, Complex { 1.0, 0.0 });

private:
    const Grid& grid;
};

//==============================================================================
Complex speakerCurrent (const CabinetSpeakerPart& speaker, double outputImpedance, double omega) noexcept
{
    const auto motional = speaker.motionalPeak * bandPass (section (speaker.resonanceHz, speaker.mechanicalQ), omega);
    const Complex inductive { 0.0, omega / (2.0 * pi * speaker.coilCornerHz) };
    const auto coil = divide (inductive * speaker.coilEddyLimit, inductive + speaker.coilEddyLimit);
    return divide ({ 1.0 + outputImpedance, 0.0 }, 1.0 + outputImpedance + coil + motional);
}

/** Axial standing waves below 1.5 kHz, each a peak or dip of up to the box's mode level, by the
    mode's shape at the cone's place and weaker the higher its order. Through the depth, from the
    baffle: closed, a half wave between baffle and back; open, a weaker, more damped quarter wave. */
std::vector<CabinetResonance> boxModes (const CabinetBoxPart& box)
{
    std::vector<CabinetResonance> modes;

    auto add = [&] (double hz, double coupling, double q)
    {
        if (hz < highestModeHz)
            modes.push_back ({ hz, box.modeDb * coupling, q });
    };

    for (const auto& [length, place] : { std::pair { box.widthM, box.coneAtWidth }, std::pair { box.heightM, box.coneAtHeight } })
        for (int order = 1; order < 8; ++order)
            add (order * speedOfSound / (2.0 * length), std::cos (order * pi * place) / std::sqrt ((double) order), box.modeQ);

    for (int order = 1; order < 6; ++order)
    {
        if (box.openBack)
            add ((order - 0.5) * speedOfSound / (2.0 * box.depthM), 0.3 / std::sqrt ((double) order), 0.5 * box.modeQ);
        else
            add (order * speedOfSound / (2.0 * box.depthM), 0.6 / std::sqrt ((double) order), box.modeQ);
    }

    return modes;
}

/** About modesPerOctave resonances from 500 Hz to 7 kHz, each near its own place on an even
    spacing. Below 1 kHz they are the whole cone's bending modes: peaks of the speaker's own
    strength, ringing as long as its suspension lets them. Above, the cone breaks up: modes of 3
    to 6 dB, more peaks than dips, each ringing for 5 to 12 ms. A mode's Q is pi f tau, within 15
    to 60. */
std::vector<CabinetResonance> breakupModes (const CabinetSpeakerPart& speaker)
{
    Random random (speaker.seed);
    const auto spacing = 1.0 / speaker.modesPerOctave;
    std::vector<CabinetResonance> modes;

    for (auto octave = 0.0; 500.0 * std::pow (2.0, octave) < 7000.0; octave += spacing)
    {
        const auto hz = 500.0 * std::pow (2.0, octave + random.uniform (-0.3, 0.3) * spacing);
        const auto strength = random.uniform();
        const auto isPeak = random.uniform() < 0.75;
        const auto ringing = random.uniform();
        double gainDb, ringingSeconds;

        if (hz < wholeConeBelowHz)
        {
            // The higher a bending mode, the more of the cone bends against the piston: the
            // weaker it peaks.
            const auto taper = 1.0 - 0.3 * (hz - 500.0) / (wholeConeBelowHz - 500.0);
            gainDb = (speaker.bendingLowDb + (speaker.bendingHighDb - speaker.bendingLowDb) * strength) * taper;
            ringingSeconds = (speaker.bendingShortestMs + (speaker.bendingLongestMs - speaker.bendingShortestMs) * ringing) / 1000.0;
        }
        else
        {
            gainDb = (4.5 + 1.5 * strength) * (isPeak ? 1.0 : -0.85);
            ringingSeconds = 0.005 + 0.007 * ringing;
        }

        modes.push_back ({ hz, gainDb, std::clamp (pi * hz * ringingSeconds, 15.0, 60.0) });
    }

    return modes;
}

/** The room's diffuse sound: decaying noise, its spectrum on the grid, darkened. */
std::vector<Complex> diffuseSound (double room, const ComplexFourierTransform& transform, const Grid& grid)
{
    const auto firstReflection = (3.0 + 9.0 * room) / 1000.0;
    const auto reverberation = 0.040 * std::pow (15.0, room);
    const auto energy = std::pow (10.0, (-21.0 + 6.0 * room) / 10.0);
    const auto darkeningHz = 2500.0 - 1600.0 * room;

    Random random (roomSeed);
    std::vector<Complex> tail ((size_t) transformSize);
    auto sumOfSquares = 0.0;

    for (int n = 0; n < transformSize; ++n)
    {
        const auto time = n / cabinetDesignSampleRate;
        const auto noise = random.normal();
        const auto envelope = time >= firstReflection ? std::pow (10.0, -3.0 * (time - firstReflection) / reverberation) : 0.0;
        tail[(size_t) n] = noise * envelope;
        sumOfSquares += noise * envelope * noise * envelope;
    }

    for (auto& x : tail)
        x *= std::sqrt (energy / sumOfSquares);

    transform.forward (tail);
    tail.resize ((size_t) numBins);

    for (int bin = 0; bin < numBins; ++bin)
        tail[(size_t) bin] = multiply (tail[(size_t) bin], lowPass2 (section (darkeningHz, 0.6), grid.omega[(size_t) bin]));

    return tail;
}

std::vector<double> toTime (const std::vector<Complex>& bins, const ComplexFourierTransform& transform)
{
    std::vector<Complex> spectrum ((size_t) transformSize);

    for (int bin = 0; bin < numBins; ++bin)
        spectrum[(size_t) bin] = bins[(size_t) bin];

    for (int bin = 1; bin < transformSize / 2; ++bin)
        spectrum[(size_t) (transformSize - bin)] = std::conj (bins[(size_t) bin]);

    // The Nyquist bin of a real signal is real.
    spectrum[(size_t) transformSize / 2] = bins[(size_t) transformSize / 2].real();
    transform.inverse (spectrum);

    std::vector<double> samples ((size_t) transformSize);
    std::transform (spectrum.begin(), spectrum.end(), samples.begin(), [] (Complex x) { return x.real(); });
    return samples;
}

int samplesOf (double milliseconds) noexcept { return (int) std::lround (cabinetDesignSampleRate * milliseconds / 1000.0); }

/** Whole milliseconds up to where the energy still to come is 60 dB below the whole. */
int lengthWhereTailIsDown (const std::vector<double>& samples)
{
    std::vector<double> remaining (samples.size());
    auto sum = 0.0;

    for (size_t n = samples.size(); n-- > 0;)
        remaining[n] = (sum += samples[n] * samples[n]);

    const auto target = remaining.front() * std::pow (10.0, tailDb / 10.0);
    const auto quietFrom = (int) std::distance (remaining.begin(), std::find_if (remaining.begin(), remaining.end(),
                                                                                 [target] (double left) { return left <= target; }));
    const auto milliseconds = std::ceil (quietFrom * 1000.0 / cabinetDesignSampleRate);
    return samplesOf (std::min (milliseconds, longestMs));
}

/** Up to where the tail is 60 dB down, faded out over its last 10 ms (the room's absorption
    taking the last of it below -80 dBFS, where the plug-in's loader trims), silent after that up
    to 110 ms, its peak at -1 dBFS. */
juce::AudioBuffer<float> cut (const std::vector<double>& samples)
{
    const auto length = lengthWhereTailIsDown (samples);
    const auto fade = samplesOf (fadeMs);
    std::vector<double> kept (samples.begin(), samples.begin() + length);

    for (int n = 0; n < fade; ++n)
        kept[(size_t) (length - fade + n)] *= 0.5 + 0.5 * std::cos (pi * n / (fade - 1));

    auto peak = 0.0;

    for (const auto x : kept)
        peak = std::max (peak, std::abs (x));

    const auto gain = std::pow (10.0, peakDbfs / 20.0) / peak;
    juce::AudioBuffer<float> response (1, std::max (length, samplesOf (shortestMs)));
    response.clear();

    for (int n = 0; n < length; ++n)
        response.setSample (0, n, (float) (kept[(size_t) n] * gain));

    return response;
}

template <typename Part, size_t size>
int validIndex (int index, const std::array<Part, size>&, int fallback) noexcept
{
    return index >= 0 && index < (int) size ? index : fallback;
}

double clampedSlider (double value, CabinetDesignRange range, double fallback) noexcept
{
    return std::isnan (value) ? fallback : std::clamp (value, range.low, range.high);
}
} // namespace

//==============================================================================
CabinetDesign clampedCabinetDesign (const CabinetDesign& design) noexcept
{
    const CabinetDesign defaults;
    CabinetDesign clamped;
    clamped.speaker = validIndex (design.speaker, cabinetSpeakers, defaults.speaker);
    clamped.box = validIndex (design.box, cabinetBoxes, defaults.box);
    clamped.amp = validIndex (design.amp, cabinetAmps, defaults.amp);
    clamped.microphone = validIndex (design.microphone, cabinetMicrophones, defaults.microphone);
    clamped.place = clampedSlider (design.place, cabinetPlaceRange, defaults.place);
    clamped.distanceCm = clampedSlider (design.distanceCm, cabinetDistanceRangeCm, defaults.distanceCm);
    clamped.room = clampedSlider (design.room, cabinetRoomRange, defaults.room);
    return clamped;
}

juce::AudioBuffer<float> renderCabinetDesign (const CabinetDesign& designToRender)
{
    const auto design = clampedCabinetDesign (designToRender);
    const auto& box = cabinetBoxes[(size_t) design.box];
    const auto& microphone = cabinetMicrophones[(size_t) design.microphone];
    const auto outputImpedance = cabinetAmps[(size_t) design.amp].outputImpedance;
    const auto distance = design.distanceCm / 100.0;

    // A closed box's air stiffens the cone's suspension: it rings higher, and as much more
    // sharply.
    auto speaker = cabinetSpeakers[(size_t) design.speaker];
    speaker.resonanceHz *= box.airSpring;
    speaker.mechanicalQ *= box.airSpring;

    // Made for each render, not kept in statics: a design's render thread may still be at work
    // while a process exits or a host unloads the plug-in, and their tables cost well under a
    // millisecond to make.
    const Grid grid;
    const ComplexFourierTransform transform (transformSize);
    TransferFunction response (grid);

    response.multiplyBy ([&] (double omega) { return speakerCurrent (speaker, outputImpedance, omega); });
    response.multiplyBy ([&] (double omega) { return highPass2 (section (speaker.resonanceHz, speaker.mechanicalQ), omega); });
    response.multiplyBy ([&] (double omega) { return highPass2 (section (microphone.lowCutHz, microphone.lowCutQ), omega); });

    // A gradient capsule hears the near field of a source as large as the cone as if from about
    // its radius behind the grille.
    const auto proximityRadius = distance + coneRadiusM;
    response.multiplyBy ([&] (double omega) { return Complex { 1.0, -microphone.proximity * speedOfSound / (std::max (omega, 1.0) * proximityRadius) }; });

    // The back wave of an open box comes round the sides, later and with its highs shaded by
    // them, and cancels the front where it arrives nearly in phase.
    if (box.openBack)
        response.multiplyBy ([&] (double omega)
        {
            return 1.0 - multiply (box.backWaveShare * lowPass1 (box.backWaveCornerHz, omega), delay (box.backWaveDelayMs / 1000.0, omega));
        });

    response.multiplyByResonances (boxModes (box));
    response.multiplyByResonances ({ speaker.surround });

    const auto breakupDelay = (std::hypot (distance, breakupRing * coneRadiusM) - distance) / speedOfSound;
    response.multiplyByResonances (breakupModes (speaker), breakupDelay);
    response.multiplyByResonances ({ { speaker.dustCap.hz, speaker.dustCap.gainDb * (1.0 - design.place), speaker.dustCap.q } });

    response.multiplyBy ([&] (double omega)
    {
        const auto top = section (speaker.topHz, 0.54);
        return multiply (multiply (bell (speaker.breakup, omega), lowPass2 (top, omega)),
                         multiply (lowPass2 ({ top.w, 1.31 }, omega), lowPass1 (speaker.topHz, omega)));
    });

    // Off the dust cap the microphone hears the cone's highs from the side.
    const auto offAxisHz = 16000.0 / (1.0 + 1.5 * design.place);
    response.multiplyBy ([&] (double omega)
    {
        return multiply (multiply (bell (microphone.presence, omega), bell (microphone.dip, omega)),
                         multiply (lowPass2 (section (microphone.topHz, 0.707), omega), lowPass1 (offAxisHz, omega)));
    });

    // So close to a cone the microphone hears all of it at once: its own cone sounds as loud as a
    // point source at about the cone's radius would.
    const auto heardFrom = std::hypot (distance, coneRadiusM);
    response.multiplyBy ([&] (double omega)
    {
        Complex total { 1.0, 0.0 };

        for (const auto& late : box.latePaths)
        {
            if (late.factor <= 0.0)
                continue;

            const auto path = std::hypot (distance, late.offsetM);
            total += multiply (heardFrom / path * late.factor * lowPass1 (late.cornerHz, omega), delay ((path - distance) / speedOfSound, omega));
        }

        return total;
    });

    if (design.room > 0.0)
    {
        const auto diffuse = diffuseSound (design.room, transform, grid);
        for (int bin = 0; bin < numBins; ++bin)
            response.values[(size_t) bin] = multiply (response.values[(size_t) bin], 1.0 + diffuse[(size_t) bin]);
    }

    // Whatever was chosen, the result measures like a miked cabinet (a few broad bells at most).
    {
        std::vector<double> power ((size_t) numBins);
        std::transform (response.values.begin(), response.values.end(), power.begin(), [] (Complex x) { return std::norm (x); });

        for (const auto& held : bellsHoldingTheVoicing (power, cabinetDesignSampleRate / transformSize))
            response.multiplyBy ([&] (double omega) { return bell (held, omega); });
    }

    response.values.front() = 0.0;
    return cut (toTime (response.values, transform));
}
