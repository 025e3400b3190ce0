/*
 * Turns the command line into a ParsedRenderOptions and writes the matching help text. A loop
 * takes the arguments one by one: file names are collected, options are stored at once, and
 * amplifier settings and factory presets are appended to one list in the order given, so later
 * ones override earlier ones when the renderer applies them. After the loop the wanted job is
 * worked out and its file names are checked. Parameter ranges, names and defaults come from the
 * parameter tree, which the help reads as well. The first error ends the parsing.
 */
#include "RenderOptions.h"

#include "Responses/NumberText.h"
#include "ParameterTable.h"
#include "Presets/FactoryPresets.h"
#include "Presets/UserPresets.h"
#include "Tuner/TunerSettings.h"
#include "Responses/CabinetDesignText.h"

#include <array>
#include <cmath>
#include <optional>

namespace
{
// One row per amplifier option, read by both the parser and the help, so a new row appears in
// both. The flag is matched exactly, while the description also ends up in messages such as
// "unknown cabinet".
struct ParameterOption
{
    const char* flag;
    const char* parameterID;
    const char* valueName;   // nullptr: a switch; "--no-<name>" turns it off
    const char* description;
};

// The array size has to follow the number of rows: with too few rows the rest would be filled with
// null flags, which the search would then compare against.
constexpr std::array<ParameterOption, 8> parameterOptions {{
    { "--amp",    ParameterId::ampModel, "VOICE", "amp voice" },
    { "--bass",   ParameterId::bass,     "0-10",  "Bass knob" },
    { "--mid",    ParameterId::mid,      "0-10",  "Mid knob" },
    { "--treble", ParameterId::treble,   "0-10",  "Treble knob" },
    { "--gain",   ParameterId::gain,     "0-10",  "Gain knob" },
    { "--cab",    ParameterId::cab,      "NAME",  "cabinet" },
    { "--volume", ParameterId::volume,   "0-10",  "Volume knob" },
    { "--bypass", ParameterId::bypass,   nullptr, "pass the audio through untouched (--no-bypass: process it)" },
}};

constexpr std::array<int, 3> supportedBitDepths { 16, 24, 32 };
constexpr int maximumBlockSize = 65536;
// Width to which the option names are padded: "  --bass 0-10" is filled with spaces to 24
// characters, then the description follows.
constexpr int helpColumn = 24;

// Returns a pointer into the constant table, valid for the whole run, or nullptr for an unknown
// flag.
const ParameterOption* findParameterOption (const juce::String& flag)
{
    for (const auto& option : parameterOptions)
        if (flag == option.flag)
            return &option;

    return nullptr;
}

/** The switch that "--no-<name>" turns off, if flag is one. */
const ParameterOption* findSwitchTurnedOffBy (const juce::String& flag)
{
    if (! flag.startsWith ("--no-"))
        return nullptr;

    // Cutting five characters turns "--no-bypass" into "bypass", which is looked up as "--bypass".
    // A knob has a value name, so "--no-bass" gives nullptr and ends as an unknown option.
    const auto* option = findParameterOption ("--" + flag.substring (5));
    return option != nullptr && option->valueName == nullptr ? option : nullptr;
}

std::optional<int> parseWholeNumber (const juce::String& text)
{
    const auto value = parseFiniteNumber (text);

    // Refuses fractions such as 2.5, and anything beyond a thousand million, so that the
    // conversion to int below cannot overflow.
    if (! value || *value != std::floor (*value) || std::abs (*value) > 1.0e9)
        return std::nullopt;

    return (int) *value;
}

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}

juce::String listOfQuoted (const juce::StringArray& names)
{
    juce::StringArray result;

    for (const auto& name : names)
        result.add (quoted (name));

    return result.joinIntoString (", ");
}

