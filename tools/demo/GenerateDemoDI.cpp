// Writes the demo's clean guitar DI phrase: plucked strings (PluckedString.h), strummed chords
// and a short lick, through a pickup's resonance.
// Everything is computed from a fixed seed, so the same build writes the same file.

#include "PluckedString.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numeric>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double beatSeconds = 60.0 / 96.0;
constexpr double barSeconds = 4.0 * beatSeconds;
constexpr double totalSeconds = 6.0 * barSeconds;
constexpr double pi = 3.14159265358979323846;
constexpr std::uint64_t seed = 0x5eed2024ULL;
constexpr double peakLevel = 0.5;   // -6 dBFS, a healthy DI level with room for picking peaks

// Open strings E2 A2 D3 G3 B3 E4 as MIDI notes; a fret of -1 leaves the string silent.
constexpr std::array<int, 6> openStrings { 40, 45, 50, 55, 59, 64 };

struct ChordShape
{
    std::array<int, 6> frets;
};

constexpr ChordShape eMinor { { 0, 2, 2, 0, 0, 0 } };
constexpr ChordShape cMajor7 { { -1, 3, 2, 0, 0, 0 } };
constexpr ChordShape gMajor { { 3, 2, 0, 0, 0, 3 } };
constexpr ChordShape dMajor { { -1, -1, 0, 2, 3, 2 } };

/** One bar's strumming: down, down, up, up, down (beats 1, 2, 2.5, 3.5, 4). */
struct Strum
{
    double beat;
    bool down;
    double velocity;
};

constexpr std::array<Strum, 5> strumPattern {{
    { 0.0, true, 1.0 }, { 1.0, true, 0.75 }, { 1.5, false, 0.55 }, { 2.5, false, 0.6 }, { 3.0, true, 0.8 },
}};

/** A single-note lick in the fifth bar: string, fret, eighth-note position. */
struct LickNote
{
    int string;
    int fret;
    double beat;
};

constexpr std::array<LickNote, 8> lick {{
    { 3, 2, 0.0 }, { 3, 4, 0.5 }, { 4, 0, 1.0 }, { 4, 3, 1.5 },
    { 5, 0, 2.0 }, { 5, 3, 2.5 }, { 5, 0, 3.0 }, { 4, 3, 3.5 },
}};

std::vector<Pluck> composePhrase (NoiseSource& noise)
{
    std::vector<Pluck> plucks;

    const auto strumChord = [&] (const ChordShape& chord, double startSeconds, bool down, double velocity, double spreadSeconds)
    {
        std::vector<int> order;

        for (int string = 0; string < 6; ++string)
            if (chord.frets[(size_t) string] >= 0)
                order.push_back (string);

        if (! down)
            std::reverse (order.begin(), order.end());

        // An up-stroke catches only the top strings.
        const auto count = down ? order.size() : std::min<size_t> (order.size(), 4);

        for (size_t i = 0; i < count; ++i)
        {
            const auto string = order[i];
            const auto humanTiming = 0.004 * noise.next();
            const auto humanVelocity = velocity * (0.85 + 0.15 * noise.next());
            plucks.push_back ({ startSeconds + (double) i * spreadSeconds + humanTiming, string,
                                openStrings[(size_t) string] + chord.frets[(size_t) string], humanVelocity });
        }
    };

    const std::array<const ChordShape*, 4> progression { &eMinor, &cMajor7, &gMajor, &dMajor };

    for (size_t bar = 0; bar < progression.size(); ++bar)
        for (const auto& strum : strumPattern)
            strumChord (*progression[bar], (double) bar * barSeconds + strum.beat * beatSeconds,
                        strum.down, strum.velocity, strum.down ? 0.014 : 0.009);

    for (const auto& note : lick)
        plucks.push_back ({ 4.0 * barSeconds + note.beat * beatSeconds + 0.003 * noise.next(), note.string,
                            openStrings[(size_t) note.string] + note.fret, 0.8 + 0.1 * noise.next() });

    // The closing chord is strummed slowly and left to ring out.
    strumChord (eMinor, 5.0 * barSeconds, true, 0.9, 0.045);

    std::sort (plucks.begin(), plucks.end(), [] (const Pluck& a, const Pluck& b) { return a.startSeconds < b.startSeconds; });

    // A string rings until it is plucked again or, as the fretting hand moves on, until the
    // next bar; the closing chord rings to the end.
    for (size_t i = 0; i < plucks.size(); ++i)
    {
        const auto nextBar = (std::floor (plucks[i].startSeconds / barSeconds + 0.05) + 1.0) * barSeconds;
        plucks[i].endSeconds = nextBar < totalSeconds - 0.001 ? nextBar + 0.02 : totalSeconds;

        for (size_t j = i + 1; j < plucks.size(); ++j)
            if (plucks[j].string == plucks[i].string)
            {
                plucks[i].endSeconds = std::min (plucks[i].endSeconds, plucks[j].startSeconds);
                break;
            }
    }

    return plucks;
}

