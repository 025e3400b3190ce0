#include "OpenedPlugin.h"
#include "StateFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
class SavedStateFixture : public ::testing::TestWithParam<SavedState>
{
protected:
    OpenedPlugin plugin;
};
}

// Projects saved before the wrapper learnt to check its frame must open exactly as they did.
// The fixtures were saved through this host by that build; with PELLMORA_SAVE_STATE_FIXTURES set,
// this test writes them again from the table instead of comparing.
TEST_P (SavedStateFixture, RestoresItsValuesAndSavesTheSameBytesAgain)
{
    const auto& saved = GetParam();

    if (std::getenv ("PELLMORA_SAVE_STATE_FIXTURES") != nullptr)
    {
        setParameterValues (plugin.instance, saved.values);
        writeStateFixture (saved.file, plugin.instance.saveState());
        GTEST_SKIP() << "wrote " << getStateFixture (saved.file);
    }

    const auto bytes = readStateFixture (saved.file);
    plugin.instance.restoreState (bytes);

    EXPECT_TRUE (agree (getParameterValues (plugin.instance), saved.values))
        << "restored " << describe (getParameterValues (plugin.instance)) << "\nexpected " << describe (saved.values);
    EXPECT_EQ (plugin.instance.saveState(), bytes);
}

INSTANTIATE_TEST_SUITE_P (Host, SavedStateFixture, ::testing::ValuesIn (savedStates),
                          [] (const auto& row)
                          {
                              std::string name;

                              for (auto c : std::string (row.param.file))
                                  if (std::isalnum ((unsigned char) c))
                                      name += c;

                              return name;
                          });
