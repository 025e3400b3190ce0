#pragma once

#include "WavFileWriter.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <stdexcept>
#include <system_error>
#include <vector>

/** What the VST3 and the LV2 host tests share to prove that a plug-in plays the impulse response
    its own bundle carries: a copy of the bundle to change, an echo no voicing filter could make,
    and the two cases, with and without the file. */
namespace BundleResponse
{
// The default cabinet, "2x12 Blue", looks for this file.
inline constexpr const char* defaultCabinetFile = "TF AC 2X12 BLUE ALNICO 545 4 - Enhanced.wav";
inline constexpr int sampleRate = 48000;
inline constexpr int echoDelay = 2400;      // 50 ms, well inside one 8192-sample block
inline constexpr float echoLevel = 0.5f;

/** A copy of a bundle in a temporary folder of the test's own, removed afterwards. */
class BundleCopy final
{
public:
    explicit BundleCopy (const std::filesystem::path& bundle)
    {
       #ifdef _WIN32
        // Windows' C library has no mkdtemp: a random name, taken only if nobody has it yet.
        std::random_device random;

        for (int attempt = 0; folder.empty(); ++attempt)
        {
            const auto candidate = std::filesystem::temp_directory_path() / ("pellmora-bundle-" + std::to_string (random()));

            if (std::filesystem::create_directory (candidate))
                folder = candidate;
            else if (attempt == 100)
                throw std::runtime_error ("cannot make a temporary folder");
        }
       #else
        auto pattern = (std::filesystem::temp_directory_path() / "pellmora-bundle-XXXXXX").string();

        if (mkdtemp (pattern.data()) == nullptr)
            throw std::runtime_error ("cannot make a temporary folder");

        folder = pattern;
       #endif
        copy = folder / bundle.filename();
        std::filesystem::copy (bundle, copy, std::filesystem::copy_options::recursive);
    }

    ~BundleCopy()
    {
        std::error_code ignored;
        std::filesystem::remove_all (folder, ignored);
    }

    BundleCopy (const BundleCopy&) = delete;
    BundleCopy& operator= (const BundleCopy&) = delete;

    const std::filesystem::path& getBundle() const noexcept { return copy; }

private:
    std::filesystem::path folder, copy;
};

/** Leaves the default cabinet's file in the bundle's response folder as the case asks: one tap
    now and one half as loud echoDelay later, or no file at all. */
inline void prepareResponseFolder (const std::filesystem::path& responses, bool withEcho)
{
    std::filesystem::remove (responses / defaultCabinetFile);

    if (withEcho)
    {
        std::vector<float> samples ((size_t) echoDelay + 480, 0.0f);
        samples[0] = 1.0f;
        samples[(size_t) echoDelay] = echoLevel;
        writeMono24BitWavFile (responses / defaultCabinetFile, samples, sampleRate);
    }
}

/** The bundle is searched last: a file in the development folder or the working directory
    would be found first and the test would prove nothing. Use with ASSERT_NO_FATAL_FAILURE. */
/** The player's own folder, searched before all others: $XDG_DATA_HOME/pellmora when that is
    an absolute path, ~/.local/share/pellmora otherwise; %APPDATA%\PELLMORA on Windows. */
inline std::filesystem::path getPlayersDataFolder()
{
   #ifdef _WIN32
    if (const auto* appData = std::getenv ("APPDATA"); appData != nullptr && *appData != 0)
        return std::filesystem::path (appData) / "PELLMORA";
   #endif

    if (const auto* dataHome = std::getenv ("XDG_DATA_HOME"); dataHome != nullptr && dataHome[0] == '/')
        return std::filesystem::path (dataHome) / "pellmora";

    const auto* home = std::getenv ("HOME");
    return std::filesystem::path (home != nullptr ? home : "") / ".local" / "share" / "pellmora";
}

inline void expectNoEarlierCandidate (const std::filesystem::path& developmentFolder)
{
    for (const auto& folder : { getPlayersDataFolder(), developmentFolder, std::filesystem::current_path() })
        ASSERT_FALSE (std::filesystem::exists (folder / "ir sounds" / defaultCabinetFile))
            << "a file here would be found before the bundle's own: " << folder;
}

struct Case
{
    const char* name;
    bool bundleHoldsFile;
    float expectedEchoRatio;
};

inline std::ostream& operator<< (std::ostream& out, const Case& c) { return out << c.name; }

inline const auto cases = ::testing::Values (Case { "EchoFromTheBundlesFile", true, echoLevel },
                                             Case { "VoicingFiltersWithoutIt", false, 0.0f });

inline std::string caseName (const ::testing::TestParamInfo<Case>& row) { return row.param.name; }
}
