#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <memory>

namespace
{
void writeSnapshot (juce::Component& editor, const juce::File& folder)
{
    const auto file = folder.getChildFile ("editor-" + juce::String (editor.getWidth()) + "x"
                                           + juce::String (editor.getHeight()) + ".png");
    file.deleteFile();

    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (editor.createComponentSnapshot (editor.getLocalBounds()), stream);
    std::cout << file.getFullPathName() << "\n";
}

// Opening the window builds a new editor every time, so its construction time is what the user waits for.
void reportConstructionTime (PellmoraAudioProcessor& processor)
{
    constexpr int runs = 20;
    double fastest = 1.0e9, total = 0.0;

    for (int i = 0; i < runs; ++i)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

        fastest = juce::jmin (fastest, elapsed);
        total += elapsed;
    }

    std::cout << "editor construction over " << runs << " runs: mean " << total / runs
              << " ms, fastest " << fastest << " ms\n";
}
} // namespace

// Usage: pellmora-screenshot [output folder, default "docs"]
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "docs");
    folder.createDirectory();

    PellmoraAudioProcessor processor;
    reportConstructionTime (processor);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    writeSnapshot (*editor, folder);     // the opening size

    editor->setSize (1023, 1537);        // the faceplate at its own size
    writeSnapshot (*editor, folder);
    return 0;
}
