/*
 * Saves a first audio setup that names JACK's clients, and returns early with the settings
 * untouched if one exists already or JACK offers no output.
 */
#include "FirstStartAudioSetup.h"

void preferRunningJackServerOnFirstStart (juce::PropertySet& settings)
{
    if (settings.containsKey (audioSetupSettingName))
        return;

    // Null where JUCE is built without JACK support.
    std::unique_ptr<juce::AudioIODeviceType> jack (juce::AudioIODeviceType::createAudioIODeviceType_JACK());

    if (jack == nullptr)
        return;

    // Lists the clients of a running server, and never starts one.
    jack->scanForDevices();

    const auto choose = [] (const juce::StringArray& clients)
    {
        // With no clients, clients[0] is an empty string, not an error: inputs may be missing,
        // outputs may not.
        return clients.contains ("system") ? juce::String ("system") : clients[0];
    };

    const auto outputs = jack->getDeviceNames (false);

    if (outputs.isEmpty())
        return;

    juce::XmlElement setup ("DEVICESETUP");
    setup.setAttribute ("deviceType", jack->getTypeName());
    setup.setAttribute ("audioOutputDeviceName", choose (outputs));
    setup.setAttribute ("audioInputDeviceName", choose (jack->getDeviceNames (true)));
    settings.setValue (audioSetupSettingName, &setup);
}
