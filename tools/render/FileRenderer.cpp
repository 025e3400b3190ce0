/*
 * Renders an audio file offline through the amplifier into a WAV file. The input is opened and
 * checked first, then the settings go onto the processor in layers, later ones over earlier ones:
 * saved state, own preset, single parameters, then quality, gate and cabinet design. Once the
 * processor is prepared, blocks pass from the reader through it to a writer on a temporary file,
 * which takes the output's name only after the last flush has succeeded. The first step that fails
 * ends the render with its Result.
 */
#include "FileRenderer.h"

#include "CabinetReadiness.h"
#include "StateText.h"
#include "Responses/ImpulseResponseFile.h"

namespace
{
juce::String describe (const juce::File& file)
{
    return "\"" + file.getFullPathName() + "\"";
}

juce::Result applyState (PellmoraAudioProcessor& processor, const juce::File& stateFile)
{
    // A default File means no --state was given, and the processor keeps its present settings.
    if (stateFile == juce::File())
        return juce::Result::ok();

    if (! stateFile.existsAsFile())
        return juce::Result::fail ("cannot find state file " + describe (stateFile));

    juce::MemoryBlock block;

    if (! stateFile.loadFileAsData (block))
        return juce::Result::fail ("cannot read state file " + describe (stateFile));

    // The processor ignores a block it cannot use, as a host expects; here the user asked
    // for this state, so a wrong file is an error rather than a silent default.
    if (readStateXml (block.getData(), (int) block.getSize(), processor.apvts.state.getType().toString()) == nullptr)
        return juce::Result::fail (describe (stateFile) + " is not a PELLMORA state block");

    processor.setStateInformation (block.getData(), (int) block.getSize());
    return juce::Result::ok();
}

void applyParameters (PellmoraAudioProcessor& processor, const std::vector<ParameterSetting>& settings)
{
    // Runs in the order of the command line, so the last entry for a parameter wins: a preset's
    // gain followed by --gain 7 ends at 7.
    for (const auto& setting : settings)
    {
        auto* parameter = processor.apvts.getParameter (setting.parameterID);
        jassert (parameter != nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (setting.plainValue));
    }
}

juce::Result useChannelLayout (PellmoraAudioProcessor& processor, int numChannels)
{
    // openInputFile has let through only one or two channels, so whatever is not mono is stereo.
    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);

    return processor.setBusesLayout (layout) ? juce::Result::ok()
                                             : juce::Result::fail ("the plug-in refused a " + set.getDescription() + " layout");
}

juce::int64 countSamplesBeyondFullScale (const juce::AudioBuffer<float>& buffer)
{
    juce::int64 count = 0;

    // Counts per channel, so a stereo frame with both sides too loud counts as two; a sample of
    // exactly 1.0 or -1.0 is not counted.
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (auto* sample = buffer.getReadPointer (channel), *end = sample + buffer.getNumSamples(); sample != end; ++sample)
            if (std::abs (*sample) > 1.0f)
                ++count;

    return count;
}
}

