#pragma once

#include "HostObject.h"

#include <pluginterfaces/base/ibstream.h>

#include <cstdint>
#include <vector>

/** A growable stream in memory, like the one a host keeps a plug-in's state in. It also tells its
    size, as hosts' streams do, so the plug-in can read a state in one go. */
class MemoryStream final : public HostObject<Steinberg::IBStream, Steinberg::ISizeableStream>
{
public:
    MemoryStream() = default;
    explicit MemoryStream (std::vector<std::uint8_t> initialBytes);

    const std::vector<std::uint8_t>& getBytes() const noexcept { return bytes; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override;
    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64 size) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** object) override;

private:
    std::vector<std::uint8_t> bytes;
    Steinberg::int64 position = 0;
};