/** A biquad from the usual audio-cookbook formulas; used for the pickup's resonance and to
    keep DC out of the file. */
struct Biquad
{
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    static Biquad lowPass (double frequency, double q)
    {
        const auto w = 2.0 * pi * frequency / sampleRate, alpha = std::sin (w) / (2.0 * q), c = std::cos (w);
        const auto a0 = 1.0 + alpha;
        return { (1.0 - c) / (2.0 * a0), (1.0 - c) / a0, (1.0 - c) / (2.0 * a0), -2.0 * c / a0, (1.0 - alpha) / a0 };
    }

    static Biquad highPass (double frequency, double q)
    {
        const auto w = 2.0 * pi * frequency / sampleRate, alpha = std::sin (w) / (2.0 * q), c = std::cos (w);
        const auto a0 = 1.0 + alpha;
        return { (1.0 + c) / (2.0 * a0), -(1.0 + c) / a0, (1.0 + c) / (2.0 * a0), -2.0 * c / a0, (1.0 - alpha) / a0 };
    }

    double process (double x)
    {
        const auto y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        return y;
    }
};

void writeUInt (std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put ((char) ((value >> (8 * i)) & 0xff));
}

/** 16-bit mono PCM WAV with TPDF dither. */
bool writeWav (const char* path, const std::vector<double>& samples, NoiseSource& noise)
{
    std::ofstream out (path, std::ios::binary);
    const auto dataBytes = (std::uint32_t) (samples.size() * 2);

    out.write ("RIFF", 4);
    writeUInt (out, 36 + dataBytes, 4);
    out.write ("WAVEfmt ", 8);
    writeUInt (out, 16, 4);
    writeUInt (out, 1, 2);   // PCM
    writeUInt (out, 1, 2);   // mono
    writeUInt (out, (std::uint32_t) sampleRate, 4);
    writeUInt (out, (std::uint32_t) sampleRate * 2, 4);
    writeUInt (out, 2, 2);
    writeUInt (out, 16, 2);
    out.write ("data", 4);
    writeUInt (out, dataBytes, 4);

    for (const auto sample : samples)
    {
        const auto dithered = sample * 32767.0 + 0.5 * (noise.next() + noise.next());
        const auto value = (std::int16_t) std::clamp (std::lround (dithered), -32768L, 32767L);
        writeUInt (out, (std::uint16_t) value, 2);
    }

    return out.good();
}
}

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: pellmora-demo-di OUTPUT.wav\n";
        return 2;
    }

    NoiseSource noise (seed);
    std::vector<double> mix ((size_t) (totalSeconds * sampleRate), 0.0);

    for (const auto& pluck : composePhrase (noise))
        renderPluck (pluck, sampleRate, noise, mix);

    auto pickupResonance = Biquad::lowPass (4500.0, 1.3);
    auto dcBlocker = Biquad::highPass (40.0, 0.707);

    for (auto& sample : mix)
        sample = dcBlocker.process (pickupResonance.process (sample));

    const auto peak = std::accumulate (mix.begin(), mix.end(), 0.0, [] (double m, double s) { return std::max (m, std::abs (s)); });

    for (auto& sample : mix)
        sample *= peakLevel / peak;

    if (! writeWav (argv[1], mix, noise))
    {
        std::cerr << "pellmora-demo-di: cannot write " << argv[1] << "\n";
        return 1;
    }

    return 0;
}
