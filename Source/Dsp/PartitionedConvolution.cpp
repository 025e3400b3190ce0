#include "PartitionedConvolution.h"
#include "ConvolutionKernels.h"

#include <fftw3.h>

#include <cstring>
#include <new>

namespace
{
constexpr int transformSize = 2 * PartitionedConvolution::partitionSize;
constexpr int numBins = PartitionedConvolution::partitionSize + 1;

// A spectrum's real parts, then its imaginary parts, each padded to a multiple of sixteen floats
// so that the multiply-adds run over whole vectors. The padding bins stay zero.
constexpr int binStride = (numBins + 15) / 16 * 16;
constexpr int spectrumFloats = 2 * binStride;

// One pair of plans serves every engine in the process: executing a plan on new arrays is
// thread-safe, only planning is not. The plans never buffer, so executing them allocates
// nothing. They work on interleaved complex numbers, for which FFTW has vector code (for split
// spectra it has only scalar code, at three times the cost); the spectra are split on the way in
// and joined on the way out.
//
// They are made when the module loads and go when it unloads, so they outlive everything made
// after loading: a host that quits with an instance still alive, its cabinet designer
// mid-render, tears that instance down before the plans. The FFTW linked into this module keeps
// its planner's memory until it is told to let go; a host that unloads the module and loads it
// again would lose that memory on every unload, so it is handed back with the plans.
struct TransformPlans
{
    TransformPlans()
    {
        auto* time = fftwf_alloc_real (transformSize);
        auto* spectrum = fftwf_alloc_complex (numBins);
        constexpr auto flags = FFTW_ESTIMATE | FFTW_NO_BUFFERING;

        forward = fftwf_plan_dft_r2c_1d (transformSize, time, spectrum, flags);
        inverse = fftwf_plan_dft_c2r_1d (transformSize, spectrum, time, flags);
        jassert (forward != nullptr && inverse != nullptr);

        fftwf_free (spectrum);
        fftwf_free (time);
    }

    ~TransformPlans()
    {
        fftwf_destroy_plan (inverse);
        fftwf_destroy_plan (forward);
        fftwf_cleanup();
    }

    fftwf_plan forward = nullptr, inverse = nullptr;
} const transformPlans;

void transformForward (float* time, fftwf_complex* interleaved, float* spectrum) noexcept
{
    fftwf_execute_dft_r2c (transformPlans.forward, time, interleaved);

    for (int bin = 0; bin < numBins; ++bin)
    {
        spectrum[bin] = interleaved[bin][0];
        spectrum[binStride + bin] = interleaved[bin][1];
    }
}

void transformInverse (const float* spectrum, fftwf_complex* interleaved, float* time) noexcept
{
    for (int bin = 0; bin < numBins; ++bin)
    {
        interleaved[bin][0] = spectrum[bin];
        interleaved[bin][1] = spectrum[binStride + bin];
    }

    // The complex-to-real transform destroys its input, which is only this scratch copy.
    fftwf_execute_dft_c2r (transformPlans.inverse, interleaved, time);
}

// FFTW's arrays: aligned for its vector code, cleared, freed by FFTW.
struct FftwFloats
{
    explicit FftwFloats (size_t count) : data (fftwf_alloc_real (count))
    {
        if (data == nullptr)
            throw std::bad_alloc();

        std::memset (data, 0, count * sizeof (float));
    }

    ~FftwFloats() { fftwf_free (data); }

    float* const data;

    JUCE_DECLARE_NON_COPYABLE (FftwFloats)
};
}

//==============================================================================
struct PartitionedConvolution::Storage
{
    Storage (int channels, int partitions, int responseChannels)
        : responseSpectra ((size_t) (responseChannels * partitions * spectrumFloats)),
          inputSpectra ((size_t) (channels * partitions * spectrumFloats)),
          pastContributions ((size_t) (channels * spectrumFloats)),
          sum ((size_t) spectrumFloats),
          interleaved ((size_t) (2 * numBins)),
          frames ((size_t) (channels * transformSize)),
          output ((size_t) transformSize)
    {}

    FftwFloats responseSpectra;     // [response channel][partition]
    FftwFloats inputSpectra;        // [channel][ring of partitions]
    FftwFloats pastContributions;   // [channel]: every partition but the newest, summed
    FftwFloats sum;
    FftwFloats interleaved;         // a spectrum as the transforms read and write it
    FftwFloats frames;              // [channel]: the previous partition's input, then this one's
    FftwFloats output;

    fftwf_complex* interleavedSpectrum() noexcept { return reinterpret_cast<fftwf_complex*> (interleaved.data); }
};

