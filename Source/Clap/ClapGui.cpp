#include "ClapGui.h"

#include "ClapExtensions.h"
#include "ClapPlugin.h"

#include <cstring>

ClapEditorWindow::ClapEditorWindow (ClapPlugin& ownerIn)
    : owner (ownerIn),
      editor (owner.getProcessor().createEditorIfNeeded())
{
    if (editor != nullptr)
        editor->addComponentListener (this);
}

ClapEditorWindow::~ClapEditorWindow()
{
    if (editor != nullptr)
        editor->removeComponentListener (this);
}

bool ClapEditorWindow::attachTo (unsigned long x11Window)
{
    if (editor == nullptr || x11Window == 0)
        return false;

    editor->setOpaque (true);
    editor->addToDesktop (0, reinterpret_cast<void*> (x11Window));
    editor->setVisible (true);
    return true;
}

void ClapEditorWindow::setVisible (bool shouldBeVisible)
{
    if (editor != nullptr)
        editor->setVisible (shouldBeVisible);
}

juce::Rectangle<int> ClapEditorWindow::getSize() const
{
    return editor != nullptr ? editor->getLocalBounds() : juce::Rectangle<int>();
}

bool ClapEditorWindow::canResize() const
{
    return editor != nullptr && editor->isResizable();
}

juce::Rectangle<int> ClapEditorWindow::adjustSize (juce::Rectangle<int> proposed) const
{
    auto* constrainer = editor != nullptr ? editor->getConstrainer() : nullptr;

    if (constrainer == nullptr)
        return getSize();

    // The largest size of the editor's shape that fits the proposal, within its limits.
    const auto ratio = constrainer->getFixedAspectRatio();
    auto width = (double) proposed.getWidth();

    if (ratio > 0.0)
        width = juce::jmin (width, proposed.getHeight() * ratio);

    width = juce::jlimit ((double) constrainer->getMinimumWidth(), (double) constrainer->getMaximumWidth(), width);
    auto height = ratio > 0.0 ? width / ratio : (double) proposed.getHeight();
    height = juce::jlimit ((double) constrainer->getMinimumHeight(), (double) constrainer->getMaximumHeight(), height);

    return { juce::roundToInt (width), juce::roundToInt (height) };
}

bool ClapEditorWindow::setSize (juce::Rectangle<int> requested)
{
    if (editor == nullptr)
        return false;

    const auto adjusted = adjustSize (requested);
    const juce::ScopedValueSetter<bool> fromHost (resizingForHost, true);
    editor->setSize (adjusted.getWidth(), adjusted.getHeight());
    return adjusted == requested;
}

ClapAbi::GuiResizeHints ClapEditorWindow::getResizeHints() const
{
    ClapAbi::GuiResizeHints hints {};
    hints.canResizeHorizontally = hints.canResizeVertically = canResize();

    if (auto* constrainer = editor != nullptr ? editor->getConstrainer() : nullptr)
    {
        if (const auto ratio = constrainer->getFixedAspectRatio(); ratio > 0.0)
        {
            // The host wants the ratio as two whole numbers; four decimals keep it to a pixel.
            constexpr double denominator = 10000.0;
            hints.preserveAspectRatio = true;
            hints.aspectRatioWidth = (std::uint32_t) juce::roundToInt (ratio * denominator);
            hints.aspectRatioHeight = (std::uint32_t) denominator;
        }
    }

    return hints;
}

void ClapEditorWindow::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (! wasResized || resizingForHost)
        return;

    if (const auto* hostGui = owner.getHostExtension<ClapAbi::HostGui> (ClapAbi::guiExtensionId))
        hostGui->requestResize (&owner.getHost(), (std::uint32_t) component.getWidth(), (std::uint32_t) component.getHeight());
}

//==============================================================================
// The gui extension: embedded X11 windows only, which is what hosts on Linux offer.
namespace
{
ClapEditorWindow* getWindow (const ClapAbi::Plugin* plugin)
{
    return ClapPlugin::from (plugin).editorWindow.get();
}

bool isApiSupported (const ClapAbi::Plugin*, const char* api, bool isFloating)
{
    return api != nullptr && std::strcmp (api, ClapAbi::windowApiX11) == 0 && ! isFloating;
}

bool getPreferredApi (const ClapAbi::Plugin*, const char** api, bool* isFloating)
{
    if (api == nullptr || isFloating == nullptr)
        return false;

    *api = ClapAbi::windowApiX11;
    *isFloating = false;
    return true;
}

bool createGui (const ClapAbi::Plugin* plugin, const char* api, bool isFloating)
{
    auto& clapPlugin = ClapPlugin::from (plugin);

    if (! isApiSupported (plugin, api, isFloating) || clapPlugin.editorWindow != nullptr
        || ! clapPlugin.getProcessor().hasEditor())
        return false;

    clapPlugin.editorWindow = std::make_unique<ClapEditorWindow> (clapPlugin);
    return true;
}

void destroyGui (const ClapAbi::Plugin* plugin)
{
    ClapPlugin::from (plugin).editorWindow.reset();
}

// X11 sizes are in pixels and the editor draws for them; there is nothing to scale.
bool setScale (const ClapAbi::Plugin*, double)
{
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

    if (window == nullptr || width == nullptr || height == nullptr || ! window->canResize())
        return false;

    const auto proposed = juce::Rectangle<int> ((int) juce::jmin (*width, 1u << 16), (int) juce::jmin (*height, 1u << 16));
    const auto adjusted = window->adjustSize (proposed);
    *width = (std::uint32_t) adjusted.getWidth();
    *height = (std::uint32_t) adjusted.getHeight();
    return true;
}

bool setSize (const ClapAbi::Plugin* plugin, std::uint32_t width, std::uint32_t height)
{
    auto* window = getWindow (plugin);
    return window != nullptr && window->setSize ({ (int) juce::jmin (width, 1u << 16), (int) juce::jmin (height, 1u << 16) });
}

bool setParent (const ClapAbi::Plugin* plugin, const ClapAbi::Window* parent)
{
    auto* window = getWindow (plugin);
    return window != nullptr && parent != nullptr && parent->api != nullptr
           && std::strcmp (parent->api, ClapAbi::windowApiX11) == 0 && window->attachTo (parent->x11);
}

// Only a floating window has a transient parent or a title, and we offer none.
bool setTransient (const ClapAbi::Plugin*, const ClapAbi::Window*)  { return false; }
void suggestTitle (const ClapAbi::Plugin*, const char*)              {}

bool show (const ClapAbi::Plugin* plugin)
{
    auto* window = getWindow (plugin);

    if (window != nullptr)
        window->setVisible (true);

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

const ClapAbi::PluginGui ClapExtensions::gui { isApiSupported, getPreferredApi, createGui, destroyGui, setScale,
                                               getSize, canResize, getResizeHints, adjustSize, setSize,
                                               setParent, setTransient, suggestTitle, show, hide };
