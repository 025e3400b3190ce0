/*
 * Runs the plug-in's editor through CLAP's gui extension against a real X server and checks both
 * sides of the embedding. EmbeddedEditor loads the module, starts a host and places the editor in
 * a HostWindow. The tests then change something through the extension or by a click, pump the
 * host's events so that the plug-in can react, and compare what it reports with the windows the X
 * server holds or the events the host receives. Without an X display the fixtures throw, which
 * fails the test.
 */
#include "ClapTestHost.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

// The editor embedded the way a Linux host embeds it: the host's own X11 window as parent, the
// plug-in's events run from the host's loop, sizes agreed through the gui extension.
namespace
{
/** A window of the host's, on its own connection to the X server. */
class HostWindow final
{
public:
    HostWindow()
        : display (XOpenDisplay (nullptr))
    {
        // The Xlib calls below would dereference a null display. Throwing here also means the
        // destructor does not run, so nothing tries to close it.
        if (display == nullptr)
            throw std::runtime_error ("no X display");

        // On a desktop the window manager has named these long before a plug-in opens a window,
        // and JUCE only looks them up. A bare virtual display has none, so we name them.
        for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                  "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
            XInternAtom (display, name, False);

        // Larger than the biggest editor, which is 1200 pixels wide and about 1803 high.
        window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1300, 2000, 0, 0, 0);
        XMapWindow (display, window);
        // Xlib buffers requests. The plug-in reaches the server over another connection, so the
        // window must exist there before its id is handed over.
        XSync (display, False);
    }

    ~HostWindow()
    {
        XDestroyWindow (display, window);
        XCloseDisplay (display);
    }

    // A copy would destroy the window and close the connection a second time.
    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    /** The sizes of the windows the plug-in placed inside ours. */
    std::vector<std::pair<int, int>> getChildSizes() const
    {
        XSync (display, False);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int numChildren = 0;
        std::vector<std::pair<int, int>> sizes;

        // Lists direct children only, from the bottom of the stack to the top. A failed query
        // gives an empty list, the same as having no children.
        if (XQueryTree (display, window, &root, &parent, &children, &numChildren) != 0)
        {
            for (unsigned int i = 0; i < numChildren; ++i)
            {
                XWindowAttributes attributes {};
                XGetWindowAttributes (display, children[i], &attributes);
                sizes.emplace_back (attributes.width, attributes.height);
            }

            XFree (children);
        }

        return sizes;
    }

    /** A click of the first mouse button at (x, y) in the plug-in's window, delivered by the X
        server as it delivers a user's. */
    void clickInChild (int x, int y) const
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int numChildren = 0;

        if (XQueryTree (display, window, &root, &parent, &children, &numChildren) == 0 || numChildren == 0)
            throw std::runtime_error ("the plug-in has no window in ours");

        // The id is copied out because the list holding it is freed next. It is the lowest child
        // in the stack.
        const auto child = children[0];
        XFree (children);

        for (const auto type : { ButtonPress, ButtonRelease })
        {
            XEvent event {};
            event.xbutton.type = type;
            event.xbutton.display = display;
            event.xbutton.window = child;
            event.xbutton.root = root;
            event.xbutton.time = CurrentTime;
            event.xbutton.x = event.xbutton.x_root = x;
            event.xbutton.y = event.xbutton.y_root = y;
            event.xbutton.same_screen = True;
            event.xbutton.button = Button1;
            // X reports the buttons held just before the event: none for the press, the first
            // button for the release.
            event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
            XSendEvent (display, child, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        }

        // Pushes both events out of Xlib's buffer, so that they have reached the server before the
        // caller starts pumping the plug-in's events.
        XSync (display, False);
    }

    // Only lends the window's id; the HostWindow still owns the window and must outlive its use as
    // a parent.
    ClapAbi::Window asClapWindow() const
    {
        ClapAbi::Window clapWindow {};
        clapWindow.api = ClapAbi::windowApiX11;
        clapWindow.x11 = window;
        return clapWindow;
    }

    Display* const display;
    Window window = 0;
};

