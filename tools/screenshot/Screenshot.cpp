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

} // namespace

// Usage: pellmora-screenshot [output folder, default "docs"]
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "docs");
    folder.createDirectory();

    PellmoraAudioProcessor processor;

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    writeSnapshot (*editor, folder);     // the opening size

    editor->setSize (1023, 1537);        // the faceplate at its own size
    writeSnapshot (*editor, folder);
    return 0;
}
