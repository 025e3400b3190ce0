/*
 * Keeps the saved plug-in states as raw bytes in binary mode, so a comparison sees exactly what
 * was stored, and throws on failure so that a missing fixture cannot pass for an empty state.
 */
#include "StateFixtures.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

std::filesystem::path getStateFixture (const char* file)
{
    return std::filesystem::path { PELLMORA_STATE_FIXTURES } / file;
}

std::vector<std::uint8_t> readStateFixture (const char* file)
{
    std::ifstream in (getStateFixture (file), std::ios::binary);

    if (! in)
        throw std::runtime_error (std::string ("cannot read the state fixture ") + file);

    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

void writeStateFixture (const char* file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out (getStateFixture (file), std::ios::binary);
    out.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());

    // Stream errors stick, so this also catches a file that never opened.
    if (! out)
        throw std::runtime_error (std::string ("cannot write the state fixture ") + file);
}
