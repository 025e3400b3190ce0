#pragma once

/** What a processor tells a plug-in format that asks how long its output goes on after its
    input has stopped, and when it has stopped for good, where the format has a way to say so (the CLAP's tail extension) and its
    answer need not be the one JUCE's own wrappers give their hosts (getTailLengthSeconds, which
    stays what those formats have always reported).

    The CLAP glue finds it on its processor with a dynamic_cast, so the processor never learns
    which format hosts it; a processor without it reports its getTailLengthSeconds. */
class RingingTail
{
public:
    virtual ~RingingTail() = default;

    /** Samples, at the rate the processor was last prepared for, that its output may still
        sound after the input falls silent. Safe to call from any thread at any time. */
    virtual int getRingingTailSamples() const noexcept = 0;

    /** On the audio thread, between blocks: whether the processor has come to rest, so that a
        block of silence would play silence and leave everything it remembers exactly as it is.
        A format may then stop calling it for as long as the input stays silent: when the sound
        comes back, it plays exactly what it would have played had it been given the silence. */
    virtual bool isAtRest() const noexcept = 0;
};
