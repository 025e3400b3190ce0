#include "AudioThreadProbes.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>

namespace
{
// Plain thread_local integers: reading them never allocates, so operator new may use them.
thread_local bool probing = false;
thread_local long allocationCount = 0;
thread_local long fileAccessCount = 0;

void* allocate (std::size_t size)
{
    if (probing)
        ++allocationCount;

    if (auto* memory = std::malloc (size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (probing)
        ++allocationCount;

    const auto align = (std::size_t) alignment;

    if (auto* memory = std::aligned_alloc (align, (size + align - 1) / align * align))
        return memory;

    throw std::bad_alloc();
}

void countFileAccess() noexcept
{
    if (probing)
        ++fileAccessCount;
}

template <typename Function>
Function nextDefinition (const char* name) noexcept
{
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}
}

AudioThreadProbe::AudioThreadProbe() noexcept
    : allocationsAtStart (allocationCount), fileAccessesAtStart (fileAccessCount)
{
    probing = true;
}

AudioThreadProbe::~AudioThreadProbe()
{
    probing = false;
}

long AudioThreadProbe::allocations() const noexcept  { return allocationCount - allocationsAtStart; }
long AudioThreadProbe::fileAccesses() const noexcept { return fileAccessCount - fileAccessesAtStart; }

//==============================================================================
void* operator new (std::size_t size)                                            { return allocate (size); }
void* operator new[] (std::size_t size)                                          { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept            { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept          { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t alignment)                { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment)              { return allocateAligned (size, alignment); }
void operator delete (void* memory) noexcept                                     { std::free (memory); }
void operator delete[] (void* memory) noexcept                                   { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept                        { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept                      { std::free (memory); }
void operator delete (void* memory, std::align_val_t) noexcept                   { std::free (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept                 { std::free (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept      { std::free (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept    { std::free (memory); }

//==============================================================================
// Every way this program's code can open or look up a file ends in one of these; each one
// counts, then hands over to the C library's own definition.
extern "C"
{
// The mode argument only exists when a file may be created.
#define PELLMORA_READ_OPEN_MODE(flags, mode)                                   \
    va_list args;                                                             \
    va_start (args, flags);                                                   \
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg (args, mode_t) : 0; \
    va_end (args)

int open (const char* path, int flags, ...)
{
    countFileAccess();
    PELLMORA_READ_OPEN_MODE (flags, mode);
    static const auto next = nextDefinition<int (*) (const char*, int, ...)> ("open");
    return next (path, flags, mode);
}

int open64 (const char* path, int flags, ...)
{
    countFileAccess();
    PELLMORA_READ_OPEN_MODE (flags, mode);
    static const auto next = nextDefinition<int (*) (const char*, int, ...)> ("open64");
    return next (path, flags, mode);
}

int openat (int folder, const char* path, int flags, ...)
{
    countFileAccess();
    PELLMORA_READ_OPEN_MODE (flags, mode);
    static const auto next = nextDefinition<int (*) (int, const char*, int, ...)> ("openat");
    return next (folder, path, flags, mode);
}

FILE* fopen (const char* path, const char* mode)
{
    countFileAccess();
    static const auto next = nextDefinition<FILE* (*) (const char*, const char*)> ("fopen");
    return next (path, mode);
}

FILE* fopen64 (const char* path, const char* mode)
{
    countFileAccess();
    static const auto next = nextDefinition<FILE* (*) (const char*, const char*)> ("fopen64");
    return next (path, mode);
}

int stat (const char* path, struct stat* result)
{
    countFileAccess();
    static const auto next = nextDefinition<int (*) (const char*, struct stat*)> ("stat");
    return next (path, result);
}

int stat64 (const char* path, struct stat64* result)
{
    countFileAccess();
    static const auto next = nextDefinition<int (*) (const char*, struct stat64*)> ("stat64");
    return next (path, result);
}
}
