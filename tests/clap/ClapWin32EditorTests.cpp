/*
 * Drives the plug-in's gui extension from a real Win32 window and compares what the extension
 * reports with what the window system shows. One test only queries which kinds of window are
 * accepted; the other takes a single editor through create, setParent, show, resizing, hide and
 * destroy. Child windows are measured only after pumpEvents has given the plug-in's messages time
 * to run. Meanwhile ClapTestHost records resize requests and calls from the wrong thread, which
 * the second test checks.
 */
#include "ClapTestHost.h"

#include <gtest/gtest.h>

#ifndef NOMINMAX
 #define NOMINMAX
#endif
#include <windows.h>

// The editor embedded the way a Windows host embeds it: a window of the host's as parent (a HWND),
// the plug-in's messages run from the host thread's message queue, sizes agreed through the gui
// extension.
namespace
{
/** A top-level window of the host's. */
class HostWindow final
{
public:
    HostWindow()
    {
        // A window class name can be registered only once per process, so the static initialiser
        // does it for the first HostWindow and later ones reuse the result.
        static const auto registered = []
        {
            WNDCLASSEXW description {};
            description.cbSize = sizeof (description);
            description.lpfnWndProc = DefWindowProcW;
            description.hInstance = GetModuleHandleW (nullptr);
            description.lpszClassName = className;
            return RegisterClassExW (&description) != 0;
        }();

        if (! registered)
            throw std::runtime_error ("no window class for the host");

        // WS_CLIPCHILDREN keeps the parent's own painting off the embedded editor, and WS_VISIBLE
        // is needed because a child shows only inside a visible parent.
        window = CreateWindowExW (0, className, L"Host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
                                  0, 0, 1300, 2000, nullptr, nullptr, GetModuleHandleW (nullptr), nullptr);

        if (window == nullptr)
            throw std::runtime_error ("no host window");
    }

    // Destroying the parent also destroys any child still inside it, and must happen on the thread
    // that created the window.
    ~HostWindow()   { DestroyWindow (window); }

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    /** The sizes of the windows the plug-in placed directly inside ours. */
    std::vector<std::pair<int, int>> getChildSizes() const
    {
        std::vector<std::pair<int, int>> sizes;

        for (auto child = GetWindow (window, GW_CHILD); child != nullptr; child = GetWindow (child, GW_HWNDNEXT))
        {
            RECT bounds {};
            GetWindowRect (child, &bounds);
            // RECT's right and bottom edges are exclusive, so plain differences give width and
            // height, wherever the window lies on the screen.
            sizes.emplace_back (bounds.right - bounds.left, bounds.bottom - bounds.top);
        }

        return sizes;
    }

    // Hands out the bare handle without ownership, so the HostWindow must outlive any use of the
    // result.
    ClapAbi::Window asClapWindow() const
    {
        ClapAbi::Window clapWindow {};
        clapWindow.api = ClapAbi::windowApiWin32;
        clapWindow.win32 = window;
        return clapWindow;
    }

    static constexpr const wchar_t* className = L"PellmoraTestHostWindow";
    HWND window = nullptr;
};
}

TEST (ClapWin32Editor, OffersEmbeddedWin32WindowsOnly)
{
    const ClapModule module;
    const ClapTestHost host (module);
    const auto& gui = host.getExtension<ClapAbi::PluginGui> (ClapAbi::guiExtensionId);
    const auto& plugin = host.getPlugin();

    // Both start at the opposite of the expected answer, so a call that returns true without
    // writing them still fails the test.
    const char* api = nullptr;
    bool isFloating = true;
    ASSERT_TRUE (gui.getPreferredApi (&plugin, &api, &isFloating));
    EXPECT_STREQ (api, "win32");
    EXPECT_FALSE (isFloating);

    EXPECT_TRUE (gui.isApiSupported (&plugin, "win32", false));
    EXPECT_FALSE (gui.isApiSupported (&plugin, "x11", false));
    EXPECT_FALSE (gui.isApiSupported (&plugin, "win32", true));
    EXPECT_FALSE (gui.create (&plugin, "x11", false));
}

TEST (ClapWin32Editor, OpensInTheHostsWindowIsResizedWithItsShapeAndCloses)
{
    const ClapModule module;
    ClapTestHost host (module);
    const auto& gui = host.getExtension<ClapAbi::PluginGui> (ClapAbi::guiExtensionId);
    const auto& plugin = host.getPlugin();
    // Declared after the host and so destroyed before it, also when a failed assertion leaves the
    // test early.
    const HostWindow window;

    const auto parent = window.asClapWindow();
    ASSERT_TRUE (gui.create (&plugin, ClapAbi::windowApiWin32, false));
    ASSERT_TRUE (gui.setParent (&plugin, &parent));
    ASSERT_TRUE (gui.show (&plugin));
    host.pumpEvents (300);

    std::uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui.getSize (&plugin, &width, &height));
    // Comparing whole lists also proves that the plug-in placed exactly one window in the parent.
    EXPECT_EQ (window.getChildSizes(), (std::vector<std::pair<int, int>> { { (int) width, (int) height } }));

    ASSERT_TRUE (gui.canResize (&plugin));
    ClapAbi::GuiResizeHints hints {};
    ASSERT_TRUE (gui.getResizeHints (&plugin, &hints));
    EXPECT_TRUE (hints.canResizeHorizontally && hints.canResizeVertically && hints.preserveAspectRatio);

    // A shape of the host's own becomes the faceplate's shape, and the window follows.
    width = 900;
    height = 900;
    ASSERT_TRUE (gui.adjustSize (&plugin, &width, &height));
    // The square request has ratio 1 and must come back near 0.666, for example 599 by 900. The
    // tolerance leaves room for whole pixels: one pixel of width at that height shifts the ratio
    // by about 0.0011.
    EXPECT_NEAR ((double) width / height, 1023.0 / 1537.0, 2.0e-3);
    ASSERT_TRUE (gui.setSize (&plugin, width, height));
    host.pumpEvents (300);

    std::uint32_t newWidth = 0, newHeight = 0;
    ASSERT_TRUE (gui.getSize (&plugin, &newWidth, &newHeight));
    EXPECT_EQ (std::make_pair (newWidth, newHeight), std::make_pair (width, height));
    EXPECT_EQ (window.getChildSizes(), (std::vector<std::pair<int, int>> { { (int) width, (int) height } }));
    EXPECT_TRUE (host.resizeRequests.empty()) << "a size the host set is not asked of it again";

    ASSERT_TRUE (gui.hide (&plugin));
    gui.destroy (&plugin);
    host.pumpEvents (100);
    // The host window still exists here, so an empty list means the plug-in removed its own child.
    EXPECT_TRUE (window.getChildSizes().empty());
    EXPECT_FALSE (host.wrongThreadCall);
}
