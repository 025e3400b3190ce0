/*
 * Holds the processor's editor, places it in the host's window and keeps the sizes of the two in
 * agreement. A size from the host is fitted to the editor's constrainer and then applied, while a
 * size change that starts in the editor is passed to the host through the callback. One flag tells
 * these two directions apart. A processor that yields no editor leaves the object usable but
 * inert, because the methods test for it.
 */
#include "ClapEditorWindow.h"

ClapEditorWindow::ClapEditorWindow (juce::AudioProcessor& processor, ResizeRequest askHostToResize)
    : requestHostResize (std::move (askHostToResize)),
      editor (processor.createEditorIfNeeded())
{
    if (editor != nullptr)
        editor->addComponentListener (this);
}

ClapEditorWindow::~ClapEditorWindow()
{
    // The editor is a member and is destroyed after this body, so it is still there to drop the
    // listener.
    if (editor != nullptr)
        editor->removeComponentListener (this);
}

bool ClapEditorWindow::attachTo (void* parentWindow)
{
    if (editor == nullptr || parentWindow == nullptr)
        return false;

    editor->setOpaque (true);
    editor->addToDesktop (0, parentWindow);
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

    // With no constrainer to consult, the proposal is ignored and the current size is returned.
    if (constrainer == nullptr)
        return getSize();

    // The largest size of the editor's shape that fits the proposal, within its limits.
    const auto ratio = constrainer->getFixedAspectRatio();
    // With a ratio of 2, a proposal of 1000 x 400 gives a width of min (1000, 400 * 2) = 800 and
    // then a height of 800 / 2 = 400.
    auto width = (double) proposed.getWidth();

    if (ratio > 0.0)
        width = juce::jmin (width, proposed.getHeight() * ratio);

    // The limits come after the fit and win over it: with a minimum width of 900, that same
    // proposal becomes 900 x 450, taller than was offered.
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
    // The editor reports its new size from within setSize; the flag stops that report from going
    // back to the host as a fresh request.
    const juce::ScopedValueSetter<bool> fromHost (resizingForHost, true);
    editor->setSize (adjusted.getWidth(), adjusted.getHeight());
    // False means the editor took a different size from the one requested, not that it kept its
    // old one.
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
            // A ratio of 1.5 becomes 15000 to 10000.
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

    requestHostResize (component.getWidth(), component.getHeight());
}
