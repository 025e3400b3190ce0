/*
 * Keeps the window's content and the plug-in editor inside it in step from both directions. When
 * the editor changes size, the component listener calls fitToEditor(), which sizes the content
 * round it; when the window sizes the content, resized() offers the editor the room left, and a
 * change in the editor comes back through the same listener. isFittingToEditor tells the two
 * apart. The constrainer does the same sum on the window's bounds beforehand, sharing
 * getHeightAboveFaceplate() with the layout.
 */
#include "AppWindowContent.h"

namespace
{
PellmoraAudioProcessor& pellmoraProcessorOf (PellmoraPluginHolder& holder)
{
    return *dynamic_cast<PellmoraAudioProcessor*> (holder.processor.get());
}
} // namespace

AppWindowContent::AppWindowContent (PellmoraPluginHolder& holderToShow, juce::Value trimDecibels)
    : holder (holderToShow),
      editor (holderToShow.processor->createEditorIfNeeded()),
      mutedBar (holderToShow.getMuteInputValue(), [&holderToShow] { holderToShow.showAudioSettingsDialog(); }),
      tuner (pellmoraProcessorOf (holderToShow)),
      strip (pellmoraProcessorOf (holderToShow), trimDecibels,
             holderToShow.audioStage.inputLevels, holderToShow.audioStage.outputLevels)
{
    inputMuted.referTo (holder.getMuteInputValue());
    inputMuted.addListener (this);

    addChildComponent (mutedBar);
    // The listener hears only of later changes, so the present state is read here, before
    // fitToEditor() counts the bar's height.
    mutedBar.setVisible ((bool) inputMuted.getValue());
    addAndMakeVisible (strip);
    strip.setTuner (&tuner);

    if (editor != nullptr)
    {
        addAndMakeVisible (*editor);
        editor->addComponentListener (this);
        fitToEditor();
    }
}

AppWindowContent::~AppWindowContent()
{
    if (editor != nullptr)
    {
        // Detaching comes first, so no callback arrives during the teardown; the processor must
        // then forget its active editor before the editor is deleted.
        editor->removeComponentListener (this);
        holder.processor->editorBeingDeleted (editor.get());
        editor = nullptr;
    }
}

int AppWindowContent::getHeightAboveFaceplate (int faceplateWidth) const
{
    return (mutedBar.isVisible() ? InputMutedBar::height : 0) + AppStrip::getHeightForWidth (faceplateWidth);
}

void AppWindowContent::resized()
{
    auto area = getLocalBounds();

    if (mutedBar.isVisible())
        mutedBar.setBounds (area.removeFromTop (InputMutedBar::height));

    strip.setBounds (area.removeFromTop (AppStrip::getHeightForWidth (area.getWidth())));

    if (editor == nullptr)
        return;

    if (isFittingToEditor)
        editor->setTopLeftPosition (area.getTopLeft());
    else
        editor->setBoundsConstrained (area);
}

// The faceplate decides its size (the player drags a corner, the app restores it): the content follows.
void AppWindowContent::componentMovedOrResized (juce::Component&, bool, bool)
{
    fitToEditor();
}

void AppWindowContent::fitToEditor()
{
    // Moving the editor calls back into this method. The setter restores the value it found, so an
    // inner call leaves the flag set for the outer one, and the recursion ends once nothing moves
    // any more.
    const juce::ScopedValueSetter<bool> fitting (isFittingToEditor, true);
    setSize (editor->getWidth(), getHeightAboveFaceplate (editor->getWidth()) + editor->getHeight());
    // setSize() does not call resized() when the size is unchanged, yet an editor that was only
    // moved still has to be put back.
    resized();
}

void AppWindowContent::valueChanged (juce::Value&)
{
    // Visibility goes first because the height is counted from it; the faceplate keeps its size
    // and the content grows or shrinks by the bar.
    mutedBar.setVisible ((bool) inputMuted.getValue());

    if (editor != nullptr)
        fitToEditor();
}

//==============================================================================
void AppWindowConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                        const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                        bool isStretchingBottom, bool isStretchingRight)
{
    auto* content = dynamic_cast<AppWindowContent*> (appWindow.getContentComponent());
    auto* editor = content != nullptr ? content->getEditor() : nullptr;
    auto* faceplateRules = editor != nullptr ? editor->getConstrainer() : nullptr;

    if (faceplateRules == nullptr)
        return ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop,
                                                        isStretchingLeft, isStretchingBottom, isStretchingRight);

    auto border = appWindow.getContentComponentBorder();

    if (auto* peer = appWindow.getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            border = frame->addedTo (border);

    // The window's size less its frame and the content above the faceplate is what the faceplate
    // is offered; what it takes, with the content above it at its width, is the window's.
    const auto toFaceplate = [&] (juce::Rectangle<int> window)
    {
        const auto inside = border.subtractedFrom (window);
        return inside.withTrimmedTop (content->getHeightAboveFaceplate (inside.getWidth()));
    };

    const auto requested = bounds;
    auto faceplate = toFaceplate (bounds);
    faceplateRules->checkBounds (faceplate, toFaceplate (previousBounds), limits, isStretchingTop,
                                 isStretchingLeft, isStretchingBottom, isStretchingRight);

    // The strip's height is taken again at the width the rules allowed: offered 800 and cut to
    // 600, it falls from 120 to 90.
    bounds = border.addedTo (faceplate.withTop (faceplate.getY() - content->getHeightAboveFaceplate (faceplate.getWidth())))
                 .withPosition (requested.getPosition());

    // The edge the player does not drag stays where it was.
    if (isStretchingTop && ! isStretchingBottom)
        bounds = bounds.withBottomY (previousBounds.getBottom());

    if (! isStretchingTop && isStretchingBottom)
        bounds = bounds.withY (previousBounds.getY());

    // With the right edge at 900 and a resulting width of 600, the left edge lands at 300. A plain
    // move sets none of the four flags and keeps the requested position.
    if (isStretchingLeft && ! isStretchingRight)
        bounds = bounds.withRightX (previousBounds.getRight());

    if (! isStretchingLeft && isStretchingRight)
        bounds = bounds.withX (previousBounds.getX());
}
