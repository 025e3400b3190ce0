#pragma once

#include <cstdio>
#include <cstdlib>

/** Stops the run with a report that libFuzzer records as a crash, together with the input. */
inline void requireThat (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}
