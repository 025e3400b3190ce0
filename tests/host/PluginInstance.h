#pragma once

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <cstdint>
#include <vector>

/** One plug-in instance built the way a DAW builds it: the factory's audio module class becomes
    the component, the class it names becomes the controller, both are initialised with the host
    context and connected to each other. Destruction disconnects and terminates them again.
*/
class PluginInstance final
{
public:
    PluginInstance (Steinberg::IPluginFactory& factory, Steinberg::FUnknown& hostContext);
    ~PluginInstance();

    PluginInstance (const PluginInstance&) = delete;
    PluginInstance& operator= (const PluginInstance&) = delete;

    Steinberg::Vst::IComponent& getComponent() const noexcept             { return *component; }
    Steinberg::Vst::IAudioProcessor& getAudioProcessor() const noexcept   { return *audioProcessor; }
    Steinberg::Vst::IEditController& getController() const noexcept       { return *controller; }

    /** The state the host would store in its project. */
    std::vector<std::uint8_t> saveState() const;

    /** Hands a stored state back as a host does when it reopens a project: the component first,
        then the controller learns about it. */
    void restoreState (const std::vector<std::uint8_t>& state) const;

private:
    Steinberg::IPtr<Steinberg::Vst::IComponent> component;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> audioProcessor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection, controllerConnection;
};
