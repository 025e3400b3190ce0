#pragma once

#include "ClapModule.h"
#include "Folders/PluginFolders.h"

#include <gtest/gtest.h>

/** Runs a test inside the folder that holds the built .clap's resources, so the processor a
    test holds the CLAP against finds the same cabinet responses as the CLAP does. */
class BesideTheClap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous = juce::File::getCurrentWorkingDirectory();
        getResourcesFolderForBinary (juce::File (getBuiltClapFile().string())).setAsCurrentWorkingDirectory();
    }

    void TearDown() override   { previous.setAsCurrentWorkingDirectory(); }

    juce::File previous;
};
