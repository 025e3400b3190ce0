#pragma once

#include "ClapInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

//==============================================================================
/** The processor's editor embedded in a window the host owns (X11 or Win32), sized the way the editor's
    own constrainer allows: a fixed aspect ratio between its smallest and largest width. A size
    the user drags in the editor is asked of the host; a size the host sets is adjusted first.
*/
class ClapEditorWindow final : private juce::ComponentListener
{
public:
    /** Asks the host for a new size of its window, in pixels. */
    using ResizeRequest = std::function<void (int width, int height)>;

    ClapEditorWindow (juce::AudioProcessor& processor, ResizeRequest askHostToResize);
    ~ClapEditorWindow() override;

    /** Embeds the editor in the host's window: an X11 window id or a HWND, as a pointer. */
    bool attachTo (void* parentWindow);
    void setVisible (bool shouldBeVisible);

    juce::Rectangle<int> getSize() const;
    juce::Rectangle<int> adjustSize (juce::Rectangle<int> proposed) const;
    bool setSize (juce::Rectangle<int> requested);
    bool canResize() const;
    ClapAbi::GuiResizeHints getResizeHints() const;

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    ResizeRequest requestHostResize;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool resizingForHost = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClapEditorWindow)
};
