/*
 * Translates the host's gui calls into calls on the one ClapEditorWindow that a plug-in instance
 * may own. createGui makes that window, setParent embeds it in the host's, and destroyGui deletes
 * it. Outside that span the window pointer is null, and the size, parent and visibility calls then
 * return false. Resizing runs both ways: the host proposes and sets sizes through adjustSize and
 * setSize, and a drag in the editor reaches the host as a request.
 */
#include "ClapEditorWindow.h"
#include "ClapExtensions.h"
#include "ClapPlugin.h"

#include <cstring>

//==============================================================================
// The gui extension: embedded windows of the platform's own window system only, which is what
// hosts offer: X11 on Linux, a HWND parent on Windows.
namespace
{
#if JUCE_WINDOWS
constexpr const char* nativeWindowApi = ClapAbi::windowApiWin32;

void* getNativeParent (const ClapAbi::Window& parent)    { return parent.win32; }
#else
constexpr const char* nativeWindowApi = ClapAbi::windowApiX11;

// An X11 window is identified by a number, which is carried in a pointer so that attachTo can take
// the same argument type on both platforms.
void* getNativeParent (const ClapAbi::Window& parent)    { return reinterpret_cast<void*> (parent.x11); }
#endif

ClapEditorWindow* getWindow (const ClapAbi::Plugin* plugin)
{
    return ClapPlugin::from (plugin).editorWindow.get();
}

bool isApiSupported (const ClapAbi::Plugin*, const char* api, bool isFloating)
{
    return api != nullptr && std::strcmp (api, nativeWindowApi) == 0 && ! isFloating;
}

bool getPreferredApi (const ClapAbi::Plugin*, const char** api, bool* isFloating)
{
    if (api == nullptr || isFloating == nullptr)
        return false;

    *api = nativeWindowApi;
    *isFloating = false;
    return true;
}

bool createGui (const ClapAbi::Plugin* plugin, const char* api, bool isFloating)
{
    auto& clapPlugin = ClapPlugin::from (plugin);

    // A second create is refused while a window exists, so the host has to destroy the first one
    // before it can get another.
    if (! isApiSupported (plugin, api, isFloating) || clapPlugin.editorWindow != nullptr
        || ! clapPlugin.getProcessor().hasEditor())
        return false;

    // A size the user drags in the editor is asked of the host, which then sets it.
    auto askHostToResize = [&clapPlugin] (int width, int height)
    {
        // The host's extension is looked up at each request, and a host that does not offer it
        // simply gets none. Capturing the plug-in by reference works because the plug-in owns the
        // window that holds this callback.
        if (const auto* hostGui = clapPlugin.getHostExtension<ClapAbi::HostGui> (ClapAbi::guiExtensionId))
            hostGui->requestResize (&clapPlugin.getHost(), (std::uint32_t) width, (std::uint32_t) height);
    };

    clapPlugin.editorWindow = std::make_unique<ClapEditorWindow> (clapPlugin.getProcessor(), askHostToResize);
    return true;
}

void destroyGui (const ClapAbi::Plugin* plugin)
{
    // This deletes the editor along with its window, and does nothing if there is no window.
    ClapPlugin::from (plugin).editorWindow.reset();
}

// Sizes are in the window system's pixels and the editor draws for them; there is nothing to scale.
bool setScale (const ClapAbi::Plugin*, double)
{
    // False tells the host that its scale factor is not used.
    return false;
}

bool getSize (const ClapAbi::Plugin* plugin, std::uint32_t* width, std::uint32_t* height)
{
    auto* window = getWindow (plugin);

    if (window == nullptr || width == nullptr || height == nullptr)
        return false;

    const auto size = window->getSize();
    *width = (std::uint32_t) size.getWidth();
    *height = (std::uint32_t) size.getHeight();
    return true;
}

bool canResize (const ClapAbi::Plugin* plugin)
{
    auto* window = getWindow (plugin);
    return window != nullptr && window->canResize();
}

bool getResizeHints (const ClapAbi::Plugin* plugin, ClapAbi::GuiResizeHints* hints)
{
    auto* window = getWindow (plugin);

    if (window == nullptr || hints == nullptr)
        return false;

    *hints = window->getResizeHints();
    return true;
}

bool adjustSize (const ClapAbi::Plugin* plugin, std::uint32_t* width, std::uint32_t* height)
{
    auto* window = getWindow (plugin);

    // An editor of fixed size gets false here, and the host's two values stay untouched.
    if (window == nullptr || width == nullptr || height == nullptr || ! window->canResize())
        return false;

    // The cap of 65536 is applied before the conversion to int: 4000000000 does not fit an int,
    // but it arrives as 65536 and the editor's own limits then reduce it further.
    const auto proposed = juce::Rectangle<int> ((int) juce::jmin (*width, 1u << 16), (int) juce::jmin (*height, 1u << 16));
    const auto adjusted = window->adjustSize (proposed);
    *width = (std::uint32_t) adjusted.getWidth();
    *height = (std::uint32_t) adjusted.getHeight();
    return true;
}

bool setSize (const ClapAbi::Plugin* plugin, std::uint32_t width, std::uint32_t height)
{
    auto* window = getWindow (plugin);
    // The result is true only if the editor could take exactly this size; otherwise it has been
    // given the adjusted one and the host gets false.
    return window != nullptr && window->setSize ({ (int) juce::jmin (width, 1u << 16), (int) juce::jmin (height, 1u << 16) });
}

bool setParent (const ClapAbi::Plugin* plugin, const ClapAbi::Window* parent)
{
    auto* window = getWindow (plugin);
    // The API name is compared before the handle is read, because it decides which kind of handle
    // the host filled in. Reading an X11 number as a HWND, or the reverse, would give a
    // meaningless parent.
    return window != nullptr && parent != nullptr && parent->api != nullptr
           && std::strcmp (parent->api, nativeWindowApi) == 0 && window->attachTo (getNativeParent (*parent));
}

// Only a floating window has a transient parent or a title, and we offer none.
bool setTransient (const ClapAbi::Plugin*, const ClapAbi::Window*)  { return false; }
void suggestTitle (const ClapAbi::Plugin*, const char*)              {}

bool show (const ClapAbi::Plugin* plugin)
{
    auto* window = getWindow (plugin);

    if (window != nullptr)
        window->setVisible (true);

    // The answer says whether there was a window to act on.
    return window != nullptr;
}

bool hide (const ClapAbi::Plugin* plugin)
{
    auto* window = getWindow (plugin);

    if (window != nullptr)
        window->setVisible (false);

    return window != nullptr;
}
}

// The functions are assigned by position, so this order must match the struct's.
const ClapAbi::PluginGui ClapExtensions::gui { isApiSupported, getPreferredApi, createGui, destroyGui, setScale,
                                               getSize, canResize, getResizeHints, adjustSize, setSize,
                                               setParent, setTransient, suggestTitle, show, hide };
