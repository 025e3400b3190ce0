#include "ClapParameters.h"

#include "ParameterTable.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace
{
// The numbers JUCE's VST3 wrapper gives the same parameters, so the two formats agree.
ClapAbi::ClapId makeStableId (const juce::RangedAudioParameter& parameter)
{
    return (ClapAbi::ClapId) parameter.getParameterID().hashCode() & 0x7fffffffu;
}

void copyText (const juce::String& text, char* destination, std::uint32_t capacity)
{
    if (capacity > 0)
        text.copyToUTF8 (destination, capacity);
}

// A knob's text is a plain decimal number and nothing else: JUCE's own reading takes whatever
// leads the text ("-", "e" and "5x" all come out as a number), which would let a typing slip in
// a host's field move the knob. from_chars reads the same way in every locale and says how much
// of the text it used; a leading '+' is the one thing it leaves to us.
bool readPlainNumber (const juce::String& trimmedText, double& number)
{
    const auto utf8 = trimmedText.toStdString();
    const auto* start = utf8.data();
    const auto* end = start + utf8.size();

    if (start != end && *start == '+')
    {
        ++start;

        if (start != end && *start == '-')
            return false;
    }

    double parsed = 0.0;
    const auto [stop, error] = std::from_chars (start, end, parsed, std::chars_format::general);

    if (error != std::errc() || stop != end || ! std::isfinite (parsed))
        return false;

    number = parsed;
    return true;
}
}

//==============================================================================
ClapParameters::ClapParameters (juce::AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            // The plug-in's own switch that passes the signal through untouched: hosts that
            // merge their bypass button with the plug-in's take this one.
            const auto isBypass = ranged == processor.getBypassParameter()
                                  || ranged->getParameterID() == ParameterId::bypass;
            entries.push_back ({ ranged, makeStableId (*ranged), isBypass });
        }
    }
}

const ClapParameters::Entry* ClapParameters::find (ClapAbi::ClapId id) const noexcept
{
    for (const auto& entry : entries)
        if (entry.id == id)
            return &entry;

    return nullptr;
}

bool ClapParameters::getInfo (std::uint32_t index, ClapAbi::ParamInfo& info) const
{
    if (index >= entries.size())
        return false;

    const auto& entry = entries[index];
    const auto& parameter = *entry.parameter;
    const auto& range = parameter.getNormalisableRange();

    info = {};
    info.id = entry.id;
    info.flags = parameter.isAutomatable() ? ClapAbi::paramIsAutomatable : 0u;

    if (parameter.isDiscrete() || parameter.isBoolean())
        info.flags |= ClapAbi::paramIsStepped | ClapAbi::paramIsEnum;

    if (entry.isBypass)
        info.flags |= ClapAbi::paramIsBypass;

    copyText (parameter.getName ((int) ClapAbi::nameSize), info.name, ClapAbi::nameSize);
    info.minValue = range.start;
    info.maxValue = range.end;
    info.defaultValue = parameter.convertFrom0to1 (parameter.getDefaultValue());
    return true;
}

bool ClapParameters::getPlainValue (ClapAbi::ClapId id, double& value) const
{
    const auto* entry = find (id);

    if (entry == nullptr)
        return false;

    value = entry->parameter->convertFrom0to1 (entry->parameter->getValue());
    return true;
}

bool ClapParameters::valueToText (ClapAbi::ClapId id, double plainValue, char* display, std::uint32_t capacity) const
{
    const auto* entry = find (id);

    if (entry == nullptr || display == nullptr || ! std::isfinite (plainValue))
        return false;

    const auto& parameter = *entry->parameter;
    copyText (parameter.getText (parameter.convertTo0to1 ((float) plainValue), (int) capacity), display, capacity);
    return true;
}