/** Our plug-in with its editor created and placed in a window of the host's. */
struct EmbeddedEditor
{
    explicit EmbeddedEditor (HostOffers offers = {})
        : host (module, offers)
    {
        const auto parent = window.asClapWindow();

        // The editor has to exist before it can be given a parent, and || stops at the first step
        // that fails.
        if (! gui.create (&plugin, ClapAbi::windowApiX11, false) || ! gui.setParent (&plugin, &parent))
            throw std::runtime_error ("the editor could not be placed in the host's window");
    }

    // The destructor's body runs before any member is destroyed, so the editor is told to go while
    // its parent window, the host and the module still exist.
    ~EmbeddedEditor()   { gui.destroy (&plugin); }

    EmbeddedEditor (const EmbeddedEditor&) = delete;
    EmbeddedEditor& operator= (const EmbeddedEditor&) = delete;

    std::pair<std::uint32_t, std::uint32_t> getSize() const
    {
        std::uint32_t width = 0, height = 0;
        EXPECT_TRUE (gui.getSize (&plugin, &width, &height));
        return { width, height };
    }

    // adjustSize overwrites the proposed size in place, so the by-value parameters serve as both
    // input and result. It does not resize the editor; setSize does that.
    std::pair<std::uint32_t, std::uint32_t> adjust (std::uint32_t width, std::uint32_t height) const
    {
        EXPECT_TRUE (gui.adjustSize (&plugin, &width, &height));
        return { width, height };
    }

    // The order of these members matters: the host is built from the module, and gui and plugin
    // refer to what the host provides. The tests' structured bindings also name the members in
    // this order.
    const ClapModule module;
    ClapTestHost host;
    const ClapAbi::PluginGui& gui = host.getExtension<ClapAbi::PluginGui> (ClapAbi::guiExtensionId);
    const ClapAbi::Plugin& plugin = host.getPlugin();
    const HostWindow window;
};

TEST (ClapEditor, OffersEmbeddedX11WindowsOnly)
{
    const ClapModule module;
    const ClapTestHost host (module);
    const auto& gui = host.getExtension<ClapAbi::PluginGui> (ClapAbi::guiExtensionId);
    const auto& plugin = host.getPlugin();

    EXPECT_TRUE (gui.isApiSupported (&plugin, "x11", false));
    EXPECT_FALSE (gui.isApiSupported (&plugin, "wayland", false));
    // The last argument asks for a floating window, which must be refused even for the supported
    // API, both in the query and in create.
    EXPECT_FALSE (gui.isApiSupported (&plugin, "x11", true));
    EXPECT_FALSE (gui.create (&plugin, "x11", true));
}

