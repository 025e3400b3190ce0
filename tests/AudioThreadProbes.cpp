/*
 * Counts heap and file calls by putting its own definitions of the C library's functions in front
 * of the real ones. Each wrapper adds to a per-thread counter if that thread is probing, then
 * passes the call on. A probe notes the counters when it is built, switches counting on for its
 * lifetime and reports the differences. The C++ operators are routed through malloc, aligned_alloc
 * and free, so they reach the same counters; in a sanitizer build the sanitizer's hooks feed those
 * counters instead of the malloc wrappers.
 */
#include "AudioThreadProbes.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <new>
#include <sys/stat.h>

#if defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer)
  #define PELLMORA_SANITIZER_OWNS_MALLOC 1
 #endif
#endif

#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define PELLMORA_SANITIZER_OWNS_MALLOC 1
#endif

#if PELLMORA_SANITIZER_OWNS_MALLOC
 #include <sanitizer/allocator_interface.h>
#endif

namespace
{
// Plain thread_local integers: reading them never allocates, so the allocator may use them.
thread_local bool probing = false;
// The counters are never reset. A probe subtracts the values it saw at its start, so what earlier
// probes counted on the thread does not show in its results.
thread_local long allocationCount = 0;
thread_local long releaseCount = 0;
thread_local long fileAccessCount = 0;

void countAllocation() noexcept
{
    if (probing)
        ++allocationCount;
}

// Releasing a null pointer does nothing, so it is not counted. The pointer is only compared, never
// read through.
void countRelease (const volatile void* memory) noexcept
{
    if (probing && memory != nullptr)
        ++releaseCount;
}

void countFileAccess() noexcept
{
    if (probing)
        ++fileAccessCount;
}

// RTLD_NEXT searches the libraries after this program, so the result is the C library's function.
// Calling the plain name from inside a wrapper would call the wrapper again without end.
template <typename Function>
Function nextDefinition (const char* name) noexcept
{
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}

#if PELLMORA_SANITIZER_OWNS_MALLOC
// The sanitizer's allocator calls these for every allocation and release it serves, on the
// thread that asked, whichever C or C++ function that was.
struct CountThroughSanitizerHooks
{
    // The static object below runs this before main, so the hooks are in place before a test can
    // create a probe. The lambdas capture nothing, which lets them convert to the plain function
    // pointers the sanitizer expects.
    CountThroughSanitizerHooks()
    {
        __sanitizer_install_malloc_and_free_hooks ([] (const volatile void*, size_t) { countAllocation(); },
                                                   [] (const volatile void* memory) { countRelease (memory); });
    }
} countThroughSanitizerHooks;
#endif

void* allocate (std::size_t size)
{
    // malloc may return null for zero bytes, which would look like a failure here, while operator
    // new must return a real pointer. Zero is therefore asked for as one byte.
    if (auto* memory = std::malloc (size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    const auto align = (std::size_t) alignment;

    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 100 bytes at alignment 64 gives 163 / 64 = 2, times 64 = 128.
    if (auto* memory = std::aligned_alloc (align, (size + align - 1) / align * align))
        return memory;

    throw std::bad_alloc();
}
}

AudioThreadProbe::AudioThreadProbe() noexcept
    : allocationsAtStart (allocationCount), releasesAtStart (releaseCount), fileAccessesAtStart (fileAccessCount)
{
    // Counting starts only after the three starting values have been taken.
    probing = true;
}

AudioThreadProbe::~AudioThreadProbe()
{
    probing = false;
}

// These can be read while the probe is still counting. They must be called on the thread that
// built the probe, since another thread would read its own counters.
long AudioThreadProbe::allocations() const noexcept  { return allocationCount - allocationsAtStart; }
long AudioThreadProbe::releases() const noexcept     { return releaseCount - releasesAtStart; }
long AudioThreadProbe::fileAccesses() const noexcept { return fileAccessCount - fileAccessesAtStart; }

//==============================================================================
// operator new and delete are replaced so that every C++ allocation is a C library one, which
// the probe counts below.
void* operator new (std::size_t size)                                            { return allocate (size); }
void* operator new[] (std::size_t size)                                          { return allocate (size); }
// The nothrow forms report failure as null, so the bad_alloc thrown by the helper has to be caught
// here.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept            { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept          { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t alignment)                { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment)              { return allocateAligned (size, alignment); }
// Memory from malloc and from aligned_alloc is both released with free, so every form of delete
// can ignore the size and alignment it is given.
void operator delete (void* memory) noexcept                                     { std::free (memory); }
void operator delete[] (void* memory) noexcept                                   { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept                        { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept                      { std::free (memory); }
void operator delete (void* memory, std::align_val_t) noexcept                   { std::free (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept                 { std::free (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept      { std::free (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept    { std::free (memory); }

//==============================================================================
#if ! PELLMORA_SANITIZER_OWNS_MALLOC
// The C library's allocator, interposed for the whole process: FFTW and other C code allocate
// through these, not through operator new. Each one counts, then hands over to glibc's own
// allocator under its internal name (dlsym would itself allocate).
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void __libc_free (void*);
void* __libc_memalign (size_t, size_t);
void* __libc_valloc (size_t);
void* __libc_pvalloc (size_t);

void* malloc (size_t size) noexcept
{
    countAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size) noexcept
{
    countAllocation();
    return __libc_calloc (count, size);
}

// A resize counts as one allocation and one release, even if the block stays where it is. With a
// null pointer it acts as malloc, and only the allocation is counted.
void* realloc (void* memory, size_t size) noexcept
{
    countAllocation();
    countRelease (memory);
    return __libc_realloc (memory, size);
}

void free (void* memory) noexcept
{
    countRelease (memory);
    __libc_free (memory);
}

void* memalign (size_t alignment, size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size) noexcept
{
    countAllocation();

    // The alignment must be a multiple of the pointer size and a power of two. With 8-byte
    // pointers, 24 passes the first test but 24 & 23 is 16, so it is refused; 32 & 31 is 0, so 32
    // is accepted. Errors are returned as codes and leave the caller's pointer untouched.
    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;

    auto* memory = __libc_memalign (alignment, size);

    if (memory == nullptr)
        return ENOMEM;

    *result = memory;
    return 0;
}

void* valloc (size_t size) noexcept
{
    countAllocation();
    return __libc_valloc (size);
}

void* pvalloc (size_t size) noexcept
{
    countAllocation();
    return __libc_pvalloc (size);
}
}
#endif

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
    // Counted before the call is passed on, so an attempt to open a file that does not exist
    // counts too.
    countFileAccess();
    PELLMORA_READ_OPEN_MODE (flags, mode);
    // The static is set on the first call and reused afterwards, so dlsym runs once per wrapper.
    static const auto next = nextDefinition<int (*) (const char*, int, ...)> ("open");
    return next (path, flags, mode);
}

int open64 (const char* path, int flags, ...)
{
    // The 64-bit names are separate symbols in the C library, so code built with large-file
    // support would slip past a wrapper for the plain name alone.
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
    // Asking about a file touches the file system even though nothing is opened, so it adds to the
    // same counter as an open.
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
