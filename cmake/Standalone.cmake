# The standalone app is JUCE's own (audio/MIDI settings, input muted at first start) with one
# addition: its window title says when no audio device could be opened.
target_sources (Pellmora_Standalone PRIVATE Source/Standalone/PellmoraStandaloneApp.cpp)
target_compile_definitions (Pellmora_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
