/*
 * Implements a byte stream over a vector with a single position that read, write and seek share.
 * The position may lie beyond the last byte: a read there yields nothing, and a write first fills
 * the gap with zeros.
 */
#include "MemoryStream.h"

#include <algorithm>
#include <cstring>

Steinberg::tresult PLUGIN_API MemoryStream::queryInterface (const Steinberg::TUID interfaceId, void** object)
{
    // Both base interfaces derive from FUnknown, so the cast has to name one. Always taking
    // IBStream gives the object one identity pointer.
    QUERY_INTERFACE (interfaceId, object, Steinberg::FUnknown::iid, Steinberg::IBStream)
    QUERY_INTERFACE (interfaceId, object, Steinberg::IBStream::iid, Steinberg::IBStream)
    QUERY_INTERFACE (interfaceId, object, Steinberg::ISizeableStream::iid, Steinberg::ISizeableStream)
    *object = nullptr;
    return Steinberg::kNoInterface;
}

MemoryStream::MemoryStream (std::vector<std::uint8_t> initialBytes)
    : bytes (std::move (initialBytes))
{
}

Steinberg::tresult PLUGIN_API MemoryStream::read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead)
{
    // Held at 0 when the position is past the end. With 10 bytes and position 8, a request for 4
    // copies 2, reports 2 and still returns kResultOk.
    const auto available = std::max<Steinberg::int64> (0, (Steinberg::int64) bytes.size() - position);
    const auto count = (Steinberg::int32) std::clamp<Steinberg::int64> (numBytes, 0, available);

    if (count > 0)
        std::memcpy (buffer, bytes.data() + position, (size_t) count);

    position += count;

    if (numBytesRead != nullptr)
        *numBytesRead = count;

    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API MemoryStream::write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten)
{
    // A negative count would turn into a huge size_t below.
    if (numBytes < 0)
        return Steinberg::kInvalidArgument;

    const auto end = (size_t) position + (size_t) numBytes;

    // Bytes within the current size are overwritten; with 10 bytes, writing 4 at position 8 grows
    // the vector to 12.
    if (end > bytes.size())
        bytes.resize (end);

    std::memcpy (bytes.data() + position, buffer, (size_t) numBytes);
    position = (Steinberg::int64) end;

    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;

    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API MemoryStream::seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result)
{
    const auto origin = mode == kIBSeekCur ? position
                      : mode == kIBSeekEnd ? (Steinberg::int64) bytes.size()
                                           : 0;

    // A refused seek leaves the position as it was. From the end of 10 bytes, -4 leads to 6.
    if (origin + pos < 0)
        return Steinberg::kInvalidArgument;

    position = origin + pos;

    if (result != nullptr)
        *result = position;

    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API MemoryStream::tell (Steinberg::int64* pos)
{
    if (pos == nullptr)
        return Steinberg::kInvalidArgument;

    *pos = position;
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API MemoryStream::getStreamSize (Steinberg::int64& size)
{
    size = (Steinberg::int64) bytes.size();
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API MemoryStream::setStreamSize (Steinberg::int64 size)
{
    if (size < 0)
        return Steinberg::kInvalidArgument;

    // The position stays put, even when the stream shrinks to less than it.
    bytes.resize ((size_t) size);
    return Steinberg::kResultOk;
}
