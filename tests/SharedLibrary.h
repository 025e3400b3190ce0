#pragma once

#include <filesystem>
#include <string>

#ifdef _WIN32
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

/** A plug-in binary loaded the way the platform's hosts load one: dlopen on Linux, LoadLibraryW on
    Windows. The test hosts use nothing else of the platform's loader. */
namespace SharedLibrary
{
/** The handle of the loaded binary, or nullptr with the loader's reason in error. */
inline void* open (const std::filesystem::path& file, std::string& error)
{
   #ifdef _WIN32
    auto* handle = reinterpret_cast<void*> (LoadLibraryW (file.c_str()));

    if (handle == nullptr)
        error = "Windows error " + std::to_string (GetLastError());
   #else
    auto* handle = dlopen (file.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (handle == nullptr)
        error = dlerror();
   #endif

    return handle;
}

inline void* find (void* handle, const char* name)
{
   #ifdef _WIN32
    return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (handle), name));
   #else
    return dlsym (handle, name);
   #endif
}

inline void close (void* handle)
{
   #ifdef _WIN32
    FreeLibrary (static_cast<HMODULE> (handle));
   #else
    dlclose (handle);
   #endif
}
}
