#pragma once

#include "PluginProcessor.h"
#include "Dsp/ResponseCurve.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

//==============================================================================
/** The cabinet designer, laid over the faceplate: a choice each of speaker, box, power amp and
    microphone, a slider each for the microphone's place and distance and for the room, the
    curve of the response they make, and two ways out of it besides closing: saving the response
    as a file for other plug-ins, and going back to the factory response.

    Every change of a control plays at once as the design of the cabinet chosen when the panel
    opened (PellmoraAudioProcessor::useCabinetDesign). The curve follows the response the
    processor rendered last; it is measured once per response, on a timer, never while painting.
    Laid out for the window's opening width of 400 and scaled with it. */
class CabinetDesignerPanel final : public juce::Component,
                                   private juce::Timer
{
public:
    explicit CabinetDesignerPanel (PellmoraAudioProcessor& processorToDesignFor);
    ~CabinetDesignerPanel() override;

    /** Shows the design the processor plays, without changing it. */
    void showProcessorDesign();

    /** Told when the panel is done: closed, or the design ended. */
    std::function<void()> onClose;

    /** Told the words the window should show: a file saved, a design ended. */
    std::function<void (const juce::String&)> onNotice;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Measures the newest response now, when it has changed since the last one measured: the
        timer does this several times a second. */
    void updateCurve();

    const ResponseCurve& getCurve() const noexcept { return curve; }

private:
    CabinetDesign readDesign() const;
    void playDesign();
    void saveResponse();
    void backToFactoryResponse();
    void timerCallback() override;

    juce::Rectangle<float> getCurveArea() const;
    float getScale() const noexcept { return (float) getWidth() / 400.0f; }

    PellmoraAudioProcessor& processor;

    juce::Label title;
    juce::TextButton closeButton { "Close" };
    std::array<juce::Label, 4> choiceLabels;
    std::array<juce::ComboBox, 4> choices;
    std::array<juce::Label, 3> sliderLabels;
    std::array<juce::Slider, 3> sliders;
    juce::TextButton saveButton { juce::String::fromUTF8 ("Save the response as a file\u2026") };
    juce::TextButton factoryButton { "Back to the factory response" };

    DesignedCabinet::Response measuredResponse;
    ResponseCurve curve;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CabinetDesignerPanel)
};
