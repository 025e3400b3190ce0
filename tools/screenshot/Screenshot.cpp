#include "ParameterTable.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "Responses/OwnResponses.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>

namespace
{
void writeSnapshot (juce::Component& editor, const juce::File& folder, juce::String name = {})
{
    // The size makes the name, so an editor of 1023 by 1537 gives "editor-1023x1537.png" and two
    // pictures of the same size would share one file.
    if (name.isEmpty())
        name = "editor-" + juce::String (editor.getWidth()) + "x" + juce::String (editor.getHeight()) + ".png";

    const auto file = folder.getChildFile (name);
    // FileOutputStream appends to an existing file, so without this the new image would land
    // behind the old one.
    file.deleteFile();

    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (editor.createComponentSnapshot (editor.getLocalBounds()), stream);
    std::cout << file.getFullPathName() << "\n";
}

// The faceplate after a player has dropped a response on "4x12 V30", with the cabinet menu open
// the way the cabinet box opens it, inside the window so that the snapshot holds it. The
// player's folder is a scratch one: nothing of the user running the tool is touched.
void writeOwnResponseSnapshot (const juce::File& folder)
{
    const juce::TemporaryFile dataHome;
    dataHome.getFile().createDirectory();
    setenv ("XDG_DATA_HOME", dataHome.getFile().getFullPathName().toRawUTF8(), 1);

    const auto response = dataHome.getFile().getChildFile ("my cab.wav");
    {
        juce::AudioBuffer<float> samples (1, 2400);

        for (int i = 0; i < samples.getNumSamples(); ++i)
            samples.setSample (0, i, std::exp (-0.004f * (float) i) * (i % 2 == 0 ? 0.5f : -0.5f));

        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            new juce::FileOutputStream (response), 48000.0, 1, 24, {}, 0));
        writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples());
    }

    constexpr int v30 = 5;
    if (! useOwnResponse (response, v30, juce::Time::getCurrentTime()).used)
        std::cerr << "the response was refused\n";

    PellmoraAudioProcessor processor;
    auto* cab = processor.apvts.getParameter (ParameterId::cab);
    cab->setValueNotifyingHost (cab->convertTo0to1 ((float) v30));

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    juce::ComboBox* box = nullptr;

    for (auto* child : editor->getChildren())
        if (auto* combo = dynamic_cast<juce::ComboBox*> (child))
            box = combo;

    if (box != nullptr)
    {
        auto menu = *box->getRootMenu();
        menu.setLookAndFeel (&editor->getLookAndFeel());

        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            items.getItem().isTicked = items.getItem().itemID == box->getSelectedId();

        // The options the box itself opens its list with, only inside the window.
        if (auto* label = dynamic_cast<juce::Label*> (box->getChildComponent (0)))
            menu.showMenuAsync (editor->getLookAndFeel().getOptionsForComboBoxPopupMenu (*box, *label)
                                                        .withParentComponent (editor.get()));
    }

    writeSnapshot (*editor, folder, "editor-own-response.png");
    juce::PopupMenu::dismissAllActiveMenus();
    dataHome.getFile().deleteRecursively();
}
// The window with the tuner open, hearing a note played into the processor at about the pace
// a host plays it, so the display and its needle show what a player sees.
void writeTunerSnapshot (const juce::File& folder, int width, double frequency, const juce::String& name)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 480;

    PellmoraAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->setSize (width, juce::roundToInt (width * 1537.0 / 1023.0));

    if (auto* pedal = dynamic_cast<PellmoraAudioProcessorEditor*> (editor.get()))
        pedal->showTuner (true);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    juce::int64 sample = 0;

    for (int i = 0; i < 150; ++i)
    {
        for (int n = 0; n < blockSize; ++n, ++sample)
        {
            const auto phase = 2.0 * juce::MathConstants<double>::pi * frequency * (double) sample / sampleRate;
            const auto string = 0.12 * std::sin (phase) + 0.08 * std::sin (2.0 * phase) + 0.05 * std::sin (3.0 * phase);

            for (int channel = 0; channel < 2; ++channel)
                block.setSample (channel, n, (float) string);
        }

        processor.processBlock (block, midi);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    writeSnapshot (*editor, folder, name);
}

// The window with the cabinet designer open on the default cabinet, a design of the player's
// playing (the modern ceramic in the open 2x12, a condenser 8 cm out towards the edge), its
// response rendered and drawn.
void writeDesignerSnapshot (const juce::File& folder, int width, const juce::String& name)
{
    PellmoraAudioProcessor processor;
    processor.prepareToPlay (48000.0, 480);
    processor.useCabinetDesign ({ 3, 1, 1, 3, 0.7, 8.0, 0.3 });

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->setSize (width, juce::roundToInt (width * 1537.0 / 1023.0));

    if (auto* pedal = dynamic_cast<PellmoraAudioProcessorEditor*> (editor.get()))
        pedal->openCabinetDesigner();

    for (int turn = 0; turn < 100 && processor.getCabinetDesignResponse() == nullptr; ++turn)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    writeSnapshot (*editor, folder, name);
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
    editor.reset();

    writeOwnResponseSnapshot (folder);

    writeTunerSnapshot (folder, 400, 110.0 * std::pow (2.0, -6.0 / 1200.0), "editor-tuner-400x601.png");    // A2, 6 cents flat
    writeTunerSnapshot (folder, 1200, 82.4069 * std::pow (2.0, 0.8 / 1200.0), "editor-tuner-1200x1803.png"); // E2, in tune

    writeDesignerSnapshot (folder, 400, "editor-designer-400x601.png");
    writeDesignerSnapshot (folder, 1200, "editor-designer-1200x1803.png");
    return 0;
}
