#pragma once

/** A one-line progress bar on stderr, redrawn only when the shown percentage changes, so a
    long render costs a hundred writes at most. It stays hidden when asked to be quiet, when
    stderr is not a terminal (a log file would fill with redraws), and for short inputs, which
    finish before a bar could help. */
class ProgressBar final
{
public:
    explicit ProgressBar (bool quiet) noexcept;
    ~ProgressBar();

    void show (double secondsDone, double secondsTotal);

private:
    bool isEnabled;
    int shownPercent = -1;
};