/** Turns the text after a parameter option into a plain parameter value, or an error. */
juce::String readParameterValue (const ParameterOption& option, const juce::RangedAudioParameter& parameter,
                                 const juce::String& text, float& plainValue)
{
    // A choice is given by its name, and its plain value is the item's position: the third name
    // gives 2.0. Case and outer spaces are ignored.
    if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
    {
        for (int index = 0; index < choice->choices.size(); ++index)
        {
            if (choice->choices[index].equalsIgnoreCase (text.trim()))
            {
                plainValue = (float) index;
                // Empty text means success here; a message means plainValue was not set.
                return {};
            }
        }

        return juce::String ("unknown ") + option.description + " " + quoted (text)
             + "; choose one of " + listOfQuoted (choice->choices);
    }

    // Both ends are allowed: on a knob from 0 to 10, 10 passes and 10.5 is refused. The value
    // stays plain here and is turned into 0 to 1 only when the renderer sets it.
    const auto range = parameter.getNormalisableRange().getRange();
    const auto value = parseFiniteNumber (text);

    if (! value)
        return juce::String (option.flag) + " needs a number from " + formatPlainNumber (range.getStart())
             + " to " + formatPlainNumber (range.getEnd()) + ", not " + quoted (text);

    if (*value < range.getStart() || *value > range.getEnd())
        return juce::String (option.flag) + " " + text + " is out of range: use "
             + formatPlainNumber (range.getStart()) + " to " + formatPlainNumber (range.getEnd());

    plainValue = (float) *value;
    return {};
}

/** Reads "--name value" or "--name=value"; advances index past what it used. */
struct ArgumentReader
{
    const juce::StringArray& arguments;
    int index = 0;

    bool atEnd() const { return index >= arguments.size(); }

    juce::String next() { return arguments[index++]; }

    std::optional<juce::String> valueAfter (const juce::String& inlineValue)
    {
        // A value after "=" is used without moving index, so the argument behind it is still read
        // as its own.
        if (inlineValue.isNotEmpty())
            return inlineValue;

        if (atEnd())
            return std::nullopt;

        // Takes the next argument whatever it looks like, so "--bass -3" reaches the range check
        // as -3 instead of being read as an option.
        return next();
    }
};

const FactoryPreset* findFactoryPreset (const juce::String& name)
{
    // Spaces around the name and its case do not matter; the pointer leads into the preset table
    // itself.
    for (const auto& preset : factoryPresets)
        if (name.trim().equalsIgnoreCase (preset.name))
            return &preset;

    return nullptr;
}

juce::StringArray getFactoryPresetNames()
{
    juce::StringArray names;

    for (const auto& preset : factoryPresets)
        names.add (preset.name);

    return names;
}

/** Every parameter of a factory preset, so the preset stands on its own whatever came before. */
std::vector<ParameterSetting> getPresetSettings (const FactoryPreset& preset)
{
    std::vector<ParameterSetting> settings;

    for (const auto& [parameterID, plainValue] : getParameterValues (preset))
        settings.push_back ({ parameterID, plainValue });

    return settings;
}

/** "-72, -62 or -52": where Light, Medium and Heavy close. */
juce::String gateCloseLevels()
{
    juce::StringArray levels;

    for (auto setting : allNoiseGateSettings)
        if (setting != NoiseGateSetting::off)
            levels.add (juce::String (getNoiseGateCloseLevelDb (setting), 0));

    // Joins all but the last with commas: three levels become "-72, -62" and then " or -52". Needs
    // at least one level in the list, since the last is read by its index.
    return levels.joinIntoString (", ", 0, levels.size() - 1) + " or " + levels[levels.size() - 1];
}

juce::String describeDefault (const juce::RangedAudioParameter& parameter)
{
    // JUCE gives the default as 0 to 1, so it is converted first; for a choice the plain value is
    // the item's index.
    const auto plain = parameter.convertFrom0to1 (parameter.getDefaultValue());

    if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
        return quoted (choice->choices[(int) plain]);

    // Tested before the plain number, so a switch is shown as on or off rather than as 1 or 0.
    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return plain > 0.5f ? "on" : "off";

    return formatPlainNumber (plain);
}
}

