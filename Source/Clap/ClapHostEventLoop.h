#pragma once

#include "ClapInterface.h"

#include <juce_events/juce_events.h>

#include <vector>

//==============================================================================
/** JUCE's message loop on Linux, run from the host's own loop: every file descriptor JUCE
    listens on (its message queue, the X server connection) is registered with one host through
    posix-fd-support, and a host without it gets a timer through timer-support that empties the
    queue instead. This is what JUCE's VST3 wrapper does with the host's run loop: one host loop
    serves every instance, and when that instance goes the next one's host takes over.

    Elsewhere (macOS) the host's main run loop already is JUCE's, and this does nothing.
*/
class ClapHostEventLoop final
{
public:
    /** One instance's membership, held for the instance's lifetime (main thread). */
    class Attachment
    {
    public:
        explicit Attachment (const ClapAbi::Host& host);
        ~Attachment();

        Attachment (const Attachment&) = delete;
        Attachment& operator= (const Attachment&) = delete;

    private:
        const ClapAbi::Host& host;
    };

    /** What the plug-in's posix-fd-support and timer-support callbacks hand on (main thread). */
    static void onFd (int fd);
    static void onTimer (ClapAbi::ClapId timerId);
};
