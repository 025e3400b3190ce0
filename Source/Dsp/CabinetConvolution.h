#pragma once

#include "PartitionedConvolution.h"

#include <memory>

/** A cabinet's response, made ready to play at one processing rate. Everything here allocates,
    so it is built off the audio thread (the message thread's loader, or a preparation).

    The response is kept as read, less the silence at both ends (and brought down if it is far
    louder than any real response could be), so a preparation at another rate
    can build its engine again from it: scaled to a fixed energy at the file's rate, so that every
    cabinet plays at the same level whatever its file's gain, then resampled to the processing
    rate keeping that level. */
struct CabinetResponse
{
    /** taps: one or two channels (more are ignored), at fileRate. */
    CabinetResponse (const juce::AudioBuffer<float>& taps, double fileRate, double processingRate, int numChannels);

    /** The engine again, for another processing rate or channel count. */
    void prepareFor (double processingRate, int numChannels);

    juce::AudioBuffer<float> trimmedTaps;
    double fileRate;
    double processingRate = 0.0;
    std::unique_ptr<PartitionedConvolution> engine;
};

//==============================================================================
/** The cabinet convolution: plays one CabinetResponse, and moves to a new one either at once
    (a preparation, an offline render) or, while the host plays, with a short cross-fade from the
    response it replaces, so a cabinet change never clicks. Until it is given a response it
    passes the signal through. */
class CabinetConvolution final
{
public:
    /** Builds the playing response again for the set-up and starts from silence. */
    void prepare (const juce::dsp::ProcessSpec& setup);

    /** Plays the response from the next sample on, from silence. Not for the audio thread. */
    void loadImpulseResponse (std::unique_ptr<CabinetResponse> response);

    /** How long a fade from one cabinet's response to another's lasts unless told otherwise. */
    static constexpr double cabinetChangeFadeSeconds = 0.05;

    /** The audio thread's hand-over: fades to the response over the next fadeSeconds. Returns the response it no longer needs, which the caller must free off the
        audio thread. */
    [[nodiscard]] std::unique_ptr<CabinetResponse> fadeTo (std::unique_ptr<CabinetResponse> response,
                                                           double fadeSeconds = cabinetChangeFadeSeconds) noexcept;

    /** Whether a fade is still under way: a hand-over then would cut it short. */
    bool isFading() const noexcept                { return fadeSamplesLeft > 0; }

    void process (const juce::dsp::AudioBlock<float>& block) noexcept;

    /** Forgets the past input and ends a fade in progress, so the output starts from silence.
        Real-time safe. */
    void reset() noexcept;

    /** Whether silence would play silence and change nothing: no fade under way, and the playing
        response's engine at rest. */
    bool isAtRest() const noexcept  { return fadeSamplesLeft == 0 && (current == nullptr || current->engine->isAtRest()); }

    /** Length in samples at the processing rate of the response playing, 1 before there is one. */
    int getCurrentIRSize() const noexcept;

    double getPreparedSampleRate() const noexcept { return setup.sampleRate; }
    int getPreparedNumChannels() const noexcept   { return (int) setup.numChannels; }

private:
    void processFading (const juce::dsp::AudioBlock<float>& block) noexcept;

    juce::dsp::ProcessSpec setup { 44100.0, 512, 2 };
    std::unique_ptr<CabinetResponse> current, previous;
    juce::AudioBuffer<float> previousOutput;
    int fadeLength = 1, fadeSamplesLeft = 0;
};
