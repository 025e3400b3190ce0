#pragma once

#include "PluginProcessor.h"

/** What the process's request thread does about fifty times a second, then the message thread's
    turn, done now: the loader a block has asked for runs at the moment the test chooses. */
inline void runMessageThreadWork (PellmoraAudioProcessor& processor)
{
    processor.forwardAudioThreadRequests();
    processor.handleUpdateNowIfNeeded();
}

/** Whether a block has asked the message thread for work: forwarded as the request thread would
    forward it, it is an asynchronous update waiting. */
inline bool messageThreadWorkRequested (PellmoraAudioProcessor& processor)
{
    processor.forwardAudioThreadRequests();
    return processor.isUpdatePending();
}
