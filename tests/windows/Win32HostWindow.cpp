/*
 * Gives the editor tests a real top-level window to embed a view in, and lets them measure,
 * resize, repaint, photograph and run it. The constructor registers a window class and creates the
 * window, whose handle the other methods work on until the destructor destroys it. Child windows
 * are looked up afresh on each call, so the results follow what is attached at that moment.
 * Painting and input advance while runMessagesFor empties the calling thread's queue, so callers
 * run it after a change before they measure.
 */
#include "Win32HostWindow.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace
{
constexpr const wchar_t* className = L"PellmoraTestHostWindow";
// Used both to create the window and to work out its frame in setInsideSize, so the two agree.
// WS_CLIPCHILDREN keeps the host's background from being painted over the editor.
constexpr DWORD windowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE;

template <typename Header>
void writeStruct (std::ofstream& out, const Header& header)
{
    out.write (reinterpret_cast<const char*> (&header), sizeof (header));
}
}

//==============================================================================
Win32HostWindow::Win32HostWindow()
{
    // A static initialiser runs once per process: registering the same class name twice would
    // fail, and each test window needs the class.
    static const auto registered = []
    {
        WNDCLASSEXW description {};
        description.cbSize = sizeof (description);
        description.lpfnWndProc = DefWindowProcW;
        description.hbrBackground = (HBRUSH) GetStockObject (DKGRAY_BRUSH);
        description.hInstance = GetModuleHandleW (nullptr);
        description.lpszClassName = className;
        return RegisterClassExW (&description) != 0;
    }();

    if (! registered)
        throw std::runtime_error ("no window class for the host");

    window = CreateWindowExW (0, className, L"Host", windowStyle, 0, 0, 1300, 2000,
                              nullptr, nullptr, GetModuleHandleW (nullptr), nullptr);

    if (window == nullptr)
        throw std::runtime_error ("no host window");
}

Win32HostWindow::~Win32HostWindow()
{
    DestroyWindow (window);
}

std::vector<std::pair<int, int>> Win32HostWindow::getChildSizes() const
{
    std::vector<std::pair<int, int>> sizes;

    // Walks direct children in Z order; windows nested inside the editor's own window are not
    // counted.
    for (auto child = GetWindow (window, GW_CHILD); child != nullptr; child = GetWindow (child, GW_HWNDNEXT))
    {
        RECT bounds {};
        GetWindowRect (child, &bounds);
        sizes.emplace_back (bounds.right - bounds.left, bounds.bottom - bounds.top);
    }

    return sizes;
}

HWND Win32HostWindow::getFirstChild() const
{
    return GetWindow (window, GW_CHILD);
}

void Win32HostWindow::setInsideSize (int width, int height)
{
    // The rectangle grows outwards from the wanted inside, so left and top turn negative. With
    // 8-pixel borders and a 31-pixel top, 900x900 becomes -8, -31, 908, 908, an outer size of
    // 916x939.
    RECT bounds { 0, 0, width, height };
    AdjustWindowRectEx (&bounds, windowStyle, FALSE, 0);
    SetWindowPos (window, nullptr, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top,
                  SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32HostWindow::drawAfresh() const
{
    // Wine 8's DXGI has no vertical blank to wait for (WaitForVBlank is a stub), and JUCE 7.0.5 hands
    // its own repaints to Windows on that blank only: under Wine a JUCE window draws what Windows
    // asks it to draw and nothing more. Asking for all of it, as Windows does when a window is
    // uncovered, makes the window show what it holds now.
    RedrawWindow (window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Win32HostWindow::savePicture (const std::filesystem::path& file) const
{
    drawAfresh();

    RECT bounds {};
    GetWindowRect (window, &bounds);
    const auto width = (int) (bounds.right - bounds.left);
    const auto height = (int) (bounds.bottom - bounds.top);

    const auto screen = GetWindowDC (window);
    const auto memory = CreateCompatibleDC (screen);
    const auto bitmap = CreateCompatibleBitmap (screen, width, height);
    const auto previous = SelectObject (memory, bitmap);
    BitBlt (memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a device context, so it is taken out
    // first.
    SelectObject (memory, previous);

    // BMP rows run bottom to top, each padded to four bytes.
    BITMAPINFOHEADER info {};
    info.biSize = sizeof (info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;

    // Rounds up to a multiple of four: 1301 pixels take 3903 bytes, and 3906 & ~3 gives 3904.
    const auto rowBytes = (std::size_t) ((width * 3 + 3) & ~3);
    std::vector<char> pixels (rowBytes * (std::size_t) height);
    auto bitmapInfo = reinterpret_cast<BITMAPINFO*> (&info);
    GetDIBits (memory, bitmap, 0, (UINT) height, pixels.data(), bitmapInfo, DIB_RGB_COLORS);

    DeleteObject (bitmap);
    DeleteDC (memory);
    ReleaseDC (window, screen);

    BITMAPFILEHEADER header {};
    header.bfType = 0x4d42;   // "BM"
    // The pixels start at byte 54, 14 for this header plus 40 for the next, as 24-bit pictures
    // need no colour table.
    header.bfOffBits = (DWORD) (sizeof (header) + sizeof (info));
    header.bfSize = (DWORD) (header.bfOffBits + pixels.size());

    std::ofstream out (file, std::ios::binary);
    writeStruct (out, header);
    writeStruct (out, info);
    out.write (pixels.data(), (std::streamsize) pixels.size());

    if (! out)
        throw std::runtime_error ("cannot write " + file.string());
}

void Win32HostWindow::runMessagesFor (int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

    // The clock is checked after a pass, so even 0 milliseconds empties the queue once.
    do
    {
        MSG message {};

        while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageW (&message);
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    while (std::chrono::steady_clock::now() < end);
}
