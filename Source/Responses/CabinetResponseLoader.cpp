#include "CabinetResponseLoader.h"

#include "ResponseFiles.h"

#include "Dsp/CabinetModel.h"

namespace
{
// The loader makes a response ready before it knows which layout it will play in; the buses
// never have more channels than this, and a mono layout simply leaves the second one idle.
constexpr int maximumChannels = 2;
}

CabinetResponseLoader::CabinetResponseLoader (CabinetConvolution& convolutionToFeed)
    : convolution (convolutionToFeed)
{
    designedCabinet.onRendered = [this] (int cabIndex, const DesignedCabinet::Response& taps)
    {
        leaveDesignedResponse (cabIndex, taps);
    };
}

juce::String CabinetResponseLoader::getDesignedResponsePath (int cabIndex)
{
    return "designed cabinet " + juce::String (cabIndex);
}

std::unique_ptr<CabinetResponse> CabinetResponseLoader::makeDesignedResponse (int cabIndex, double rate, int numChannels)
{
    if (const auto taps = designedCabinet.responseFor (cabIndex))
        return std::make_unique<CabinetResponse> (*taps, cabinetDesignSampleRate, rate, numChannels);

    return nullptr;
}

//==============================================================================
void CabinetResponseLoader::prepare (double rate)
{
    processingRate = rate;
}

void CabinetResponseLoader::loadNow (int cabIndex, bool forceReread)
{
    chosenCabIndex = cabIndex;

    if (forceReread)
    {
        irLoaded = false;
        loadedIRPath.clear();
    }

    // A design is rendered afresh every time: it may have changed since it last played.
    if (auto designed = makeDesignedResponse (cabIndex, convolution.getPreparedSampleRate(), convolution.getPreparedNumChannels()))
    {
        convolution.loadImpulseResponse (std::move (designed));
        loadedIRPath = getDesignedResponsePath (cabIndex);
        irLoaded = true;
        return;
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
        retiredIRPath.swapWith (pendingIRPath);   // clearing it would free the text here
        irReady = false;
        pendingCabIndex.store (playingCabIndex);
        return true;
    }

    // A design's render thread may leave its response just after the cabinet has changed: the
    // cabinet that plays now is read again instead.
    if (! offline && pendingIRCabIndex != playingCabIndex)
    {
        retiredIR = std::move (pendingIR);
        retiredIRPath.swapWith (pendingIRPath);
        pendingIRIsEmpty = false;
        irReady = false;

        if (playingCabIndex < 0)
            return false;

        pendingCabIndex.store (playingCabIndex);
        return true;
    }

    const auto takesResponse = ! offline && ! pendingIRIsEmpty && pendingIR != nullptr;

    // A fade cut short drops the response still fading out at once, which clicks. A cabinet
    // change may (the player asked for another sound), a design's small step never does.
    if (takesResponse && pendingIRIsDesignChange && convolution.isFading())
        return false;

    if (! offline && (pendingIRIsEmpty || takesResponse))
    {
        retiredIRPath.swapWith (loadedIRPath);
        loadedIRPath.swapWith (pendingIRPath);   // the loader leaves the path empty for "no response"
        irLoaded = takesResponse;
    }

    const auto fadeSeconds = pendingIRIsDesignChange ? designChangeFadeSeconds : cabinetChangeFadeSeconds;
    retiredIR = takesResponse ? convolution.fadeTo (std::move (pendingIR), fadeSeconds) : std::move (pendingIR);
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

    if (auto designed = makeDesignedResponse (cabIndex, processingRate.load(), maximumChannels))
    {
        leaveInMailbox (std::move (designed), getDesignedResponsePath (cabIndex), false, cabIndex);
        return;
    }

    if (files.isEmpty())
    {
        leaveInMailbox (nullptr, {}, true, cabIndex);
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
                            file.getFullPathName(), false, cabIndex);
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

void CabinetResponseLoader::leaveInMailbox (std::unique_ptr<CabinetResponse> response, const juce::String& path, bool isEmpty,
                                            int cabIndex, bool isDesignChange)
{
    const juce::SpinLock::ScopedLockType lock (irHandoffLock);
    freeRetiredHandOverLocked();
    pendingIR = std::move (response);
    pendingIRPath = path;
    pendingIRIsEmpty = isEmpty;
    pendingIRCabIndex = cabIndex;
    pendingIRIsDesignChange = isDesignChange;
    irReady = true;
}

// On the design's render thread. A design whose cabinet does not play now is read by the loader
// when its cabinet is chosen again; one ended meanwhile is never left behind the files' response.
void CabinetResponseLoader::leaveDesignedResponse (int cabIndex, const DesignedCabinet::Response& taps)
{
    if (taps == nullptr || chosenCabIndex.load() != cabIndex)
        return;

    auto response = std::make_unique<CabinetResponse> (*taps, cabinetDesignSampleRate, processingRate.load(), maximumChannels);

    designedCabinet.whileInUseAs (cabIndex, [&]
    {
        leaveInMailbox (std::move (response), getDesignedResponsePath (cabIndex), false, cabIndex, true);
    });
}

void CabinetResponseLoader::freeRetiredHandOverLocked()
{
    retiredIR.reset();
    retiredIRPath.clear();
}
