// Any bytes as an impulse-response file, read by the plug-in's reader and loaded into a
// convolution the way the plug-in loads it. Run with a memory ceiling and a timeout: a file must
// neither crash the reader nor make it or the convolution allocate far more than a cabinet
// response needs, nor hang them.
#include "Dsp/CabinetConvolution.h"
#include "FuzzCheck.h"
#include "Responses/ImpulseResponseFile.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr juce::uint32 blockSize = 256;

struct Scratch
{
    juce::TemporaryFile wav { ".wav" }, aiff { ".aiff" }, flac { ".flac" }, ogg { ".ogg" };
};

std::unique_ptr<Scratch> scratch;

bool startsWith (const std::uint8_t* data, size_t size, const char* mark)
{
    const auto length = std::strlen (mark);
    return size >= length && std::memcmp (data, mark, length) == 0;
}

// JUCE picks the reader by the file's extension, so each format's header goes under its own.
// A FLAC stream may come after an ID3v2 tag.
const juce::File& fileFor (const std::uint8_t* data, size_t size)
{
    if (startsWith (data, size, "FORM"))
        return scratch->aiff.getFile();

    if (startsWith (data, size, "fLaC") || startsWith (data, size, "ID3"))
        return scratch->flac.getFile();

    if (startsWith (data, size, "OggS"))
        return scratch->ogg.getFile();

    return scratch->wav.getFile();
}

void requireFiniteResponse (CabinetConvolution& convolution)
{
    juce::AudioBuffer<float> block (2, (int) blockSize);
    block.clear();
    block.setSample (0, 0, 1.0f);
    block.setSample (1, 0, 1.0f);

    juce::dsp::AudioBlock<float> audio (block);
    convolution.process (audio);

    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        for (int i = 0; i < block.getNumSamples(); ++i)
            requireThat (std::isfinite (block.getSample (channel, i)), "the convolution's output is not finite");
}
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    scratch = std::make_unique<Scratch>();
    std::atexit ([] { scratch.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const auto& file = fileFor (data, size);
    requireThat (file.replaceWithData (data, size), "cannot write the scratch file");

    auto check = checkResponseFile (file, sampleRate);

    // The window shows a reason for every file it refuses, and none for a file it plays.
    requireThat (check.isUsable() == check.reason.isEmpty(), "a refusal without a reason, or a usable file with one");
    requireThat (check.isUsable() == check.response.has_value(), "a usable file without its sound, or a refused one with it");

    // What the plug-in hands to its convolution, and nothing else.
    auto& response = check.response;

    if (! response.has_value())
        return 0;

    requireThat (fitsAtProcessingRate (*response, sampleRate), "a usable response longer than the convolution is given");

    const auto numChannels = response->buffer->getNumChannels();
    requireThat (numChannels == 1 || numChannels == 2, "a response with neither one nor two channels");
    requireThat (response->buffer->getNumSamples() <= ImpulseResponseLimits::maximumSeconds * ImpulseResponseLimits::maximumSampleRate,
                 "a response longer than the longest usable one");

    // As the plug-in does: the response is made ready to play, resampling included, and the
    // convolution plays it.
    CabinetConvolution convolution;
    convolution.prepare ({ sampleRate, blockSize, 2 });
    convolution.loadImpulseResponse (std::make_unique<CabinetResponse> (*response->buffer, response->sampleRate, sampleRate, 2));
    requireFiniteResponse (convolution);
    return 0;
}
