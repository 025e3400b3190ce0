# The standalone app is JUCE's own (audio/MIDI settings, input muted at first start) with these
# additions: its window title says when no audio device could be opened, a lost device is
# reopened when it comes back, a first start prefers a running JACK server, the title names the preset
# that plays, the window keeps its size and place, and its Options menu holds the plug-in's
# settings that have no control on the faceplate, the factory presets and the player's own.
target_sources (Pellmora_Standalone PRIVATE
    Source/Standalone/PellmoraStandaloneApp.cpp
    Source/Standalone/AudioDeviceReconnection.cpp
    Source/Standalone/AudioDeviceTrial.cpp
    Source/Standalone/ReconnectionSchedule.cpp
    Source/Standalone/FirstStartAudioSetup.cpp
    Source/Standalone/PresetInUse.cpp
    Source/Standalone/StandaloneOptionsMenu.cpp
    Source/Standalone/FactoryPresetMenu.cpp)
target_compile_definitions (Pellmora_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
target_include_directories (Pellmora_Standalone PRIVATE Source)