PartitionedConvolution::PartitionedConvolution (const juce::AudioBuffer<float>& response, int channels)
    : responseLength (juce::jmax (1, response.getNumSamples())),
      numChannels (juce::jmax (1, channels)),
      numPartitions ((responseLength + partitionSize - 1) / partitionSize),
      numResponseChannels (juce::jlimit (1, numChannels, response.getNumChannels())),
      storage (std::make_unique<Storage> (numChannels, numPartitions, numResponseChannels))
{
    // The inverse transform leaves its result multiplied by the transform size; the response
    // carries the correction, so the audio thread never multiplies for it.
    constexpr auto scale = 1.0f / (float) transformSize;
    FftwFloats taps (transformSize);

    for (int channel = 0; channel < numResponseChannels && channel < response.getNumChannels(); ++channel)
    {
        for (int partition = 0; partition < numPartitions; ++partition)
        {
            const auto start = partition * partitionSize;
            const auto count = juce::jlimit (0, partitionSize, response.getNumSamples() - start);

            std::fill (taps.data, taps.data + transformSize, 0.0f);

            for (int i = 0; i < count; ++i)
                taps.data[i] = response.getSample (channel, start + i) * scale;

            const auto spectrumIndex = channel * numPartitions + partition;
            transformForward (taps.data, storage->interleavedSpectrum(), storage->responseSpectra.data + spectrumIndex * spectrumFloats);
        }
    }

    // A sample stays in the ring of spectra, in its own partition's and in the next one's, until
    // the partition after the ring's length has been filled; counted from the sample after it,
    // at most this long.
    inputSilence.setRestLength ((numPartitions + 2) * partitionSize);
}

PartitionedConvolution::~PartitionedConvolution() = default;

void PartitionedConvolution::reset() noexcept
{
    clearMemory();
    inputSilence.restart();
}

void PartitionedConvolution::clearMemory() noexcept
{
    std::fill_n (storage->inputSpectra.data, numChannels * numPartitions * spectrumFloats, 0.0f);
    std::fill_n (storage->pastContributions.data, numChannels * spectrumFloats, 0.0f);
    std::fill_n (storage->frames.data, numChannels * transformSize, 0.0f);
    newestPartition = 0;
    positionInPartition = 0;
}

void PartitionedConvolution::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto channels = juce::jmin ((int) block.getNumChannels(), numChannels);
    const auto numSamples = (int) block.getNumSamples();
    const auto ownChannels = block.getSubsetChannelBlock (0, (size_t) channels);
    const auto wasAtRest = isAtRest();

    if (inputSilence.listen (ownChannels) && wasAtRest)
    {
        ownChannels.clear();
        return;
    }

    for (int done = 0; done < numSamples;)
    {
        if (positionInPartition == 0)
            beginPartition (channels);

        const auto length = juce::jmin (numSamples - done, partitionSize - positionInPartition);

        for (int channel = 0; channel < channels; ++channel)
            convolveChannel (channel, block.getChannelPointer ((size_t) channel) + done, length);

        positionInPartition += length;
        done += length;

        if (positionInPartition == partitionSize)
            endPartition();
    }

    // By now every spectrum, frame and sum is zero; clearing them only moves the partition back
    // to where a reset starts it.
    if (isAtRest())
        clearMemory();
}

// The past partitions' share of every output sample of the partition about to be filled. A
// layout with fewer channels than the engine was made for leaves the others idle.
void PartitionedConvolution::beginPartition (int channels) noexcept
{
    sumPastPartitions ({ storage->pastContributions.data, storage->inputSpectra.data, storage->responseSpectra.data,
                         channels, numResponseChannels, numPartitions, newestPartition, binStride, spectrumFloats });
}

void PartitionedConvolution::convolveChannel (int channel, float* samples, int numSamples) noexcept
{
    auto* frame = storage->frames.data + channel * transformSize;
    auto* newest = storage->inputSpectra.data + (channel * numPartitions + newestPartition) * spectrumFloats;
    const auto* firstResponse = storage->responseSpectra.data
                              + juce::jmin (channel, numResponseChannels - 1) * numPartitions * spectrumFloats;

    // The frame holds the previous partition and this one as far as it is filled, zeros after.
    std::copy (samples, samples + numSamples, frame + partitionSize + positionInPartition);
    transformForward (frame, storage->interleavedSpectrum(), newest);

    auto* sum = storage->sum.data;
    std::copy (storage->pastContributions.data + channel * spectrumFloats,
               storage->pastContributions.data + (channel + 1) * spectrumFloats, sum);
    multiplyAddSpectrum (sum, newest, firstResponse, binStride);
    transformInverse (sum, storage->interleavedSpectrum(), storage->output.data);

    // Overlap-save: the frame's second half is this partition's output, complete up to what it has
    // been given so far.
    const auto* output = storage->output.data + partitionSize + positionInPartition;
    std::copy (output, output + numSamples, samples);
}

void PartitionedConvolution::endPartition() noexcept
{
    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* frame = storage->frames.data + channel * transformSize;
        std::copy (frame + partitionSize, frame + transformSize, frame);
        std::fill (frame + partitionSize, frame + transformSize, 0.0f);
    }

    newestPartition = (newestPartition + 1) % numPartitions;
    positionInPartition = 0;
}
