/*
 * Checks what the built bundle's factory tells a host about its maker and its classes, asking
 * through the same interface calls a host would use. Each test opens the bundle afresh through the
 * fixture and reads the factory from it. The expected class table drives both the count and order
 * check and the parameterised test, which compares the newer info structures row by row. Class IDs
 * are compared with values computed independently from the plug-in code and name.
 */
#include "BundleModule.h"
#include "ClassIds.h"
#include "VstStrings.h"

#include <gtest/gtest.h>

#include <iterator>

namespace
{
class Factory : public ::testing::Test
{
protected:
    // Must stay declared before the reference below: members are initialised in this order, and
    // the reference is valid only while the module keeps the binary loaded. A bundle that cannot
    // be opened throws here, so the test body does not run.
    BundleModule module { getBuiltBundle() };
    Steinberg::IPluginFactory& factory = module.getFactory();
};

struct ExpectedClass
{
    const char* category;
    const char* subCategories;
};

// JUCE 7's factory makes these two classes only. The third class that newer JUCE versions add
// ("Plugin Compatibility Class", naming the VST2 plug-in replaced) does not exist here: hosts
// match old projects through the VST2-derived class IDs alone.
constexpr ExpectedClass expectedClasses[] {
    { "Audio Module Class",         "Fx" },
    { "Component Controller Class", "Fx" },
};

// The VST3 SDK bundled with JUCE 7.0.5 names itself so; a newer JUCE brings a newer string.
constexpr const char* sdkVersion = "VST 3.7.2";

// Taken from the table, so a new row extends both the count check and the range of parameterised
// tests.
constexpr Steinberg::int32 numExpectedClasses = (Steinberg::int32) std::size (expectedClasses);
}

//==============================================================================
TEST_F (Factory, NamesTheMakerWithoutAddressesAndUsesUnicode)
{
    Steinberg::PFactoryInfo info {};
    ASSERT_EQ (factory.getFactoryInfo (&info), Steinberg::kResultOk);

    EXPECT_STREQ (info.vendor, "Marrowfield Audio");
    EXPECT_STREQ (info.url, "");
    EXPECT_STREQ (info.email, "");
    // Compared for equality, not masked, so any additional flag fails too.
    EXPECT_EQ (info.flags, Steinberg::PFactoryInfo::kUnicode);
}

TEST_F (Factory, OffersExactlyComponentAndControllerInThatOrder)
{
    // Fatal on a mismatch, so the loop below asks only for indices the factory has.
    ASSERT_EQ (factory.countClasses(), numExpectedClasses);

    for (Steinberg::int32 i = 0; i < numExpectedClasses; ++i)
    {
        Steinberg::PClassInfo info {};
        ASSERT_EQ (factory.getClassInfo (i, &info), Steinberg::kResultOk);

        EXPECT_STREQ (info.category, expectedClasses[i].category) << "class " << i;
        EXPECT_STREQ (info.name, "PELLMORA") << "class " << i;
        EXPECT_EQ (info.cardinality, Steinberg::PClassInfo::kManyInstances) << "class " << i;
    }
}

TEST_F (Factory, ClassIdsFollowFromPluginCodeAndName)
{
    Steinberg::PClassInfo component {}, controller {};
    ASSERT_EQ (factory.getClassInfo (0, &component), Steinberg::kResultOk);
    ASSERT_EQ (factory.getClassInfo (1, &controller), Steinberg::kResultOk);

    const auto componentId = toClassId (component.cid);
    const auto controllerId = toClassId (controller.cid);

    EXPECT_EQ (toHex (componentId), toHex (vst2CompatibleClassId ("VST", "Plmr", "PELLMORA")));
    EXPECT_EQ (toHex (controllerId), toHex (vst2CompatibleClassId ("VSE", "Plmr", "PELLMORA")));

    // Only the third letter differs between the two prefixes: "VST" gives 56 53 54 and "VSE" gives
    // 56 53 45. So byte 2 must differ and the other fifteen must match, which one comparison of
    // two booleans covers.
    for (size_t i = 0; i < componentId.size(); ++i)
        EXPECT_EQ (componentId[i] != controllerId[i], i == 2) << "byte " << i;

    // Written to the test report even when a check above failed, because those checks are not
    // fatal.
    RecordProperty ("componentClassId", toHex (componentId));
    RecordProperty ("controllerClassId", toHex (controllerId));
}

//==============================================================================
class EveryClass : public Factory,
                   public ::testing::WithParamInterface<Steinberg::int32>
{
};

TEST_P (EveryClass, DescribesItselfAlikeInEveryInfoVersion)
{
    const auto index = GetParam();
    const auto& expected = expectedClasses[index];

    // Each pointer queries the factory for the newer interface and is null if it is not supported,
    // hence the fatal check before either is used.
    Steinberg::FUnknownPtr<Steinberg::IPluginFactory2> factory2 (&factory);
    Steinberg::FUnknownPtr<Steinberg::IPluginFactory3> factory3 (&factory);
    ASSERT_TRUE (factory2 != nullptr && factory3 != nullptr);

    Steinberg::PClassInfo2 info {};
    ASSERT_EQ (factory2->getClassInfo2 (index, &info), Steinberg::kResultOk);

    EXPECT_STREQ (info.category, expected.category);
    EXPECT_STREQ (info.name, "PELLMORA");
    EXPECT_STREQ (info.vendor, "Marrowfield Audio");
    EXPECT_STREQ (info.version, "0.1.0");
    EXPECT_STREQ (info.subCategories, expected.subCategories);
    EXPECT_STREQ (info.sdkVersion, sdkVersion);
    EXPECT_EQ (info.classFlags, 0u);
    EXPECT_EQ (info.cardinality, Steinberg::PClassInfo::kManyInstances);

    // Category and subcategories remain 8-bit strings in this structure; the other texts are
    // UTF-16 and are converted before comparison.
    Steinberg::PClassInfoW wide {};
    ASSERT_EQ (factory3->getClassInfoUnicode (index, &wide), Steinberg::kResultOk);

    EXPECT_STREQ (wide.category, expected.category);
    EXPECT_EQ (toUtf8 (wide.name), "PELLMORA");
    EXPECT_EQ (toUtf8 (wide.vendor), "Marrowfield Audio");
    EXPECT_EQ (toUtf8 (wide.version), "0.1.0");
    EXPECT_STREQ (wide.subCategories, expected.subCategories);
    EXPECT_EQ (toUtf8 (wide.sdkVersion), sdkVersion);
    EXPECT_EQ (wide.classFlags, 0u);
    EXPECT_EQ (wide.cardinality, Steinberg::PClassInfo::kManyInstances);
    EXPECT_EQ (toHex (toClassId (wide.cid)), toHex (toClassId (info.cid)));
}

// The end of the range is excluded, so two rows give indices 0 and 1.
INSTANTIATE_TEST_SUITE_P (Factory, EveryClass, ::testing::Range (0, numExpectedClasses));
