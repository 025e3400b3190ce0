#include "CabinetResponseLoader.h"

#include "ResponseFiles.h"

namespace
{
// The loader makes a response ready before it knows which layout it will play in; the buses
// never have more channels than this, and a mono layout simply leaves the second one idle.
constexpr int maximumChannels = 2;
}

CabinetResponseLoader::CabinetResponseLoader (CabinetConvolution& convolutionToFeed)
    : convolution (convolutionToFeed)
{
}

//==============================================================================
void CabinetResponseLoader::prepare (double rate)
{
    processingRate = rate;
}

void CabinetResponseLoader::loadNow (int cabIndex, bool forceReread)
{
    if (forceReread)
    {
        irLoaded = false;
        loadedIRPath.clear();
    }

    // A file of the player's that cannot be read or breaks the limits is passed over as if it
    // were missing; when the folders' own file is refused too, the voicing filters play.
    for (const auto& file : findCabinetResponseFiles (cabIndex))
    {
        if (irLoaded && loadedIRPath == file.getFullPathName())
            return;

        if (auto found = readResponseUsableAt (file, processingRate.load()))
        {
            // Installed at once rather than faded in, so the very first block already sounds
            // through the cabinet.
            convolution.loadImpulseResponse (std::make_unique<CabinetResponse> (*found->buffer, found->sampleRate,
                                                                                convolution.getPreparedSampleRate(),
                                                                                convolution.getPreparedNumChannels()));
            loadedIRPath = file.getFullPathName();
            irLoaded = true;
            return;
        }
    }

    irLoaded = false;
    loadedIRPath.clear();
}

void CabinetResponseLoader::release()
{
    irReady = false;

    {
        const juce::SpinLock::ScopedLockType lock (irHandoffLock);
        freeRetiredHandOverLocked();
        pendingIR.reset();
        pendingIRPath.clear();
        pendingIRIsEmpty = false;
    }

    irLoaded = false;
    loadedIRPath.clear();
}

//==============================================================================
bool CabinetResponseLoader::takeWaitingResponse (bool offline, int playingCabIndex) noexcept
{
    if (! irReady.load())
        return false;

    // The audio thread only tries the lock: it must never wait for the loader. Nothing is
    // allocated or freed here: the ready response moves into the convolution, and whatever
    // the hand-over replaces stays in the mailbox for the message thread to free.
    const juce::SpinLock::ScopedTryLockType lock (irHandoffLock);

    if (! lock.isLocked())
        return false;

    // A response made for the rate before a new preparation is never played; the loader makes
    // it again for this rate.
    if (pendingIR != nullptr && pendingIR->processingRate != convolution.getPreparedSampleRate())
    {
        retiredIR = std::move (pendingIR);
        pendingIRPath.clear();
        irReady = false;
        pendingCabIndex.store (playingCabIndex);
        return true;
    }

    const auto takesResponse = ! offline && ! pendingIRIsEmpty && pendingIR != nullptr;

    if (! offline && (pendingIRIsEmpty || takesResponse))
    {
        retiredIRPath.swapWith (loadedIRPath);
        loadedIRPath.swapWith (pendingIRPath);   // the loader leaves the path empty for "no response"
        irLoaded = takesResponse;
    }

    retiredIR = takesResponse ? convolution.fadeTo (std::move (pendingIR)) : std::move (pendingIR);
    pendingIRPath.clear();
    pendingIRIsEmpty = false;
    irReady = false;
    return false;
}

//==============================================================================
void CabinetResponseLoader::loadRequestedCabinet()
{
    const auto cabIndex = pendingCabIndex.exchange (-1);

    if (cabIndex < 0)
        return;

    const auto files = findCabinetResponseFiles (cabIndex);

    if (files.isEmpty())
    {
        leaveInMailbox (nullptr, {}, true);
        return;
    }

    // A player's file that cannot be read, or would be too long at the processing rate, is
    // passed over; when the folders' own file is refused too, the response playing stays.
    // The response is made ready to play here, before the lock: the audio thread only swaps it in.
    for (const auto& file : files)
    {
        const auto rate = processingRate.load();

        if (auto found = readResponseUsableAt (file, rate))
        {
            leaveInMailbox (std::make_unique<CabinetResponse> (*found->buffer, found->sampleRate, rate, maximumChannels),
                            file.getFullPathName(), false);
            return;
        }
    }
}

bool CabinetResponseLoader::requestReload (int cabIndex)
{
    // Nothing is playing yet: the next preparation or block reads the folders anyway. A change
    // the audio thread has just asked for wins over this request, which may name the cabinet
    // it replaces.
    if (cabIndex < 0)
        return false;

    auto noRequest = -1;
    return pendingCabIndex.compare_exchange_strong (noRequest, cabIndex);
}

void CabinetResponseLoader::leaveInMailbox (std::unique_ptr<CabinetResponse> response, const juce::String& path, bool isEmpty)
{
    const juce::SpinLock::ScopedLockType lock (irHandoffLock);
    freeRetiredHandOverLocked();
    pendingIR = std::move (response);
    pendingIRPath = path;
    pendingIRIsEmpty = isEmpty;
    irReady = true;
}

void CabinetResponseLoader::freeRetiredHandOverLocked()
{
    retiredIR.reset();
    retiredIRPath.clear();
}