//==============================================================================
juce::Result renderFile (PellmoraAudioProcessor& processor,
                         const RenderOptions& options,
                         RenderSummary& summary,
                         const std::function<void (double, double)>& onProgress)
{
    std::unique_ptr<juce::AudioFormatReader> reader;

    if (const auto opened = openInputFile (options.input, reader); opened.failed())
        return opened;

    if (const auto restored = applyState (processor, options.stateFile); restored.failed())
        return restored;

    if (! options.ownPresetState.isEmpty())
        processor.setStateInformation (options.ownPresetState.getData(), (int) options.ownPresetState.getSize());

    applyParameters (processor, options.parameters);

    if (options.quality.has_value())
        processor.setAmpQuality (*options.quality);

    if (options.gate.has_value())
        processor.setNoiseGate (*options.gate);

    // Reads the cab parameter here because the state and the options above may have changed it;
    // the design is handed over together with the cabinet chosen in the end.
    if (options.design.has_value())
        processor.useCabinetDesign (*options.design, (int) processor.apvts.getRawParameterValue ("cab")->load());

    const auto numChannels = (int) reader->numChannels;
    const auto sampleRate = reader->sampleRate;
    const auto totalSamples = reader->lengthInSamples;
    summary.seconds = (double) totalSamples / sampleRate;

    // The output path is checked before preparation and rendering, so a mistyped folder shows up
    // at once rather than after the work.
    if (! options.output.getParentDirectory().isDirectory())
        return juce::Result::fail ("the output folder " + describe (options.output.getParentDirectory()) + " does not exist");

    if (options.output.isDirectory())
        return juce::Result::fail (describe (options.output) + " is a folder");

    if (const auto layout = useChannelLayout (processor, numChannels); layout.failed())
        return layout;

    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (sampleRate, options.blockSize);

    if (! prepareWithCabinetSounding (processor, sampleRate, options.blockSize))
        return juce::Result::fail ("the cabinet's impulse response did not become active");

    // Declared before the writer, so the writer has closed the temporary file before the
    // temporary file deletes it after a failure.
    juce::TemporaryFile temporary (options.output);
    auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());

    if (! stream->openedOk())
        return juce::Result::fail ("cannot write in " + describe (options.output.getParentDirectory()));

    // Kept because the writer takes the stream over below, while the stream's own status is still
    // needed after the last block.
    auto* const streamPointer = stream.get();
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        stream.get(), sampleRate, (unsigned int) numChannels, options.bitsPerSample, {}, 0));

    // When no writer is made, the stream still belongs to its unique_ptr, so it is deleted exactly
    // once on either path.
    if (writer == nullptr)
        return juce::Result::fail ("cannot write a " + juce::String (options.bitsPerSample) + "-bit WAV file at this rate");

    stream.release();   // the writer owns it now

    const auto writeFailure = juce::Result::fail ("cannot write " + describe (options.output) + " (disk full?)");
    juce::AudioBuffer<float> block (numChannels, options.blockSize);
    juce::MidiBuffer noMidi;

    for (juce::int64 position = 0; position < totalSamples; position += options.blockSize)
    {
        // The last block may be shorter: 1300 samples in blocks of 512 give 512, 512 and 276. The
        // view lends out the same memory at that length, so the output is exactly as long as the
        // input.
        const auto numSamples = (int) juce::jmin ((juce::int64) options.blockSize, totalSamples - position);
        juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), numChannels, numSamples);

        if (! reader->read (&view, 0, numSamples, position, true, true))
            return juce::Result::fail ("reading " + describe (options.input) + " failed");

        processor.processBlock (view, noMidi);

        if (options.bitsPerSample < 32)
            summary.clippedSamples += countSamplesBeyondFullScale (view);

        if (! writer->writeFromAudioSampleBuffer (view, 0, numSamples))
            return writeFailure;

        onProgress ((double) (position + numSamples) / sampleRate, summary.seconds);
    }

    processor.releaseResources();

    // A full disk may show only when buffered data is written out, so the writer and then the
    // stream are flushed and the status is read before the file may replace the output.
    if (! writer->flush())
        return writeFailure;

    streamPointer->flush();

    if (streamPointer->getStatus().failed())
        return writeFailure;

    // Closes the file, and with it destroys the stream behind streamPointer; the temporary file
    // has to be closed before it is moved into place.
    writer.reset();

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("cannot replace " + describe (options.output));

    return juce::Result::ok();
}

//==============================================================================
juce::Result openInputFile (const juce::File& input, std::unique_ptr<juce::AudioFormatReader>& reader)
{
    // Tested first because existsAsFile is false for a folder too, which would then be reported as
    // missing.
    if (input.isDirectory())
        return juce::Result::fail (describe (input) + " is a folder, not an audio file");

    if (! input.existsAsFile())
        return juce::Result::fail ("cannot find input file " + describe (input));

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    reader.reset (formats.createReaderFor (input));

    if (reader == nullptr)
        return juce::Result::fail ("cannot read " + describe (input) + ": not a WAV, AIFF, FLAC or Ogg Vorbis file");

    // From here on reader may be set although the call fails, so callers go by the Result and not
    // by the pointer.
    if (reader->numChannels != 1 && reader->numChannels != 2)
        return juce::Result::fail (describe (input) + " has " + juce::String (reader->numChannels)
                                   + " channels; only mono and stereo files can be rendered");

    // The cabinet's response is made for the rate the file plays at; far outside the range a
    // response plays at, it would shrink to nothing.
    if (! isProcessingRateInRange (reader->sampleRate))
        return juce::Result::fail (describe (input) + " has a sample rate of " + describeRate (reader->sampleRate)
                                   + ", out of range: PELLMORA plays at " + describeProcessingRange());

    return juce::Result::ok();
}
