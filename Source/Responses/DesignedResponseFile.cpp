/*
 * Writes a rendered cabinet response to disk as a WAV. The save into the player's folder picks a
 * free name there and leaves the writing to the general function, which fills a temporary file and
 * then moves it onto the target. Failures travel back as text, not exceptions.
 */
#include "DesignedResponseFile.h"

#include "Dsp/CabinetModel.h"
#include "ResponseFiles.h"

juce::Result writeDesignedResponseFile (const juce::AudioBuffer<float>& response, const juce::File& file)
{
    const auto folder = file.getParentDirectory();

    if (! folder.isDirectory())
        return juce::Result::fail ("the folder " + folder.getFullPathName() + " does not exist");

    // Made in the target's own folder, so the final move stays on one volume and needs no copy.
    const auto incoming = folder.getNonexistentChildFile ("." + file.getFileNameWithoutExtension() + " incoming", ".wav", false);
    bool written = false;

    if (auto stream = std::make_unique<juce::FileOutputStream> (incoming); stream->openedOk())
    {
        juce::WavAudioFormat wav;

        // A null writer leaves the stream with its unique_ptr, which closes it. The writer's
        // destructor completes the WAV header, so it must end before the move below.
        if (std::unique_ptr<juce::AudioFormatWriter> writer { wav.createWriterFor (stream.get(), cabinetDesignSampleRate, 1, 24, {}, 0) })
        {
            stream.release();   // the writer owns it now
            written = writer->writeFromAudioSampleBuffer (response, 0, response.getNumSamples());
        }
    }

    // A failed write skips the move, leaving any earlier file untouched.
    if (! written || ! incoming.moveFileTo (file))
    {
        incoming.deleteFile();
        return juce::Result::fail (file.getFullPathName() + " cannot be written");
    }

    return juce::Result::ok();
}

SavedDesignedResponse saveDesignedResponseToPlayersFolder (const juce::AudioBuffer<float>& response,
                                                           const juce::String& designName)
{
    // The player's folder is made on the first save; a folder named on a command line never is
    // (a mistyped one would be made and written to).
    const auto folder = getUserImpulseResponseFolder();

    if (! folder.createDirectory().wasOk())
        return { {}, "the folder " + folder.getFullPathName() + " cannot be made" };

    // A second "Blue" becomes "Designed cabinet - Blue (2).wav".
    const auto file = folder.getNonexistentChildFile (juce::File::createLegalFileName ("Designed cabinet - " + designName), ".wav", true);

    if (const auto result = writeDesignedResponseFile (response, file); result.failed())
        return { {}, result.getErrorMessage() };

    return { file, {} };
}
