#pragma once

#include "ClapInterface.h"

#include <cstdint>

//==============================================================================
/** What process answers the host, so that it may put an idle instance to sleep: once the input
    has been silent (every sample exactly 0) for longer than the tail and the block that comes
    out is silent too, nothing more can sound until the input does, and the answer is "sleep".
    Until then it is "continue". The host may then stop calling process; the next block with
    sound in it wakes the instance, which first clears what the processor still remembers of
    the sound before (by then all at rest), so a woken instance plays exactly what one the host
    never stopped would play, however long it slept. */
class ClapIdleWatch final
{
public:
    /** Call before the block is processed; true when the processor must be reset first. */
    bool wakesUp (bool inputIsSilent) const noexcept   { return asleep && ! inputIsSilent; }

    /** Call after the block is processed: the answer for the host. */
    std::int32_t answer (bool inputWasSilent, bool outputIsSilent, std::uint32_t numSamples, std::uint32_t tail) noexcept;

    /** A new activation starts awake, with no silence counted. */
    void restart() noexcept   { silentInputSamples = 0; asleep = false; }

private:
    std::uint64_t silentInputSamples = 0;
    bool asleep = false;
};

/** Whether every sample of every channel is exactly 0. */
bool isSilent (const float* const* channels, int numChannels, int numSamples) noexcept;