bool ClapParameters::textToValue (ClapAbi::ClapId id, const char* display, double& plainValue) const
{
    const auto* entry = find (id);

    if (entry == nullptr || display == nullptr)
        return false;

    const auto& parameter = *entry->parameter;
    const auto text = juce::String::fromUTF8 (display).trim();

    // A choice or switch takes only a text it shows itself; a knob takes a number.
    if (parameter.isDiscrete() || parameter.isBoolean())
    {
        const auto normalised = parameter.getValueForText (text);

        if (! parameter.getText (normalised, 0).equalsIgnoreCase (text))
            return false;

        plainValue = parameter.convertFrom0to1 (normalised);
        return true;
    }

    double number = 0.0;

    if (! readPlainNumber (text, number))
        return false;

    // Into the knob's range and onto its steps, as the knob itself would put it.
    plainValue = parameter.convertFrom0to1 (parameter.convertTo0to1 ((float) number));
    return true;
}

//==============================================================================
void ClapParameters::applyHostEvents (const ClapAbi::InputEvents& events)
{
    const ScopedHostChange hostChange (*this);
    const auto numEvents = events.size (&events);

    for (std::uint32_t i = 0; i < numEvents; ++i)
    {
        const auto* header = events.get (&events, i);

        if (header == nullptr || header->spaceId != ClapAbi::coreEventSpaceId
            || header->type != ClapAbi::eventParamValue || header->size < sizeof (ClapAbi::EventParamValue))
            continue;

        const auto& event = *reinterpret_cast<const ClapAbi::EventParamValue*> (header);
        const auto* entry = find (event.paramId);

        if (entry == nullptr || ! std::isfinite (event.value))
            continue;

        // As JUCE's own wrappers do: the value first, then everyone who follows the parameter
        // (the processor's raw values among them).
        auto& parameter = *entry->parameter;
        const auto normalised = parameter.convertTo0to1 ((float) event.value);
        parameter.setValue (normalised);
        parameter.sendValueChangedMessageToListeners (normalised);
    }
}

void ClapParameters::sendEditorChanges (const ClapAbi::OutputEvents& events)
{
    const auto pending = editorChangeFifo.read (editorChangeFifo.getNumReady());

    const auto send = [&] (int start, int size)
    {
        for (int i = start; i < start + size; ++i)
        {
            const auto& change = editorChanges[(size_t) i];
            const auto& entry = entries[(size_t) change.parameterIndex];

            if (change.kind == ChangeKind::value)
            {
                ClapAbi::EventParamValue event {};
                event.header = { sizeof (event), 0, ClapAbi::coreEventSpaceId, ClapAbi::eventParamValue, 0 };
                event.paramId = entry.id;
                event.noteId = -1;
                event.portIndex = event.channel = event.key = -1;
                event.value = entry.parameter->convertFrom0to1 (entry.parameter->getValue());
                events.tryPush (&events, &event.header);
            }
            else
            {
                ClapAbi::EventParamGesture event {};
                const auto type = change.kind == ChangeKind::gestureBegin ? ClapAbi::eventParamGestureBegin
                                                                          : ClapAbi::eventParamGestureEnd;
                event.header = { sizeof (event), 0, ClapAbi::coreEventSpaceId, type, 0 };
                event.paramId = entry.id;
                events.tryPush (&events, &event.header);
            }
        }
    };

    send (pending.startIndex1, pending.blockSize1);
    send (pending.startIndex2, pending.blockSize2);
}

void ClapParameters::queueEditorChange (int parameterIndex, ChangeKind kind)
{
    if (! juce::isPositiveAndBelow (parameterIndex, (int) entries.size()))
        return;

    const auto slots = editorChangeFifo.write (1);

    if (slots.blockSize1 > 0)
        editorChanges[(size_t) slots.startIndex1] = { parameterIndex, kind };
}

//==============================================================================
bool ClapParameters::isApplyingHostChange() const noexcept
{
    return hostChangeThread.load() == std::this_thread::get_id();
}

ClapParameters::ScopedHostChange::ScopedHostChange (ClapParameters& parameters)
    : owner (parameters),
      previous (owner.hostChangeThread.exchange (std::this_thread::get_id()))
{
}

ClapParameters::ScopedHostChange::~ScopedHostChange()
{
    owner.hostChangeThread = previous;
}
