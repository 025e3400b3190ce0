/*
 * Checks the plug-in's gui extension on Windows through ClapTestHost: first which window kinds it
 * accepts, then the whole life of one editor in a host window. The second test follows the order
 * an embedding host uses, from create, setParent and show through resizing to hide and destroy. It
 * pumps events after the steps that change the window, and compares the size the plug-in reports
 * with the child windows really there.
 */
#include "ClapTestHost.h"
#include "Win32HostWindow.h"

#include <gtest/gtest.h>

// The editor embedded the way a Windows host embeds it: a window of the host's as parent (a HWND),
// the plug-in's messages run from the host thread's message queue, sizes agreed through the gui
// extension.
namespace
{
ClapAbi::Window asClapWindow (const Win32HostWindow& window)
{
    ClapAbi::Window clapWindow {};
    // The api string tells the plug-in which handle the struct carries, so it has to match the
    // member set next.
    clapWindow.api = ClapAbi::windowApiWin32;
    clapWindow.win32 = window.getHandle();
    return clapWindow;
}
}

TEST (ClapWin32Editor, OffersEmbeddedWin32WindowsOnly)
{
    const ClapModule module;
    const ClapTestHost host (module);
    const auto& gui = host.getExtension<ClapAbi::PluginGui> (ClapAbi::guiExtensionId);
    const auto& plugin = host.getPlugin();

    const char* api = nullptr;
    // Starts as the opposite of the expected answer, so a plug-in that leaves it unwritten fails
    // the test.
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
    const Win32HostWindow window;

    const auto parent = asClapWindow (window);
    ASSERT_TRUE (gui.create (&plugin, ClapAbi::windowApiWin32, false));
    ASSERT_TRUE (gui.setParent (&plugin, &parent));
    ASSERT_TRUE (gui.show (&plugin));
    host.pumpEvents (300);

    std::uint32_t width = 0, height = 0;
    ASSERT_TRUE (gui.getSize (&plugin, &width, &height));
    // Comparing the whole list also proves that there is exactly one child window.
    EXPECT_EQ (window.getChildSizes(), (std::vector<std::pair<int, int>> { { (int) width, (int) height } }));

    ASSERT_TRUE (gui.canResize (&plugin));
    ClapAbi::GuiResizeHints hints {};
    ASSERT_TRUE (gui.getResizeHints (&plugin, &hints));
    EXPECT_TRUE (hints.canResizeHorizontally && hints.canResizeVertically && hints.preserveAspectRatio);

    // A shape of the host's own becomes the faceplate's shape, and the window follows.
    width = 900;
    height = 900;
    ASSERT_TRUE (gui.adjustSize (&plugin, &width, &height));
    // The tolerance leaves room for whole pixels: at a height of 900, widths of 598 to 600 pass,
    // while 597 is off by about 0.00225 and fails.
    EXPECT_NEAR ((double) width / height, 1023.0 / 1537.0, 2.0e-3);
    ASSERT_TRUE (gui.setSize (&plugin, width, height));
    host.pumpEvents (300);

    std::uint32_t newWidth = 0, newHeight = 0;
    ASSERT_TRUE (gui.getSize (&plugin, &newWidth, &newHeight));
    EXPECT_EQ (std::make_pair (newWidth, newHeight), std::make_pair (width, height));
    EXPECT_EQ (window.getChildSizes(), (std::vector<std::pair<int, int>> { { (int) width, (int) height } }));
    // The list has been filling since the host was created, so this covers the opening of the
    // editor too.
    EXPECT_TRUE (host.resizeRequests.empty()) << "a size the host set is not asked of it again";

    ASSERT_TRUE (gui.hide (&plugin));
    gui.destroy (&plugin);
    host.pumpEvents (100);
    EXPECT_TRUE (window.getChildSizes().empty());
    EXPECT_FALSE (host.wrongThreadCall);
}
