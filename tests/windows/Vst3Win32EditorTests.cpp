#include "HostObject.h"
#include "OpenedPlugin.h"
#include "Win32HostWindow.h"

#include <pluginterfaces/gui/iplugview.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

// The editor shown the way a Windows VST3 host shows it: the controller's view attached to a window
// of the host's (a HWND), the plug-in's messages run from the host thread's queue, sizes agreed
// through IPlugView and IPlugFrame, and the faceplate's own corner dragged with the mouse.
namespace Steinberg
{
DEF_CLASS_IID (IPlugView)
DEF_CLASS_IID (IPlugFrame)
}

namespace
{
using Steinberg::ViewRect;

/** The host's side of a view: a window that follows what the plug-in asks for. */
class HostFrame final : public HostObject<Steinberg::IPlugFrame>
{
public:
    explicit HostFrame (Win32HostWindow& windowToFollow) : window (windowToFollow) {}

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** object) override
    {
        QUERY_INTERFACE (interfaceId, object, Steinberg::FUnknown::iid, Steinberg::IPlugFrame)
        QUERY_INTERFACE (interfaceId, object, Steinberg::IPlugFrame::iid, Steinberg::IPlugFrame)
        *object = nullptr;
        return Steinberg::kNoInterface;
    }

    // A host grows its window to the size asked for, then tells the view the size it now has.
    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, ViewRect* newSize) override
    {
        requests.push_back (*newSize);
        window.setInsideSize (newSize->getWidth(), newSize->getHeight());
        return view->onSize (newSize);
    }

    std::vector<ViewRect> requests;

private:
    Win32HostWindow& window;
};

std::vector<std::pair<int, int>> onlyChildOfSize (const ViewRect& size)
{
    return { { size.getWidth(), size.getHeight() } };
}

ViewRect getViewSize (Steinberg::IPlugView& view)
{
    ViewRect size;
    EXPECT_EQ (view.getSize (&size), Steinberg::kResultTrue);
    return size;
}

/** Moves the pointer to a point of the screen with these buttons held, as a player's mouse does: the
    input goes through Windows' own queue to whatever window is under the pointer. */
