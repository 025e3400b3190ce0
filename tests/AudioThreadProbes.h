#pragma once

/** Counts heap allocations and file openings made by the calling thread while a probe is
    alive. Only this test program replaces operator new and interposes the C library's
    open calls, so it is a program of its own. */
class AudioThreadProbe final
{
public:
    AudioThreadProbe() noexcept;
    ~AudioThreadProbe();

    long allocations() const noexcept;
    long fileAccesses() const noexcept;

private:
    long allocationsAtStart, fileAccessesAtStart;
};
