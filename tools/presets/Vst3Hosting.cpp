// JUCE's VST3 hosting, the one part of juce_audio_processors the plug-in's shared code leaves
// out: a plug-in hosts nothing. The preset writer links that shared code for every JUCE module
// and compiles only this part of the module itself, so JUCE is compiled once per build tree and
// the plug-in's object code stays what ships.
//
// juce_audio_processors.cpp includes the hosting source after these settings and these system
// headers; this file gives it the same surroundings.
#define JUCE_CORE_INCLUDE_NATIVE_HEADERS 1
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/utsname.h>
#undef KeyPress

static_assert (JUCE_PLUGINHOST_VST3, "the preset writer's target turns VST3 hosting on");

namespace juce
{
// The hosting layer releases a plug-in on the message thread, waiting for it from any other.
template <typename Callback>
void callOnMessageThread (Callback&& callback)
{
    if (MessageManager::getInstance()->existsAndIsLockedByCurrentThread())
    {
        callback();
        return;
    }

    WaitableEvent done;
    MessageManager::callAsync ([&callback, &done]
                               {
                                   callback();
                                   done.signal();
                               });
    done.wait();
}
} // namespace juce

#include <juce_audio_processors/utilities/juce_FlagCache.h>
#include <juce_audio_processors/format_types/juce_VST3PluginFormat.cpp>
