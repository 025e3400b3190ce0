#include "PluckedString.h"

#include <algorithm>
#include <cmath>

double getPluckFrequency (int midiNote)
{
    return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0);
}

void renderPluck (const Pluck& pluck, double sampleRate, NoiseSource& noise, std::vector<double>& mix)
{
    const auto frequency = getPluckFrequency (pluck.midiNote);
    const auto period = sampleRate / frequency;

    // Loop: delay line, a two-tap lowpass (delay `lowpassTap` samples) and a first-order
    // allpass for the fractional rest of the period, so every note is in tune.
    constexpr double lowpassTap = 0.35;
    const auto wholeDelay = (int) std::floor (period - lowpassTap - 0.1);
    const auto fraction = period - lowpassTap - wholeDelay;
    const auto allpass = (1.0 - fraction) / (1.0 + fraction);

    // Low strings ring longer than high ones; a re-plucked or released string dies in 80 ms.
    const auto ringSeconds = 5.5 - 0.06 * (pluck.midiNote - 40);
    const auto ringGain = std::pow (10.0, -3.0 / (ringSeconds * sampleRate));
    const auto dampedGain = std::pow (10.0, -3.0 / (0.08 * sampleRate));

    std::vector<double> line ((size_t) wholeDelay, 0.0);

    // The pick: a burst of noise, duller for soft strokes, combed at the picking point.
    const auto brightness = 0.25 + 0.6 * pluck.velocity;
    const auto pickPoint = std::max (1, (int) std::lround ((0.12 + 0.02 * noise.next()) * period));
    std::vector<double> burst ((size_t) wholeDelay, 0.0);
    double smoothed = 0.0;

    for (auto& sample : burst)
    {
        smoothed += brightness * (noise.next() - smoothed);
        sample = smoothed;
    }

    for (size_t i = 0; i < line.size(); ++i)
        line[i] = pluck.velocity * (burst[i] - (i >= (size_t) pickPoint ? burst[i - (size_t) pickPoint] : 0.0));

    const auto pickupPoint = std::max (1, (int) std::lround (pluck.pickupPosition * period));
    std::vector<double> history ((size_t) pickupPoint + 1, 0.0);

    const auto start = (size_t) std::lround (pluck.startSeconds * sampleRate);
    const auto damping = (size_t) std::lround (pluck.endSeconds * sampleRate);
    const auto stop = std::min (mix.size(), damping + (size_t) (0.4 * sampleRate));

    double previous = 0.0, allpassIn = 0.0, allpassOut = 0.0, click = 0.0;
    size_t position = 0, historyPosition = 0;

    for (size_t n = start; n < stop; ++n)
    {
        const auto delayed = line[position];
        const auto lowpassed = (1.0 - lowpassTap) * delayed + lowpassTap * previous;
        previous = delayed;

        allpassOut = allpass * (lowpassed - allpassOut) + allpassIn;
        allpassIn = lowpassed;

        line[position] = allpassOut * (n < damping ? ringGain : dampedGain);
        position = (position + 1) % line.size();

        // What the pickup hears: the string's motion combed at the pickup's position.
        history[historyPosition] = delayed;
        const auto older = history[(historyPosition + 1) % history.size()];
        historyPosition = (historyPosition + 1) % history.size();

        // The pick scraping off the string: a few milliseconds of bright noise.
        const auto sinceStart = (double) (n - start) / sampleRate;
        click = sinceStart < 0.004 ? 0.04 * pluck.velocity * noise.next() * std::exp (-sinceStart / 0.001) : 0.0;

        mix[n] += 0.3 * (delayed - older) + click;
    }
}
