#pragma once

#if defined (__SSE2__) || defined (_M_X64)
 #include <emmintrin.h>
 #define PELLMORA_FRAME_LANES_SSE 1
#endif

/** Four floats that the half-band filters process at once: the two channels of a frame, in the
    two paths of a polyphase filter, ordered { channel 0 path 0, channel 1 path 0, channel 0
    path 1, channel 1 path 1 }. In that order one vector holds two consecutive frames of
    interleaved stereo, so a frame buffer is read and written without shuffling.

    Frames hold numChannels floats, 1 (mono: the second channel's lanes are don't-care) or 2.
    SSE2, which every x86-64 processor has; other processors get the same operations in plain
    floats. */
namespace frameLanes
{
#if PELLMORA_FRAME_LANES_SSE
struct Lanes
{
    __m128 v;
};

inline Lanes splat (float value) noexcept                        { return { _mm_set1_ps (value) }; }
inline Lanes perPath (float path0, float path1) noexcept         { return { _mm_setr_ps (path0, path0, path1, path1) }; }
inline Lanes operator+ (Lanes a, Lanes b) noexcept               { return { _mm_add_ps (a.v, b.v) }; }
inline Lanes operator- (Lanes a, Lanes b) noexcept               { return { _mm_sub_ps (a.v, b.v) }; }
inline Lanes operator* (Lanes a, Lanes b) noexcept               { return { _mm_mul_ps (a.v, b.v) }; }

/** The second path's channels moved into the first path's lanes. */
inline Lanes secondPathOf (Lanes lanes) noexcept                 { return { _mm_movehl_ps (lanes.v, lanes.v) }; }

/** One frame, fed to both paths. */
template <int numChannels>
inline Lanes loadFrameToBothPaths (const float* frame) noexcept
{
    if constexpr (numChannels == 2)
        return { _mm_castpd_ps (_mm_load1_pd (reinterpret_cast<const double*> (frame))) };
    else
        return { _mm_set1_ps (frame[0]) };
}

/** Two consecutive frames, the first to path 0 and the second to path 1. */
template <int numChannels>
inline Lanes loadTwoFrames (const float* frames) noexcept
{
    if constexpr (numChannels == 2)
        return { _mm_loadu_ps (frames) };
    else
        return { _mm_setr_ps (frames[0], frames[0], frames[1], frames[1]) };
}

/** Path 0 as the first frame and path 1 as the second. */
template <int numChannels>
inline void storeTwoFrames (float* frames, Lanes lanes) noexcept
{
    if constexpr (numChannels == 2)
    {
        _mm_storeu_ps (frames, lanes.v);
    }
    else
    {
        _mm_store_ss (frames, lanes.v);
        _mm_store_ss (frames + 1, secondPathOf (lanes).v);
    }
}

/** Path 0's lanes as one frame. */
template <int numChannels>
inline void storeFrame (float* frame, Lanes lanes) noexcept
{
    if constexpr (numChannels == 2)
        _mm_storel_pi (reinterpret_cast<__m64*> (frame), lanes.v);
    else
        _mm_store_ss (frame, lanes.v);
}

#else
struct Lanes
{
    float lane[4];
};

inline Lanes splat (float value) noexcept                        { return { { value, value, value, value } }; }
inline Lanes perPath (float path0, float path1) noexcept         { return { { path0, path0, path1, path1 } }; }

template <typename Operation>
inline Lanes eachLane (Lanes a, Lanes b, Operation&& operation) noexcept
{
    return { { operation (a.lane[0], b.lane[0]), operation (a.lane[1], b.lane[1]),
               operation (a.lane[2], b.lane[2]), operation (a.lane[3], b.lane[3]) } };
}

inline Lanes operator+ (Lanes a, Lanes b) noexcept   { return eachLane (a, b, [] (float x, float y) { return x + y; }); }
inline Lanes operator- (Lanes a, Lanes b) noexcept   { return eachLane (a, b, [] (float x, float y) { return x - y; }); }
inline Lanes operator* (Lanes a, Lanes b) noexcept   { return eachLane (a, b, [] (float x, float y) { return x * y; }); }

inline Lanes secondPathOf (Lanes lanes) noexcept     { return { { lanes.lane[2], lanes.lane[3], lanes.lane[2], lanes.lane[3] } }; }

template <int numChannels>
inline Lanes loadFrameToBothPaths (const float* frame) noexcept
{
    const auto second = numChannels == 2 ? frame[1] : frame[0];
    return { { frame[0], second, frame[0], second } };
}

template <int numChannels>
inline Lanes loadTwoFrames (const float* frames) noexcept
{
    if constexpr (numChannels == 2)
        return { { frames[0], frames[1], frames[2], frames[3] } };
    else
        return { { frames[0], frames[0], frames[1], frames[1] } };
}

template <int numChannels>
inline void storeTwoFrames (float* frames, Lanes lanes) noexcept
{
    for (int channel = 0; channel < numChannels; ++channel)
    {
        frames[channel] = lanes.lane[channel];
        frames[numChannels + channel] = lanes.lane[2 + channel];
    }
}

template <int numChannels>
inline void storeFrame (float* frame, Lanes lanes) noexcept
{
    for (int channel = 0; channel < numChannels; ++channel)
        frame[channel] = lanes.lane[channel];
}
#endif
}