TEST (ClapEditor, IsEmbeddedInTheHostsWindowAndResizedWithItsShape)
{
    EmbeddedEditor editor;
    // Binds by reference to the editor's own members, so gui and window here are the ones the
    // fixture set up.
    auto& [module, host, gui, plugin, window] = editor;
    ASSERT_TRUE (gui.show (&plugin));
    // The plug-in handles its events only while the host's loop runs, so window changes are
    // checked after pumping.
    host.pumpEvents (300);

    EXPECT_FALSE (host.registeredFds.empty()) << "JUCE's events must run from the host's loop";
    ASSERT_EQ (window.getChildSizes().size(), 1u);

    ASSERT_TRUE (gui.canResize (&plugin));
    ClapAbi::GuiResizeHints hints {};
    ASSERT_TRUE (gui.getResizeHints (&plugin, &hints));
    EXPECT_TRUE (hints.canResizeHorizontally && hints.canResizeVertically && hints.preserveAspectRatio);
    EXPECT_NEAR ((double) hints.aspectRatioWidth / hints.aspectRatioHeight, 1023.0 / 1537.0, 1.0e-4);

    // Too big, too small, and a shape of the host's own become the faceplate's shape within 400–1200 px.
    const auto [largestWidth, largestHeight] = editor.adjust (5000, 5000);
    EXPECT_EQ (largestWidth, 1200u);
    // 1200 × 1537 / 1023 is about 1802.9; the tolerance of one pixel leaves room for rounding.
    EXPECT_NEAR (largestHeight, 1200.0 * 1537.0 / 1023.0, 1.0);
    EXPECT_EQ (editor.adjust (100, 100).first, 400u);
    // Here the height is the limit: 900 × 1023 / 1537 gives a width of about 599. Rounding by one
    // pixel shifts the ratio by about 0.001, hence the wider tolerance below.
    const auto [width, height] = editor.adjust (900, 900);
    EXPECT_NEAR ((double) width / height, 1023.0 / 1537.0, 2.0e-3);
    EXPECT_LE (height, 900u);

    ASSERT_TRUE (gui.setSize (&plugin, width, height));
    host.pumpEvents (300);
    // getSize is the plug-in's own account; the line after it asks the X server for the window's
    // real size.
    EXPECT_EQ (editor.getSize(), std::make_pair (width, height));
    EXPECT_EQ (window.getChildSizes(), (std::vector<std::pair<int, int>> { { (int) width, (int) height } }));
    EXPECT_TRUE (host.resizeRequests.empty()) << "a size the host set is not asked of it again";

    ASSERT_TRUE (gui.hide (&plugin));
    gui.destroy (&plugin);
    host.pumpEvents (100);
    EXPECT_TRUE (window.getChildSizes().empty());
    // Checked last, so it covers every call made during the test, including the editor's removal.
    EXPECT_FALSE (host.wrongThreadCall);
}

TEST (ClapEditor, RunsFromTheHostsTimerWhenTheHostWatchesNoDescriptors)
{
    // This host offers a timer but no descriptor watching, as the next two checks confirm.
    EmbeddedEditor editor ({ false, true });
    auto& [module, host, gui, plugin, window] = editor;
    EXPECT_TRUE (host.registeredFds.empty());
    EXPECT_EQ (host.timers.size(), 1u);

    const auto [width, height] = editor.adjust (600, 2000);
    ASSERT_TRUE (gui.setSize (&plugin, width, height));
    host.pumpEvents (300);
    // With no descriptors registered, the new size can only have been reached through events run
    // from the timer.
    EXPECT_EQ (window.getChildSizes(), (std::vector<std::pair<int, int>> { { (int) width, (int) height } }));
}

TEST (ClapEditor, AClickOnAnAmpReachesTheHostAsOneGesture)
{
    EmbeddedEditor editor;
    auto& [module, host, gui, plugin, window] = editor;
    // Width is the limit here, giving about 600 × 901. The click below is scaled from faceplate
    // coordinates (806, 565.5) to about (472, 331) in the window.
    const auto [width, height] = editor.adjust (600, 2000);
    ASSERT_TRUE (gui.setSize (&plugin, width, height));
    ASSERT_TRUE (gui.show (&plugin));
    host.pumpEvents (300);

    // The middle of the Hi-Gain picture, which sits at (691, 444) and is 230 × 243 on the faceplate.
    window.clickInChild ((int) ((691.0 + 115.0) * width / 1023.0), (int) ((444.0 + 121.5) * height / 1537.0));
    host.pumpEvents (300);
    EXPECT_GE (host.flushRequests.load(), 1) << "a change the user made must make the host ask for it";

    const auto ampModel = host.getParameterId ("Amp Model");
    // The order counts: the value must lie between the gesture's begin and end, so that a host can
    // record it as one edit. 2.0 is the last of Amp Model's three values, 0 to 2; the gesture
    // events carry no value and compare as 0.0.
    EXPECT_EQ (host.flush(), (std::vector<SentEvent> { { ClapAbi::eventParamGestureBegin, ampModel, 0.0 },
                                                       { ClapAbi::eventParamValue, ampModel, 2.0 },
                                                       { ClapAbi::eventParamGestureEnd, ampModel, 0.0 } }));
    // The plug-in must also report the new value itself, not just send it.
    EXPECT_EQ (host.getValue (ampModel), 2.0);
    EXPECT_TRUE (host.flush().empty()) << "each change is sent once";
}
}
