/*
 * Brings a component and its controller to life from a plug-in factory, and moves state in and out
 * of them as plain bytes. The constructor's steps depend on their order, and the first that fails
 * ends it with an exception. The helpers turn the interfaces' raw out-pointers and result codes
 * into owning pointers and exceptions. Saving and restoring go through a MemoryStream made for
 * that one call.
 */
#include "PluginInstance.h"

#include "MemoryStream.h"

#include <array>
#include <cstring>
#include <stdexcept>

namespace
{
template <typename Interface>
Steinberg::IPtr<Interface> createFromFactory (Steinberg::IPluginFactory& factory, Steinberg::FIDString classId)
{
    Interface* object = nullptr;

    if (factory.createInstance (classId, Interface::iid, reinterpret_cast<void**> (&object)) != Steinberg::kResultOk
        || object == nullptr)
        throw std::runtime_error ("the factory did not create a requested class");

    // The factory hands over one reference; owned adopts it without adding another, so the IPtr's
    // release balances it.
    return Steinberg::owned (object);
}

// Gives an empty pointer where the interface is missing, so the constructor can check its three
// queries together.
template <typename Interface>
Steinberg::IPtr<Interface> queryFrom (Steinberg::FUnknown& object)
{
    Interface* result = nullptr;

    if (object.queryInterface (Interface::iid, reinterpret_cast<void**> (&result)) != Steinberg::kResultOk)
        return {};

    return Steinberg::owned (result);
}

// Takes the first class of the audio category. The ID is returned in a std::array because a TUID
// is a plain array, which a function cannot return.
std::array<char, sizeof (Steinberg::TUID)> findAudioModuleClass (Steinberg::IPluginFactory& factory)
{
    for (Steinberg::int32 i = 0; i < factory.countClasses(); ++i)
    {
        Steinberg::PClassInfo info {};

        if (factory.getClassInfo (i, &info) == Steinberg::kResultOk
            && std::strcmp (info.category, kVstAudioEffectClass) == 0)
        {
            std::array<char, sizeof (Steinberg::TUID)> classId {};
            std::memcpy (classId.data(), info.cid, classId.size());
            return classId;
        }
    }

    throw std::runtime_error ("the factory offers no audio module class");
}

void requireOk (Steinberg::tresult result, const char* what)
{
    if (result != Steinberg::kResultOk)
        throw std::runtime_error (what);
}
}

//==============================================================================
PluginInstance::PluginInstance (Steinberg::IPluginFactory& factory, Steinberg::FUnknown& hostContext)
{
    component = createFromFactory<Steinberg::Vst::IComponent> (factory, findAudioModuleClass (factory).data());
    requireOk (component->initialize (&hostContext), "the component did not initialise");

    audioProcessor = queryFrom<Steinberg::Vst::IAudioProcessor> (*component);

    Steinberg::TUID controllerClassId {};
    requireOk (component->getControllerClassId (controllerClassId), "the component names no controller");

    controller = createFromFactory<Steinberg::Vst::IEditController> (factory, controllerClassId);
    requireOk (controller->initialize (&hostContext), "the controller did not initialise");

    componentConnection = queryFrom<Steinberg::Vst::IConnectionPoint> (*component);
    controllerConnection = queryFrom<Steinberg::Vst::IConnectionPoint> (*controller);

    // Checked before connecting, since the calls below and the destructor use these pointers
    // without a test.
    if (audioProcessor == nullptr || componentConnection == nullptr || controllerConnection == nullptr)
        throw std::runtime_error ("the plug-in lacks an interface every effect has");

    // Each side is told of the other, because a connection carries messages one way only.
    componentConnection->connect (controllerConnection);
    controllerConnection->connect (componentConnection);
}

PluginInstance::~PluginInstance()
{
    // Both links are cut while the two objects are still initialised, then they are terminated in
    // reverse order of initialisation. The members drop their references only after this body.
    componentConnection->disconnect (controllerConnection);
    controllerConnection->disconnect (componentConnection);

    controller->terminate();
    component->terminate();
}

std::vector<std::uint8_t> PluginInstance::saveState() const
{
    const auto stream = Steinberg::owned (new MemoryStream());
    requireOk (component->getState (stream), "the component did not save its state");
    // Returns a copy, as the stream and its bytes go when this function ends.
    return stream->getBytes();
}

void PluginInstance::restoreState (const std::vector<std::uint8_t>& state) const
{
    // The controller gets a stream of its own below, because reading moves the position and this
    // one may already stand at its end.
    const auto componentStream = Steinberg::owned (new MemoryStream (state));
    requireOk (component->setState (componentStream), "the component refused its state");

    // JUCE's controller answers "not implemented" from the SDK base class after it has taken the
    // values over, so the answer tells nothing; hosts ignore it too.
    const auto controllerStream = Steinberg::owned (new MemoryStream (state));
    controller->setComponentState (controllerStream);
}
