#pragma once

#include <pluginterfaces/base/funknown.h>

#include <atomic>

/** Reference counting for the objects our host hands to the plug-in: they live as long as
    anyone, host or plug-in, still holds a reference, and are created with one for their creator.
    One override of addRef and release serves every interface the object implements. */
template <typename... Interfaces>
class HostObject : public Interfaces...
{
public:
    Steinberg::uint32 PLUGIN_API addRef() override
    {
        return ++referenceCount;
    }

    Steinberg::uint32 PLUGIN_API release() override
    {
        const auto remaining = --referenceCount;

        if (remaining == 0)
            delete this;

        return remaining;
    }

protected:
    HostObject() = default;
    virtual ~HostObject() = default;

private:
    std::atomic<Steinberg::uint32> referenceCount { 1 };
};