//==============================================================================
ParsedRenderOptions parseRenderOptions (const juce::StringArray& arguments,
                                        const juce::AudioProcessorValueTreeState& parameters)
{
    ParsedRenderOptions result;
    auto& options = result.options;
    juce::StringArray positional;
    ArgumentReader reader { arguments };

    // Parse errors leave through here with the message set. The options read so far stay in the
    // result, so a caller must ask failed() before using them.
    const auto fail = [&result] (const juce::String& message)
    {
        result.error = message;
        return result;
    };

    const auto workingDirectory = juce::File::getCurrentWorkingDirectory();

    while (! reader.atEnd())
    {
        const auto argument = reader.next();

        // An argument without a leading dash is a file name, and so is a lone "-". A file whose
        // name starts with a dash can be given as "./-take.wav".
        if (! argument.startsWith ("-") || argument == "-")
        {
            positional.add (argument);
            continue;
        }

        // Splits at the first "=" only: "--design=speaker=Alnico,amp=EL34" gives the flag
        // "--design" and the value "speaker=Alnico,amp=EL34". Without "=" the flag is the whole
        // argument and the value is empty.
        const auto flag = argument.upToFirstOccurrenceOf ("=", false, false);
        const auto inlineValue = argument.fromFirstOccurrenceOf ("=", false, false);

        // Called only by the branches that need a value, so a switch such as --quiet leaves the
        // next argument alone. It returns false when the arguments have run out.
        const auto requireValue = [&] (juce::String& value) -> bool
        {
            if (auto text = reader.valueAfter (inlineValue))
            {
                value = *text;
                return true;
            }

            return false;
        };

        juce::String value;

        if (flag == "--help" || flag == "-h")
        {
            // Only noted: the loop goes on, so a wrong option after it still ends as an error.
            options.showHelp = true;
        }
        else if (flag == "--design-options")
        {
            options.showDesignOptions = true;
        }
        else if (flag == "--design")
        {
            if (! requireValue (value))
                return fail ("--design needs key=value,… (see --design-options)");

            const auto design = parseCabinetDesignText (value);

            if (design.failed())
                return fail ("--design: " + design.error);

            options.design = design.design;
        }
        else if (flag == "--write-response")
        {
            if (! requireValue (value))
                return fail ("--write-response needs a file name");

            // A relative name is taken from the working directory; an absolute path stays as it
            // is.
            options.responseOutput = workingDirectory.getChildFile (value);
        }
        else if (flag == "--quiet" || flag == "-q")
        {
            options.quiet = true;
        }
        else if (flag == "--state")
        {
            if (! requireValue (value))
                return fail ("--state needs a file name");

            options.stateFile = workingDirectory.getChildFile (value);
        }
        else if (flag == "--preset")
        {
            if (! requireValue (value))
                return fail ("--preset needs a preset name (see --help)");

            if (const auto* preset = findFactoryPreset (value))
            {
                // Appending keeps the order: in "--gain 3 --preset NAME --gain 7" the preset
                // covers the 3 and the 7 covers the preset. Quality, gate and design given earlier
                // stay.
                const auto settings = getPresetSettings (*preset);
                options.parameters.insert (options.parameters.end(), settings.begin(), settings.end());
            }
            else
            {
                // The player's own presets come after the factory's, which they cannot hide.
                const auto ownPresets = findUserPresets (parameters);
                // The pointer refers to an entry found in ownPresets, so the list has to stay
                // alive until the entry's state has been stored.
                const auto* own = findUserPresetNamed (ownPresets, value);

                if (own == nullptr)
                    return fail ("unknown preset " + quoted (value) + "; choose one of " + listOfQuoted (getFactoryPresetNames())
                                 + " or one of your own in " + quoted (getUserPresetFolder().getFullPathName()));

                // A file that exists but cannot be used is named by its path, apart from the
                // unknown name above.
                if (! own->isUsable())
                    return fail (quoted (own->file.getFullPathName()) + " is damaged, or not a PELLMORA preset");

                // The processor reads the whole state, so the preset plays with everything it
                // keeps beside the parameters, as a host would restore it.
                options.ownPresetState = own->state;
                // The renderer applies these after the preset's state, so earlier ones would
                // override the preset if they stayed. A --state file may stay: it is restored
                // before the preset.
                options.parameters.clear();
                options.quality.reset();
                options.gate.reset();
                options.design.reset();
            }
        }
        else if (flag == "--block-size")
        {
            if (! requireValue (value))
                return fail ("--block-size needs a number of samples");

            const auto blockSize = parseWholeNumber (value);

            // The empty case is tested first, so the value is read only when there is one.
            if (! blockSize || *blockSize < 1 || *blockSize > maximumBlockSize)
                return fail ("--block-size " + value + " is out of range: use 1 to " + juce::String (maximumBlockSize));

            options.blockSize = *blockSize;
        }
        else if (flag == "--quality")
        {
            if (! requireValue (value) || ! (value.equalsIgnoreCase ("standard") || value.equalsIgnoreCase ("high")))
                return fail ("--quality needs standard or high");

            options.quality = value.equalsIgnoreCase ("high") ? AmpQuality::high : AmpQuality::standard;
        }
        else if (flag == "--gate")
        {
            // Goes through the gate settings and compares each one's text, ignoring case; an
            // unknown word gives an empty optional.
            const auto known = [] (const juce::String& text)
            {
                for (auto setting : allNoiseGateSettings)
                    if (text.equalsIgnoreCase (noiseGateToPropertyText (setting)))
                        return std::optional<NoiseGateSetting> (setting);

                return std::optional<NoiseGateSetting>();
            };

            if (! requireValue (value) || ! known (value))
                return fail ("--gate needs off, light, medium or heavy");

            options.gate = known (value);
        }
        else if (flag == "--tuner")
        {
            options.tunerReadout = true;
        }
        else if (flag == "--a4")
        {
            // A missing value and text that is no whole number both become nullopt, so one message
            // serves both; 440.5 is refused this way too.
            const auto referenceHz = requireValue (value) ? parseWholeNumber (value) : std::nullopt;

            if (! referenceHz || *referenceHz < lowestTunerReferenceHz || *referenceHz > highestTunerReferenceHz)
                return fail ("--a4 needs a whole number of hertz from " + juce::String (lowestTunerReferenceHz)
                             + " to " + juce::String (highestTunerReferenceHz));

            options.tunerReferenceHz = *referenceHz;
        }
        else if (flag == "--bits")
        {
            if (! requireValue (value))
                return fail ("--bits needs 16, 24 or 32");

            const auto bits = parseWholeNumber (value);

            if (! bits || std::find (supportedBitDepths.begin(), supportedBitDepths.end(), *bits) == supportedBitDepths.end())
                return fail ("--bits " + value + " is not supported: use 16, 24 or 32");

            options.bitsPerSample = *bits;
        }
        else if (const auto* option = findParameterOption (flag))
        {
            auto* parameter = parameters.getParameter (option->parameterID);
            jassert (parameter != nullptr);

            // On for a switch, which has no text to read; options with a value overwrite it.
            float plainValue = 1.0f;

            if (option->valueName != nullptr)
            {
                if (! requireValue (value))
                    return fail (juce::String (option->flag) + " needs a value (" + option->valueName + ")");

                const auto error = readParameterValue (*option, *parameter, value, plainValue);

                if (error.isNotEmpty())
                    return fail (error);
            }
            else if (inlineValue.isNotEmpty())
            {
                // Refused rather than ignored, because "--bypass=off" would otherwise turn the
                // bypass on.
                return fail (juce::String (option->flag) + " takes no value");
            }

            options.parameters.push_back ({ option->parameterID, plainValue });
        }
        else if (const auto* switchOption = findSwitchTurnedOffBy (flag))
        {
            options.parameters.push_back ({ switchOption->parameterID, 0.0f });
        }
        else
        {
            return fail ("unknown option " + flag + " (see --help)");
        }
    }

    // Leaves before the file names are checked, since "--help" alone names none.
    if (options.showHelp || options.showDesignOptions)
        return result;

    if (options.tunerReadout)
    {
        // Catches settings wherever they stood on the line, before or after --tuner, because it
        // runs after the loop. An own preset shows by its state, a factory preset by its
        // parameters.
        if (! options.parameters.empty() || options.stateFile != juce::File() || ! options.ownPresetState.isEmpty()
            || options.quality || options.gate || options.design)
            return fail ("--tuner only listens to the input: it takes no amplifier settings");

        if (positional.size() != 1)
            return fail ("--tuner takes one input file and writes no output (see --help)");

        options.input = workingDirectory.getChildFile (positional[0]);
        return result;
    }

    if (options.writesResponseOnly())
    {
        // main dereferences the design on this path, so this check must stay ahead of the return.
        if (! options.design)
            return fail ("--write-response needs a --design to write");

        if (! positional.isEmpty())
            return fail ("--write-response writes the response alone; leave out " + positional.joinIntoString (" "));

        if (! options.responseOutput.hasFileExtension ("wav"))
            return fail ("the response is always a WAV file; give it a .wav name, not " + quoted (options.responseOutput.getFileName()));

        return result;
    }

    if (positional.size() != 2)
        return fail (positional.size() < 2 ? "name an input file and an output file (see --help)"
                                           : "too many file names: " + positional.joinIntoString (" "));

    options.input = workingDirectory.getChildFile (positional[0]);
    options.output = workingDirectory.getChildFile (positional[1]);

    // The extension's case does not matter, so "take.WAV" passes.
    if (! options.output.hasFileExtension ("wav"))
        return fail ("the output is always a WAV file; give it a .wav name, not " + quoted (options.output.getFileName()));

    // Compares the paths and also what they lead to, so an output that is a symbolic link to the
    // input is refused too.
    if (options.output == options.input || options.output.getLinkedTarget() == options.input.getLinkedTarget())
        return fail ("the output file must not be the input file");

    // Whether the files exist is not tested here; renderFile does that.
    return result;
}