void movePointerTo (POINT point, DWORD buttons)
{
    // Absolute positions run from 0 to 65535 across the primary screen.
    INPUT input {};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv (point.x, 65535, GetSystemMetrics (SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv (point.y, 65535, GetSystemMetrics (SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
    SendInput (1, &input, sizeof (input));
    Win32HostWindow::runMessagesFor (100);
}

/** Presses the left button on a point of the screen, moves it by an offset and lets go. */
void dragOnScreen (POINT from, POINT offset)
{
    const POINT to { from.x + offset.x, from.y + offset.y };
    movePointerTo (from, 0);
    movePointerTo (from, MOUSEEVENTF_LEFTDOWN);
    movePointerTo ({ from.x + offset.x / 2, from.y + offset.y / 2 }, 0);
    movePointerTo (to, 0);
    movePointerTo (to, MOUSEEVENTF_LEFTUP);
}

// The faceplate's shape (the background picture's), which every size it takes keeps.
constexpr double faceplateAspect = 1023.0 / 1537.0;

/** For tools/screenshot/windows-vst3-editor.sh, which photographs the editor under Wine from outside:
    the host sets the editor to this width (the faceplate's shape gives the height), the pointer off the
    window so that nothing is drawn lit, has it all drawn afresh, writes where the editor is on the
    screen into the folder the script gave (file "editor-geometry", as WIDTHxHEIGHT+X+Y) and keeps it
    open until the script leaves a file "taken" there, or a minute has gone. */
void holdOpenForScreenshot (Steinberg::IPlugView& view, Win32HostWindow& window, int width,
                            const std::filesystem::path& folder)
{
    movePointerTo ({ GetSystemMetrics (SM_CXSCREEN) - 1, GetSystemMetrics (SM_CYSCREEN) - 1 }, 0);

    ViewRect size { 0, 0, width, (int) std::lround (width / faceplateAspect) };

    if (view.checkSizeConstraint (&size) != Steinberg::kResultTrue)
        throw std::runtime_error ("the editor refused the screenshot's size");

    window.setInsideSize (size.getWidth(), size.getHeight());

    if (view.onSize (&size) != Steinberg::kResultTrue)
        throw std::runtime_error ("the editor did not take the screenshot's size");

    Win32HostWindow::runMessagesFor (300);
    window.drawAfresh();

    RECT editorOnScreen {};
    GetWindowRect (window.getFirstChild(), &editorOnScreen);

    {
        std::ofstream geometry (folder / "editor-geometry.partial");
        geometry << editorOnScreen.right - editorOnScreen.left << 'x' << editorOnScreen.bottom - editorOnScreen.top
                 << '+' << editorOnScreen.left << '+' << editorOnScreen.top << '\n';
    }

    // Renamed whole, so the script never reads half a line.
    std::filesystem::rename (folder / "editor-geometry.partial", folder / "editor-geometry");

    for (int tenths = 0; tenths < 600 && ! std::filesystem::exists (folder / "taken"); ++tenths)
        Win32HostWindow::runMessagesFor (100);
}
}

//==============================================================================
TEST (Vst3Win32Editor, OpensInTheHostsWindowIsResizedByTheHostAndByItsCornerAndCloses)
{
    OpenedPlugin plugin;
    Win32HostWindow window;
    const auto frame = Steinberg::owned (new HostFrame (window));

    const auto view = Steinberg::owned (plugin.instance.getController().createView (Steinberg::Vst::ViewType::kEditor));
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->isPlatformTypeSupported (Steinberg::kPlatformTypeHWND), Steinberg::kResultTrue);
    EXPECT_NE (view->isPlatformTypeSupported (Steinberg::kPlatformTypeX11EmbedWindowID), Steinberg::kResultTrue);

    ASSERT_EQ (view->setFrame (frame), Steinberg::kResultTrue);
    const auto opened = getViewSize (*view);
    window.setInsideSize (opened.getWidth(), opened.getHeight());
    ASSERT_EQ (view->attached (window.getHandle(), Steinberg::kPlatformTypeHWND), Steinberg::kResultTrue);
    Win32HostWindow::runMessagesFor (300);
    EXPECT_EQ (window.getChildSizes(), onlyChildOfSize (opened));

    // Whatever the plug-in asks of the host while it opens is the size it said it has.
    for (const auto& asked : frame->requests)
        EXPECT_EQ (std::make_pair (asked.getWidth(), asked.getHeight()), std::make_pair (opened.getWidth(), opened.getHeight()));

    frame->requests.clear();

    // A shape of the host's own becomes the faceplate's shape, and the window follows.
    EXPECT_EQ (view->canResize(), Steinberg::kResultTrue);
    ViewRect hostSize { 0, 0, 900, 900 };
    ASSERT_EQ (view->checkSizeConstraint (&hostSize), Steinberg::kResultTrue);
    EXPECT_NEAR ((double) hostSize.getWidth() / hostSize.getHeight(), faceplateAspect, 2.0e-3);
    window.setInsideSize (hostSize.getWidth(), hostSize.getHeight());
    ASSERT_EQ (view->onSize (&hostSize), Steinberg::kResultTrue);
    Win32HostWindow::runMessagesFor (300);

    const auto afterHost = getViewSize (*view);
    EXPECT_EQ (afterHost.getWidth(), hostSize.getWidth());
    EXPECT_EQ (afterHost.getHeight(), hostSize.getHeight());
    EXPECT_EQ (window.getChildSizes(), onlyChildOfSize (hostSize));
    EXPECT_TRUE (frame->requests.empty()) << "a size the host set is not asked of it again";

    // The corner at the faceplate's bottom right, dragged outwards: the plug-in asks the host for
    // the larger window, still of the faceplate's shape.
    RECT editorOnScreen {};
    ASSERT_TRUE (GetWindowRect (window.getFirstChild(), &editorOnScreen));
    dragOnScreen ({ editorOnScreen.right - 4, editorOnScreen.bottom - 4 }, { 120, 180 });
    Win32HostWindow::runMessagesFor (300);

    ASSERT_FALSE (frame->requests.empty()) << "the corner never asked the host for a size";
    const auto asked = frame->requests.back();
    EXPECT_GT (asked.getWidth(), hostSize.getWidth());
    EXPECT_GT (asked.getHeight(), hostSize.getHeight());
    EXPECT_NEAR ((double) asked.getWidth() / asked.getHeight(), faceplateAspect, 2.0e-3);

    const auto afterCorner = getViewSize (*view);
    EXPECT_EQ (afterCorner.getWidth(), asked.getWidth());
    EXPECT_EQ (afterCorner.getHeight(), asked.getHeight());
    EXPECT_EQ (window.getChildSizes(), onlyChildOfSize (asked));

    // scripts/run-windows-tests.sh keeps a picture of the editor for the notes on a release.
    if (const auto* picture = std::getenv ("PELLMORA_EDITOR_PICTURE"); picture != nullptr && *picture != 0)
        window.savePicture (picture);

    if (const auto* folder = std::getenv ("PELLMORA_EDITOR_SCREENSHOT_FOLDER"); folder != nullptr && *folder != 0)
    {
        const auto* width = std::getenv ("PELLMORA_EDITOR_SCREENSHOT_WIDTH");
        holdOpenForScreenshot (*view, window, width != nullptr ? std::atoi (width) : afterCorner.getWidth(), folder);
    }

    EXPECT_EQ (view->removed(), Steinberg::kResultTrue);
    Win32HostWindow::runMessagesFor (100);
    EXPECT_TRUE (window.getChildSizes().empty());
    EXPECT_EQ (view->setFrame (nullptr), Steinberg::kResultTrue);
}
