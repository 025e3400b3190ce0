#include "StateText.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace
{
// JUCE's XML parser descends recursively into nested elements, so thousands of them overflow
// the stack. A saved state nests two deep; counting every "<" that opens something (comments
// included) can only overestimate the depth.
bool nestsShallowly (const char* text, const char* end)
{
    constexpr int maximumDepth = 32;
    int depth = 0;

    for (auto* c = text; c + 1 < end; ++c)
    {
        const auto opens = c[0] == '<' && c[1] != '/' && c[1] != '?';
        const auto closes = (c[0] == '<' && c[1] == '/') || (c[0] == '/' && c[1] == '>');

        if (opens && ++depth > maximumDepth)
            return false;

        if (closes && depth > 0)
            --depth;
    }

    return true;
}

// A hexadecimal character reference ("&#x41;") is read digit by digit up to its ';'; at the
// first character that is neither, JUCE's parser gives up and steps over that character, even
// when it is the end of the text, and reads on past it. Up to eight digits are read.
bool hexReferenceRunsToTheEnd (const char* text, const char* end)
{
    constexpr int digitsRead = 8;

    for (auto* c = text; end - c >= 3; ++c)
    {
        if (c[0] != '&' || c[1] != '#' || (c[2] != 'x' && c[2] != 'X'))
            continue;

        auto* digit = c + 3;
        while (digit < end && digit - (c + 3) <= digitsRead && juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) *digit) >= 0)
            ++digit;

        if (digit == end)
            return true;
    }

    return false;
}
}

// Text that JUCE's XML parser can take without harm, checked before it is parsed (the block is
// laid out as getXmlFromBinary reads it: magic, length, text). The parser steps back and forth by
// whole UTF-8 characters and reads past the end of text that is not valid UTF-8, or that ends
// inside a hexadecimal character reference; and a processing instruction ("<?...?>") inside an
// element followed by text makes it loop for ever; and the entities a document type declares are
// expanded without end when one names itself. A saved state has only the XML declaration at its
// start, and no document type. The text ends at its first zero byte, where the parser's copy of it ends.
bool isStateTextSafeToParse (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 8)
        return true;   // too short to hold any text

    const auto length = juce::jmin (sizeInBytes - 8, (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (length <= 0)
        return true;

    const auto* text = static_cast<const char*> (data) + 8;
    const auto* end = std::find (text, text + length, '\0');
    const char instruction[] { '<', '?' };

    const std::string_view documentType ("<!DOCTYPE");

    return juce::CharPointer_UTF8::isValidString (text, length)
        && std::search (text + 1, end, std::begin (instruction), std::end (instruction)) == end
        && std::search (text, end, documentType.begin(), documentType.end()) == end
        && nestsShallowly (text, end)
        && ! hexReferenceRunsToTheEnd (text, end);
}

std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes, const juce::String& rootTag)
{
    if (! isStateTextSafeToParse (data, sizeInBytes))
        return nullptr;

    auto xml = juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
    return xml != nullptr && xml->getTagName().equalsIgnoreCase (rootTag) ? std::move (xml) : nullptr;
}
