# The standalone app is JUCE's own (audio/MIDI settings, input muted at first start) in a window of
# our own with these additions: a strip above the faceplate (the preset that plays with previous
# and next, an input trim in front of everything, input and output meters, the tuner with its
# mute), a muted-input bar that unmutes in one click, a window title that says when no audio
# device could be opened, a lost device reopened when it comes back, a first start that prefers a
# running JACK server, a title that names the preset that plays, a window that keeps its size and
# place, and an Options menu with the plug-in's settings that have no control on the faceplate,
# the factory presets and the player's own.
target_sources (Pellmora_Standalone PRIVATE
    Source/Standalone/PellmoraStandaloneApp.cpp
    Source/Standalone/PellmoraStandaloneWindow.cpp
    Source/Standalone/PellmoraPluginHolder.cpp
    Source/Standalone/AppAudioStage.cpp
    Source/Standalone/AppWindowContent.cpp
    Source/Standalone/InputMutedBar.cpp
    Source/Standalone/AppStrip.cpp
    Source/Standalone/StripTuner.cpp
    Source/Standalone/PresetStepper.cpp
    Source/Standalone/LevelMeterDisplay.cpp
    Source/Standalone/LevelMeasurement.cpp
    Source/Standalone/InputTrim.cpp
    Source/Standalone/AudioDeviceReconnection.cpp
    Source/Standalone/AudioDeviceTrial.cpp
    Source/Standalone/ReconnectionSchedule.cpp
    Source/Standalone/FirstStartAudioSetup.cpp
    Source/Standalone/PresetInUse.cpp
    Source/Standalone/StandaloneOptionsMenu.cpp
    Source/Standalone/FactoryPresetMenu.cpp
    Source/Standalone/PresetQuestion.cpp
    Source/Standalone/SavePresetDialog.cpp)
target_compile_definitions (Pellmora_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
target_include_directories (Pellmora_Standalone PRIVATE Source)
