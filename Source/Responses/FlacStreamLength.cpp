/*
 * Runs libFLAC's stream decoder over a file held in memory and adds up the block sizes of the
 * frames it delivers, without looking at their samples. The callbacks share one DecodedStream
 * through the client data pointer: one feeds bytes, one counts, one ends the counting at the first
 * error. Built without JUCE_USE_FLAC, the answer is always empty.
 */
#include "FlacStreamLength.h"

#include <juce_audio_formats/juce_audio_formats.h>

#if JUCE_USE_FLAC
 #include <FLAC/stream_decoder.h>

namespace
{
struct DecodedStream
{
    const juce::MemoryBlock& file;
    size_t position = 0;
    juce::int64 frames = 0;
    bool failed = false;
};

FLAC__StreamDecoderReadStatus readFromMemory (const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* data)
{
    auto& stream = *static_cast<DecodedStream*> (data);
    // position never passes the file's size, so the unsigned subtraction cannot wrap. For a
    // 10000-byte file asked for 8192 bytes each time, the calls give 8192, 1808, then 0, which
    // ends the stream.
    const auto count = std::min (*bytes, stream.file.getSize() - stream.position);

    if (count == 0)
    {
        *bytes = 0;
        return FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM;
    }

    std::memcpy (buffer, static_cast<const char*> (stream.file.getData()) + stream.position, count);
    stream.position += count;
    *bytes = count;
    return FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderWriteStatus countFrames (const FLAC__StreamDecoder*, const FLAC__Frame* frame, const FLAC__int32* const[], void* data)
{
    auto& stream = *static_cast<DecodedStream*> (data);

    // After a frame that could not be decoded, the decoder finds its way to the next one, but
    // what the reader plays has a hole from there on.
    if (! stream.failed)
        stream.frames += frame->header.blocksize;

    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void noteError (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* data)
{
    static_cast<DecodedStream*> (data)->failed = true;
}
} // namespace

std::optional<juce::int64> countDecodableFlacFrames (const juce::MemoryBlock& file)
{
    auto* decoder = FLAC__stream_decoder_new();

    if (decoder == nullptr)
        return std::nullopt;

    DecodedStream stream { file };
    // The four null callbacks after the read one are seek, tell, length and end-of-file, which
    // libFLAC leaves optional for a stream read only forwards.
    const auto started = FLAC__stream_decoder_init_stream (decoder, readFromMemory, nullptr, nullptr, nullptr, nullptr,
                                                           countFrames, nullptr, noteError, &stream)
                         == FLAC__STREAM_DECODER_INIT_STATUS_OK;

    if (started)
        FLAC__stream_decoder_process_until_end_of_stream (decoder);

    // Needed after a failed init too, since the decoder was already allocated.
    FLAC__stream_decoder_delete (decoder);
    // Empty means the decoder never started; 0 means it ran but no frame counted.
    return started ? std::optional<juce::int64> (stream.frames) : std::nullopt;
}

#else

std::optional<juce::int64> countDecodableFlacFrames (const juce::MemoryBlock&)
{
    return std::nullopt;
}

#endif
