/*
 * Draws the bar by returning to the start of the same stderr line and overwriting it, which works
 * because every drawing has the same width.
 */
#include "ProgressBar.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
constexpr int barWidth = 40;
constexpr double shortestInputWithBarSeconds = 5.0;
}

ProgressBar::ProgressBar (bool quiet) noexcept
    : isEnabled (! quiet && isatty (STDERR_FILENO) != 0)
{
}

ProgressBar::~ProgressBar()
{
    // shownPercent stays at -1 until a bar has been drawn, so a hidden bar adds no empty line.
    if (shownPercent >= 0)
        std::fputc ('\n', stderr);
}

void ProgressBar::show (double secondsDone, double secondsTotal)
{
    // The length test also keeps a total of zero away from the division below.
    if (! isEnabled || secondsTotal <= shortestInputWithBarSeconds)
        return;

    const auto percent = std::clamp ((int) (secondsDone * 100.0 / secondsTotal), 0, 100);

    if (percent == shownPercent)
        return;

    shownPercent = percent;
    // Integer division rounds down: 42 percent gives 42 * 40 / 100 = 16 marks and leaves 24 dots.
    const auto filled = percent * barWidth / 100;
    const auto bar = std::string ((size_t) filled, '#') + std::string ((size_t) (barWidth - filled), '.');
    std::fprintf (stderr, "\rrendering [%s] %3d%%", bar.c_str(), percent);
    std::fflush (stderr);
}

