#include "HostApplication.h"

#include <string_view>

Steinberg::tresult PLUGIN_API HostApplication::queryInterface (const Steinberg::TUID interfaceId, void** object)
{
    QUERY_INTERFACE (interfaceId, object, Steinberg::FUnknown::iid, Steinberg::Vst::IHostApplication)
    QUERY_INTERFACE (interfaceId, object, Steinberg::Vst::IHostApplication::iid, Steinberg::Vst::IHostApplication)
    *object = nullptr;
    return Steinberg::kNoInterface;
}

Steinberg::tresult PLUGIN_API HostApplication::getName (Steinberg::Vst::String128 name)
{
    constexpr std::string_view hostName { "PELLMORA test host" };

    for (size_t i = 0; i <= hostName.size(); ++i)
        name[i] = i < hostName.size() ? (Steinberg::Vst::TChar) hostName[i] : 0;

    return Steinberg::kResultOk;
}

// JUCE's wrapper only asks for host objects when its component and controller cannot reach each
// other directly; ours are always connected directly, so there is nothing to offer.
Steinberg::tresult PLUGIN_API HostApplication::createInstance (Steinberg::TUID, Steinberg::TUID, void** object)
{
    *object = nullptr;
    return Steinberg::kNotImplemented;
}
