#pragma once

#include "ClapInterface.h"

#include <cstdint>

//==============================================================================
/** What process answers the host, so that it may put an idle instance to sleep: "sleep" once a
    silent block (every sample exactly 0) has left the processor at rest and played silence.
    At rest, silence would change nothing in it, so the host may stop calling process for as
    long as the silence lasts, and the next block with sound in it plays exactly what it would
    have played had the host gone on feeding silence, however long or short the sleep. A
    processor that cannot tell its rest is never put to sleep: there is no other way to promise
    that.

    Waking does not reset the processor: at rest there is nothing to forget, and a reset would
    move only what silence leaves alone (the place within a half-filled partition, the memory of
    the cabinet stage that is not playing), so the woken instance would differ after all. */
std::int32_t answerForIdleHost (bool inputWasSilent, bool outputIsSilent, bool processorIsAtRest) noexcept;

/** Whether every sample of every channel is exactly 0. */
bool isSilent (const float* const* channels, int numChannels, int numSamples) noexcept;
