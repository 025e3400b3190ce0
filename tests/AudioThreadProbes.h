#pragma once

/** Counts what the calling thread does to the heap and the file system while a probe is alive:
    every allocation and every release, at the C library's level (malloc, calloc, realloc,
    free, posix_memalign, aligned_alloc, memalign, valloc, pvalloc; operator new and delete go
    through them), and every file it opens or looks up. Other threads are never counted.

    Only this test program interposes the C library's allocator and file calls, so it is a
    program of its own. Under AddressSanitizer or ThreadSanitizer the sanitizer owns malloc;
    the probe then counts through the sanitizer's allocation hooks instead, which see the
    same calls. */
class AudioThreadProbe final
{
public:
    AudioThreadProbe() noexcept;
    ~AudioThreadProbe();

    long allocations() const noexcept;
    long releases() const noexcept;
    long fileAccesses() const noexcept;

private:
    long allocationsAtStart, releasesAtStart, fileAccessesAtStart;
};
