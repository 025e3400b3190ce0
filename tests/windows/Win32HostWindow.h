#pragma once

#ifndef NOMINMAX
 #define NOMINMAX
#endif
#include <windows.h>

#include <filesystem>
#include <utility>
#include <vector>

/** A top-level window of the host's, in which a plug-in's editor is embedded as a child window:
    the way a Windows DAW shows a plug-in. */
class Win32HostWindow final
{
public:
    /** Throws std::runtime_error when Windows gives no window. */
    Win32HostWindow();
    ~Win32HostWindow();

    Win32HostWindow (const Win32HostWindow&) = delete;
    Win32HostWindow& operator= (const Win32HostWindow&) = delete;

    HWND getHandle() const noexcept     { return window; }

    /** The sizes of the windows the plug-in placed directly inside ours. */
    std::vector<std::pair<int, int>> getChildSizes() const;

    /** The plug-in's window inside ours, or nullptr. */
    HWND getFirstChild() const;

    /** Makes the inside of the window (below its title bar) this size, as a host does for the
        plug-in it shows. */
    void setInsideSize (int width, int height);

    /** Has the window and the plug-in's window in it drawn afresh, all of them, before this returns. */
    void drawAfresh() const;

    /** Draws the window afresh (drawAfresh) and writes the picture, title bar included, as a 24-bit
        BMP file. */
    void savePicture (const std::filesystem::path& file) const;

    /** Runs every window's messages, the plug-in's among them, from this thread's queue, as a
        Windows host's main thread does, for about this long. */
    static void runMessagesFor (int milliseconds);

private:
    HWND window = nullptr;
};
