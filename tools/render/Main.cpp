/*
 * Runs the renderer from the command line. It reads the arguments against the processor's own
 * parameters, then carries out one job: print the help, print tuner readings, list the design
 * keys, write a designed response, or render a file. Printed results go to stdout, while errors
 * and the clipping warning go to stderr, and the exit status tells a wrong command line from a
 * failed job.
 */
#include "FileRenderer.h"
#include "ProgressBar.h"
#include "RenderOptions.h"
#include "TunerReadout.h"

#include "Dsp/CabinetModel.h"
#include "Responses/CabinetDesignText.h"
#include "Responses/DesignedResponseFile.h"

#include <iostream>

namespace
{
enum ExitStatus
{
    done = 0,
    renderFailed = 1,
    wrongCommandLine = 2
};

void printError (const juce::String& message)
{
    std::cerr << "pellmora-render: " << message << std::endl;
}
}

int main (int argc, char* argv[])
{
    // The parameter tree and the processor's loader expect a running message manager.
    const juce::ScopedJuceInitialiser_GUI juce;

    // Built before parsing because names, ranges and defaults of the amplifier options come from
    // its parameter tree.
    PellmoraAudioProcessor processor;
    juce::StringArray arguments;

    // Starts at 1 to skip the program's name; the UTF-8 conversion keeps accents in file and
    // preset names.
    for (int index = 1; index < argc; ++index)
        arguments.add (juce::String::fromUTF8 (argv[index]));

    const auto parsed = parseRenderOptions (arguments, processor.apvts);

    if (parsed.failed())
    {
        printError (parsed.error);
        return wrongCommandLine;
    }

    if (parsed.options.showHelp)
    {
        std::cout << getRenderHelpText (processor.apvts);
        return done;
    }

    if (parsed.options.tunerReadout)
    {
        const auto readout = printTunerReadout (parsed.options.input, parsed.options.tunerReferenceHz, std::cout);

        if (readout.failed())
            printError (readout.getErrorMessage());

        return readout.failed() ? renderFailed : done;
    }

    if (parsed.options.showDesignOptions)
    {
        std::cout << getCabinetDesignOptionsText();
        return done;
    }

    if (parsed.options.writesResponseOnly())
    {
        // The design can be dereferenced here: the parser refuses --write-response without a
        // --design.
        const auto written = writeDesignedResponseFile (renderCabinetDesign (*parsed.options.design), parsed.options.responseOutput);

        if (written.failed())
            printError (written.getErrorMessage());

        return written.wasOk() ? done : renderFailed;
    }

    RenderSummary summary;
    auto progressBar = std::make_unique<ProgressBar> (parsed.options.quiet);

    const auto result = renderFile (processor, parsed.options, summary, [&] (double secondsDone, double secondsTotal)
    {
        progressBar->show (secondsDone, secondsTotal);
    });

    progressBar.reset();   // ends its line before any message below

    if (result.failed())
    {
        printError (result.getErrorMessage());
        return renderFailed;
    }

    // Only a warning: the file has been written, so the exit status stays 0.
    if (summary.clippedSamples > 0)
        printError ("warning: " + juce::String (summary.clippedSamples) + " samples went beyond full scale and were clipped in the "
                    + juce::String (parsed.options.bitsPerSample) + "-bit output; the default 32-bit float output keeps them");

    return done;
}