juce::String getRenderHelpText (const juce::AudioProcessorValueTreeState& parameters)
{
    juce::String text;
    text << "Usage: pellmora-render [options] INPUT OUTPUT.wav\n"
         << "       pellmora-render --tuner [--a4 HZ] INPUT\n"
         << "       pellmora-render --design D --write-response RESPONSE.wav\n"
         << "       pellmora-render --design-options\n"
         << "\n"
         << "Runs an audio file through the PELLMORA amplifier offline and writes the result as WAV.\n"
         << "INPUT may be WAV, AIFF, FLAC or Ogg Vorbis, mono or stereo; the output keeps its channel\n"
         << "count, its sample rate and its length. The output is written to a temporary file next to\n"
         << "it and renamed only when complete, so a failed run leaves an existing OUTPUT untouched.\n"
         << "\n"
         << "Amplifier settings (every one optional; unset ones keep the plug-in's default or the\n"
         << "value from --state):\n";

    // Defaults and choice names are read from the live parameters, so these lines follow a change
    // in the plug-in.
    for (const auto& option : parameterOptions)
    {
        const auto* parameter = parameters.getParameter (option.parameterID);
        jassert (parameter != nullptr);

        auto line = juce::String ("  ") + option.flag;

        if (option.valueName != nullptr)
            line << " " << option.valueName;

        text << line.paddedRight (' ', helpColumn) << option.description << " (default "
             << describeDefault (*parameter) << ")\n";

        if (const auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (parameter))
            text << juce::String().paddedRight (' ', helpColumn) << "one of " << listOfQuoted (choice->choices) << "\n";
    }

    // The block size limit, tuner range, gate levels, preset names and folder are filled in from
    // code, but defaults such as 512 samples and 32 bits are plain text and must be changed by
    // hand along with RenderOptions.
    text << "\n"
         << "Other options:\n"
         << "  --state FILE          start from a saved PELLMORA state block; the options above override it\n"
         << "  --preset NAME         start from a factory preset; options after it override it. One of\n"
         << "                        " << listOfQuoted (getFactoryPresetNames()) << ",\n"
         << "                        or one of your own presets (saved from the app), which also sets\n"
         << "                        the gate and amp quality it was saved with (options before it go), in\n"
         << "                        " << getUserPresetFolder().getFullPathName() << "\n"
         << "  --block-size N        samples per processing block, 1 to " << maximumBlockSize << " (default 512)\n"
         << "  --quality Q           amp stage: standard or high (oversampled: cleaner high notes at high\n"
         << "                        gain, more CPU time); default: the state's, else standard\n"
         << "  --gate G              noise gate before the amp: off, light, medium or heavy (closes below\n"
         << "                        " << gateCloseLevels() << " dBFS of input); default: the state's, else off\n"
         << "  --bits 32|24|16       output sample format (default 32: floating point, keeps peaks above\n"
         << "                        full scale; 24 and 16 clip them and report how many samples clipped)\n"
         << "  --tuner               render nothing: print what the tuner hears in INPUT, one line per\n"
         << "                        quarter of a second: \"0.25 s  E2  +0.3 cents\", or \"0.25 s  -\" for no note\n"
         << "  --a4 HZ               the pitch the tuner calls A4, " << lowestTunerReferenceHz << " to "
         << highestTunerReferenceHz << " (default " << defaultTunerReferenceHz << ")\n"
         << "  --design D            play through a cabinet of your own design, as the cabinet chosen:\n"
         << "                        key=value pairs joined by commas, such as\n"
         << "                        \"speaker=Alnico,box=Closed 2x12,amp=EL34,mic=Dynamic,place=0.4,distance=3,room=0.2\";\n"
         << "                        keys left out keep the default design's values; cabinet=NAME starts\n"
         << "                        from the design a factory cabinet's response was made from\n"
         << "  --design-options      every key of --design with its choices or range, one per line\n"
         << "  --write-response F    with --design: write the design's response alone to F (24-bit mono\n"
         << "                        48 kHz WAV), instead of rendering INPUT\n"
         << "  --quiet, -q           no progress bar (it is also off when stderr is not a terminal)\n"
         << "  --help, -h            this text\n"
         << "\n"
         << "Values may also be written as --name=value. Names of voices and cabinets ignore case;\n"
         << "quote names with spaces: --cab \"4x12 V30\". The processing rate is the input's own rate.\n"
         << "\n"
         << "Exit status: 0 done, 1 the render failed, 2 the command line was wrong.\n";

    return text;
}
