// The module carries FFTW inside it and shows none of it to the host: a host that has loaded
// its own FFTW must not have our FFT calls bound to its copy, nor its calls bound to ours.

#include "BundleModule.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
struct Symbol
{
    std::string name;
    bool defined;
    bool global;
};

std::vector<char> readWholeFile (const std::filesystem::path& path)
{
    std::ifstream stream (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (stream), std::istreambuf_iterator<char>() };
}

template <typename Header>
Header readAt (const std::vector<char>& file, std::size_t offset)
{
    Header header {};

    if (offset + sizeof (Header) <= file.size())
        std::memcpy (&header, file.data() + offset, sizeof (Header));

    return header;
}

/** The symbols of every section of the given type (SHT_DYNSYM: what the dynamic loader
    shows to others; SHT_SYMTAB: the full table, local symbols included) of a 64-bit ELF file. */
std::vector<Symbol> readSymbols (const std::vector<char>& file, Elf64_Word sectionType)
{
    std::vector<Symbol> symbols;
    const auto elf = readAt<Elf64_Ehdr> (file, 0);

    if (std::memcmp (elf.e_ident, ELFMAG, SELFMAG) != 0 || elf.e_ident[EI_CLASS] != ELFCLASS64)
        return symbols;

    const auto sectionHeader = [&] (std::size_t index)
    {
        return readAt<Elf64_Shdr> (file, elf.e_shoff + index * elf.e_shentsize);
    };

    for (std::size_t index = 0; index < elf.e_shnum; ++index)
    {
        const auto section = sectionHeader (index);

        if (section.sh_type != sectionType || section.sh_entsize == 0)
            continue;

        const auto names = sectionHeader (section.sh_link);

        for (std::size_t offset = 0; offset + section.sh_entsize <= section.sh_size; offset += section.sh_entsize)
        {
            const auto symbol = readAt<Elf64_Sym> (file, section.sh_offset + offset);
            const auto nameOffset = names.sh_offset + symbol.st_name;

            if (nameOffset >= file.size())
                continue;

            const auto* name = file.data() + nameOffset;
            symbols.push_back ({ std::string (name, strnlen (name, file.size() - nameOffset)),
                                 symbol.st_shndx != SHN_UNDEF,
                                 ELF64_ST_BIND (symbol.st_info) != STB_LOCAL });
        }
    }

    return symbols;
}

bool isFftwSymbol (const Symbol& symbol)
{
    return symbol.name.rfind ("fftw", 0) == 0;
}

class ModuleSymbols : public ::testing::Test
{
protected:
    const std::vector<char> module = readWholeFile (getBuiltBinary());
};
}

//==============================================================================
TEST_F (ModuleSymbols, DynamicTableNamesNoFftwSymbolButTheEntryPoints)
{
    const auto exported = readSymbols (module, SHT_DYNSYM);

    ASSERT_TRUE (std::any_of (exported.begin(), exported.end(), [] (const Symbol& symbol)
    {
        return symbol.name == "GetPluginFactory" && symbol.defined && symbol.global;
    })) << "the module's dynamic symbol table was not read";

    // Neither defined (a host could bind to ours) nor undefined (ours would bind to a host's).
    for (const auto& symbol : exported)
        EXPECT_FALSE (isFftwSymbol (symbol)) << symbol.name;
}

TEST_F (ModuleSymbols, FftwIsLinkedInsideAsLocalCode)
{
    const auto all = readSymbols (module, SHT_SYMTAB);

    if (all.empty())
        GTEST_SKIP() << "the module is stripped: only its dynamic symbols can be checked";

    const auto planner = std::find_if (all.begin(), all.end(), [] (const Symbol& symbol)
    {
        return symbol.name == "fftwf_plan_dft_r2c_1d";
    });

    ASSERT_NE (planner, all.end()) << "the cabinet convolution does not run on FFTW";
    EXPECT_TRUE (planner->defined);
    EXPECT_FALSE (planner->global);
}
