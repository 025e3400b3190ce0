// A player's own cabinet response, dropped on the faceplate or picked from its menu: checked,
// copied into the player's folder, played from the next block, and marked in the cabinet menu.

#include "EditorTestAccess.h"
#include "ImpulseResponseFixtures.h"
#include "Responses/ImpulseResponseFile.h"
#include "Responses/OwnResponses.h"

#include <sys/stat.h>

#include <functional>
#include <limits>
#include <regex>

namespace
{
// These are indices into cabinets, counted from 0. Item ids in the cabinet menu are one higher, so
// v30 is item 6.
constexpr int v30 = 5;          // shares its file with "4x12 Modern"
constexpr int modern = 3;
constexpr int studio = 7;       // has no response file

// A file that is missing or cannot be read gives an empty block, which differs from the bytes of
// any file that has content.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// Each test starts with the factory response for v30 loaded and a window open on it. Responses are
// told apart by their length: the factory one has 1200 samples, so the tests give the player's
// files other lengths and ask the convolution for its size.
class OwnResponseDrop : public ScratchImpulseResponseFolder
{
protected:
    void SetUp() override
    {
        ScratchImpulseResponseFolder::SetUp();
        ASSERT_TRUE (dropped.createDirectory().wasOk());
        writeWav (fileOf (v30), makeTestResponse (2, 1200));

        setPlainValue (processor, "cab", (float) v30);
        processor.prepareToPlay (48000.0, 256);
        processBlock();
        // The factory file has to be playing before a test acts; otherwise a later check that it
        // plays again, or has been replaced, would prove nothing.
        ASSERT_EQ (processor.getLoadedImpulseResponsePath(), fileOf (v30).getFullPathName());

        editor.reset (dynamic_cast<PellmoraAudioProcessorEditor*> (processor.createEditor()));
        access = std::make_unique<PellmoraAudioProcessorEditorTestAccess> (PellmoraAudioProcessorEditorTestAccess { *editor });
    }

    // The editor goes first, because closing it waits for a file still being put in place, and
    // that file may lie in the folder deleted two steps later.
    void TearDown() override
    {
        editor.reset();
        processor.releaseResources();
        dropped.deleteRecursively();
        ScratchImpulseResponseFolder::TearDown();
    }

    // What the message thread and the audio thread do next: the loader reads, a block takes it.
    void processBlock()
    {
        // Runs a pending update at once on this thread, without the message loop. It has to come
        // before the block, which could not take up the new response otherwise.
        processor.handleUpdateNowIfNeeded();
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    // A dropped file is put in place on the window's own thread; its outcome comes back as a message.
    void waitForTheOutcome()
    {
        // Allows up to 2000 turns of 5 ms, about 10 s, and leaves as soon as the work is done. The
        // message loop has to run here, since the outcome is delivered through it.
        for (int i = 0; i < 2000 && access->responsesMenu().isPuttingFileInPlace(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        ASSERT_FALSE (access->responsesMenu().isPuttingFileInPlace());
    }

    // Goes through the calls a real drag makes, in their order, and returns without waiting, so a
    // test can look at the window while the file is still in hand.
    void letGo (const juce::File& file)
    {
        const juce::StringArray files { file.getFullPathName() };
        ASSERT_TRUE (editor->isInterestedInFileDrag (files));
        editor->fileDragEnter (files, 100, 100);
        editor->filesDropped (files, 100, 100);
    }

    // Once this returns, the notice holds the outcome and no longer the words shown during
    // reading.
    void drop (const juce::File& file)
    {
        letGo (file);
        waitForTheOutcome();
    }

    // Writes a mono 16-bit file. The default rate is the one the processor is prepared with, so a
    // test can expect numSamples back as the size of the loaded response.
    juce::File writeResponse (const juce::String& name, int numSamples, double rate = 48000.0)
    {
        const auto file = dropped.getChildFile (name);
        writeWav (file, makeTestResponse (1, numSamples), rate, 16);
        return file;
    }

    // Looks items up by id and not by position, so the texts come out in the order of cabinets,
    // ready to compare with getCabinetNames().
    juce::StringArray cabinetItemTexts()
    {
        juce::StringArray texts;

        for (int id = 1; id <= (int) cabinets.size(); ++id)
            texts.add (EditorChildren { *editor }.cabBox().getItemText (EditorChildren { *editor }.cabBox().indexOfItemId (id)));

        return texts;
    }

    // Takes indices into cabinets and adds the mark to those names, leaving the others plain. The
    // words are spelled out here, so a change to them in the window makes the tests fail.
    juce::StringArray expectedMarks (std::initializer_list<int> marked)
    {
        auto texts = getCabinetNames();

        for (auto cabIndex : marked)
            texts.set (cabIndex, texts[cabIndex] + juce::String::fromUTF8 (" \u2014 your response"));

        return texts;
    }

    // Lists files and folders but leaves hidden ones out. Tests pair it with a search that
    // includes hidden files, so a leftover temporary file shows up in one count or the other.
    juce::Array<juce::File> filesInPlayersFolder()
    {
        return player.responses.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false);
    }

    // Builds the menu afresh on every call, so the texts reflect the cabinet and the player's
    // folder as they are at that moment.
    juce::StringArray itemsOfTheFaceplateMenu()
    {
        juce::PopupMenu menu;
        access->responsesMenu().addOwnResponseItemsTo (menu);
        juce::StringArray texts;

        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            texts.add (items.getItem().text);

        return texts;
    }

    // Runs the item's action directly, without showing a menu. An unknown text fails the test, so
    // a reworded item cannot pass as an action that did nothing.
    void chooseMenuItem (const juce::String& text)
    {
        juce::PopupMenu menu;
        access->responsesMenu().addOwnResponseItemsTo (menu);

        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            if (items.getItem().text == text)
                return items.getItem().action();

        FAIL() << "no item " << text;
    }

    // Members are built in this order and destroyed in reverse: the player's folder is there
    // before the processor is constructed and outlasts both it and the editor.
    const ScratchUserFolder player;
    const juce::File dropped = getDevelopmentFolder().getChildFile ("dropped files");
    PellmoraAudioProcessor processor;
    std::unique_ptr<PellmoraAudioProcessorEditor> editor;
    std::unique_ptr<PellmoraAudioProcessorEditorTestAccess> access;
};

const juce::String ellipsis = juce::String::fromUTF8 ("\u2026");

//==============================================================================
TEST_F (OwnResponseDrop, AUsableFileIsCopiedInPlaysAtOnceAndIsMarkedForBothCabinetsThatShareIt)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    const auto good = writeResponse ("my cab.wav", 2400);
    juce::StringArray two;
    two.add (good.getFullPathName());
    two.add (dropped.getChildFile ("another.wav").getFullPathName());
    // Two files together are turned down, although the first of them is accepted when it is
    // dropped alone further down.
    EXPECT_FALSE (editor->isInterestedInFileDrag (two));

    editor->fileDragEnter ({ good.getFullPathName() }, 10, 10);
    EXPECT_EQ (access->noticeText(), "Drop to use for 4x12 V30 (and 4x12 Modern)");
    editor->fileDragExit ({ good.getFullPathName() });
    EXPECT_TRUE (access->noticeText().isEmpty());

    drop (good);

    EXPECT_EQ (access->noticeText(), "Playing your response on 4x12 V30 and 4x12 Modern");
    EXPECT_EQ (bytesOf (player.fileOf (v30)), bytesOf (good));
    EXPECT_EQ (filesInPlayersFolder().size(), 1) << "nothing was there to keep";
    EXPECT_EQ (player.responses.findChildFiles (juce::File::findFiles, false, "*").size(), 1)
        << "the temporary file is gone";

    // The notice already says the response is playing, but the loaded path changes only after the
    // loader has run and a block has been processed.
    processBlock();
    EXPECT_EQ (processor.getLoadedImpulseResponsePath(), player.fileOf (v30).getFullPathName());

    EXPECT_EQ (cabinetItemTexts(), expectedMarks ({ modern, v30 }));
    // Rewriting the item texts must not disturb the choice: item 6 stays selected and the
    // parameter stays at 5.
    EXPECT_EQ (EditorChildren { *editor }.cabBox().getSelectedId(), v30 + 1);
    EXPECT_EQ ((int) plainValue (processor, "cab"), v30);

    // Item ids have to stay in step with positions, id 1 at position 0 and so on, since a
    // cabinet's index is taken to be its id less one.
    for (int id = 1; id <= (int) cabinets.size(); ++id)
        EXPECT_EQ (EditorChildren { *editor }.cabBox().getItemId (id - 1), id);

    EXPECT_EQ (itemsOfTheFaceplateMenu(),
               juce::StringArray (juce::Array<juce::String> { "Use your own response for 4x12 V30 (also changes 4x12 Modern)" + ellipsis,
                                                              "Use the factory response for 4x12 V30 and 4x12 Modern" }));

    juce::MemoryBlock stateAfter;
    processor.getStateInformation (stateAfter);
    EXPECT_EQ (stateAfter, state) << "a response of the player's is no part of a project";
}

// What the file chooser calls with the file it was given does exactly what a drop does.
TEST_F (OwnResponseDrop, AnEarlierResponseIsKeptBesideItWithTheDateAndTheChoosersFolderIsRemembered)
{
    const auto first = writeResponse ("first.wav", 1000);
    drop (first);

    const auto second = writeResponse ("second.wav", 3000);
    // Hands over the file and the cabinet's index directly, so no dialog opens. The work still
    // happens on the other thread, hence the wait.
    access->responsesMenu().useOwnResponseFile (second, v30);
    waitForTheOutcome();

    EXPECT_EQ (bytesOf (player.fileOf (v30)), bytesOf (second));
    EXPECT_EQ (ResponsesMenu::getFolderToChooseFrom(), dropped);

    // The pattern matches the kept copy alone, because the file now in use has the cabinet's plain
    // file name.
    const auto kept = player.responses.findChildFiles (juce::File::findFiles, false, "* (replaced *).wav");
    ASSERT_EQ (kept.size(), 1);
    EXPECT_EQ (bytesOf (kept[0]), bytesOf (first));

    const auto name = kept[0].getFileName();
    const juce::String stem = juce::String (cabinets[v30].impulseResponseFileName).upToLastOccurrenceOf (".wav", false, false);
    EXPECT_TRUE (name.startsWith (stem + " (replaced 20")) << name;
    // regex_match has to consume the whole rest of the name, so anything between the time and
    // ".wav", or after it, fails the test.
    EXPECT_TRUE (std::regex_match (name.fromFirstOccurrenceOf (stem, false, false).toStdString(),
                                   std::regex (R"( \(replaced \d{4}-\d{2}-\d{2} \d{2}-\d{2}-\d{2}\)\.wav)"))) << name;

    processBlock();
    EXPECT_EQ (processor.getLoadedImpulseResponsePath(), player.fileOf (v30).getFullPathName());
    // 3000 samples can only be the second file; the first has 1000 and the factory response 1200.
    EXPECT_EQ (processor.getConvolution().getCurrentIRSize(), 3000);
}

TEST_F (OwnResponseDrop, TheFactoryItemMovesThePlayersFileAsideAndTheShippedResponsePlaysAgain)
{
    drop (writeResponse ("mine.wav", 1500));
    processBlock();

    // No message loop runs between this and the checks, so the action has to have moved the file,
    // set the notice and renamed the menu items by the time it returns.
    chooseMenuItem ("Use the factory response for 4x12 V30 and 4x12 Modern");

    EXPECT_FALSE (player.fileOf (v30).exists());
    EXPECT_EQ (player.responses.findChildFiles (juce::File::findFiles, false, "* (replaced *).wav").size(), 1);
    EXPECT_EQ (access->noticeText(), "Playing the factory response on 4x12 V30 and 4x12 Modern; yours is kept beside it "
                                     "in your responses folder");
    EXPECT_EQ (cabinetItemTexts(), getCabinetNames());
    // With the player's file gone, the item for returning to the factory response goes too, and
    // the one for choosing a file remains.
    EXPECT_EQ (itemsOfTheFaceplateMenu(),
               juce::StringArray (juce::String ("Use your own response for 4x12 V30 (also changes 4x12 Modern)") + ellipsis));

    processBlock();
    EXPECT_EQ (processor.getLoadedImpulseResponsePath(), fileOf (v30).getFullPathName());
}

TEST_F (OwnResponseDrop, StudioIrHasNoResponseFileSoNoItemsAndADropIsRefused)
{
    setPlainValue (processor, "cab", (float) studio);
    EXPECT_TRUE (itemsOfTheFaceplateMenu().isEmpty());

    // The drag itself is still accepted, as letGo() asserts, so the player is told why the file is
    // not used instead of seeing the drop ignored.
    drop (writeResponse ("mine.wav", 1500));
    EXPECT_EQ (access->noticeText(), "Not used: Studio IR has no response file");
    // Not even the folder is created when a drop is refused.
    EXPECT_FALSE (player.responses.exists());
}

// The window is never held up by a large file: the drop only hands it on, and says so.
TEST_F (OwnResponseDrop, ADroppedFileIsReadOnAThreadOfItsOwnWhileTheWindowSaysSo)
{
    const auto good = writeResponse ("my cab.wav", 2400);

    letGo (good);
    // The outcome arrives as a message and no messages have been run since the drop, so these
    // words are still showing even if the thread has already finished.
    EXPECT_EQ (access->noticeText(), "Reading my cab.wav" + juce::String::fromUTF8 ("\u2026"));
    EXPECT_TRUE (access->responsesMenu().isPuttingFileInPlace());

    waitForTheOutcome();
    EXPECT_EQ (access->noticeText(), "Playing your response on 4x12 V30 and 4x12 Modern");
    EXPECT_EQ (bytesOf (player.fileOf (v30)), bytesOf (good));
}

// Closing the window waits for the file in hand; the outcome then reaches the processor alone.
TEST_F (OwnResponseDrop, AFileDroppedAsTheWindowClosesIsPutInPlaceAndPlays)
{
    const auto good = writeResponse ("my cab.wav", 2400);

    letGo (good);
    // The access object holds a reference to the editor, so it goes before the editor does.
    access.reset();
    editor.reset();
    // There is no waiting here: the editor's destructor must not return until the copy is
    // complete.
    EXPECT_EQ (bytesOf (player.fileOf (v30)), bytesOf (good));

    // The processor hears of the new file through the message loop, and its path changes after a
    // block, so each turn runs both, for up to 200 turns.
    for (int i = 0; i < 200 && processor.getLoadedImpulseResponsePath() != player.fileOf (v30).getFullPathName(); ++i)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        processBlock();
    }

    EXPECT_EQ (processor.getLoadedImpulseResponsePath(), player.fileOf (v30).getFullPathName());
    EXPECT_EQ (processor.getConvolution().getCurrentIRSize(), 2400);
}

// While a file is dragged only its header is read: what only its decoded sound shows is told
// once it is dropped.
TEST_F (OwnResponseDrop, WhileAFileIsDraggedOnlyItsHeaderIsRead)
{
    auto samples = makeTestResponse (1, 1500);
    // One sample among 1500 is not a number. The header stays correct, and the 32-bit format below
    // stores floats, so the value survives the writing.
    samples.setSample (0, 700, std::numeric_limits<float>::quiet_NaN());
    const auto file = dropped.getChildFile ("damaged.wav");
    writeWav (file, samples, 48000.0, 32);

    editor->fileDragEnter ({ file.getFullPathName() }, 10, 10);
    EXPECT_EQ (access->noticeText(), "Drop to use for 4x12 V30 (and 4x12 Modern)");

    drop (file);
    EXPECT_EQ (access->noticeText(), "Not used: the sound in this WAV file is damaged");
    EXPECT_FALSE (player.fileOf (v30).exists());
}

//==============================================================================
struct OtherFormat
{
    const char* name;
    const char* extension;
    // Returns a new object that the caller owns; writeInFormat() puts it straight into a
    // unique_ptr.
    std::function<juce::AudioFormat*()> make;
    int bitsPerSample;
    // Decides whether the kept samples are compared one by one with the source. Vorbis changes
    // them, so for it only the container, rate and channels are checked.
    bool isLossless;
};

void PrintTo (const OtherFormat& format, std::ostream* os)   { *os << format.name; }

// Hands the file back so that it can be written and named in one expression. The leading :: in the
// body is needed to reach the global helper, which this function's own name hides.
juce::File writeInFormat (const juce::File& file, const OtherFormat& format, const juce::AudioBuffer<float>& samples, double rate)
{
    std::unique_ptr<juce::AudioFormat> audioFormat (format.make());
    ::writeInFormat (*audioFormat, file, samples, rate, format.bitsPerSample);
    return file;
}

const OtherFormat otherFormats[] {
    { "Flac", ".flac", [] { return new juce::FlacAudioFormat(); }, 24, true },
    { "Aiff", ".aiff", [] { return new juce::AiffAudioFormat(); }, 24, true },
    { "OggVorbis", ".ogg", [] { return new juce::OggVorbisAudioFormat(); }, 16, false },
};

class OtherFormatDrop : public OwnResponseDrop, public ::testing::WithParamInterface<OtherFormat> {};

TEST_P (OtherFormatDrop, IsDecodedAndKeptAsAWavFileUnderTheCabinetsName)
{
    // 44100 Hz differs from the processor's 48000 Hz, so the rate check below shows that the kept
    // file was not resampled on its way in.
    const auto source = writeInFormat (dropped.getChildFile (juce::String ("my cab") + GetParam().extension),
                                       GetParam(), makeTestResponse (2, 2400), 44100.0);

    editor->fileDragEnter ({ source.getFullPathName() }, 10, 10);
    EXPECT_EQ (access->noticeText(), "Drop to use for 4x12 V30 (and 4x12 Modern)");
    drop (source);
    EXPECT_EQ (access->noticeText(), "Playing your response on 4x12 V30 and 4x12 Modern");

    const auto kept = readImpulseResponseFile (player.fileOf (v30));
    ASSERT_TRUE (kept.has_value());
    // The bytes have to be those of a WAV file whatever the source was; renaming a FLAC file to
    // the cabinet's name would fail here.
    EXPECT_TRUE (bytesOf (player.fileOf (v30)).toString().startsWith ("RIFF"));
    EXPECT_EQ (kept->sampleRate, 44100.0);
    EXPECT_EQ (kept->buffer->getNumChannels(), 2);

    if (GetParam().isLossless)
    {
        // Compares with what the source file decodes to and not with the floats it was made from,
        // since writing them as 24-bit integers has already rounded them.
        const auto original = readImpulseResponseFile (source);
        ASSERT_TRUE (original.has_value());
        ASSERT_EQ (kept->buffer->getNumSamples(), 2400);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 2400; ++i)
                ASSERT_EQ (kept->buffer->getSample (channel, i), original->buffer->getSample (channel, i)) << channel << ", " << i;
    }

    EXPECT_EQ (cabinetItemTexts(), expectedMarks ({ modern, v30 }));
    processBlock();
    EXPECT_EQ (processor.getLoadedImpulseResponsePath(), player.fileOf (v30).getFullPathName());
}

// The same check and the same words as for WAV files; what will be refused is said while the
// file is dragged.
TEST_P (OtherFormatDrop, TooLongIsRefusedWhileItIsDraggedAndChangesNothing)
{
    // 48000 * 5 samples at 48000 Hz last 5.0 s, one second over the limit, and the header is
    // enough to tell.
    const auto source = writeInFormat (dropped.getChildFile (juce::String ("long") + GetParam().extension),
                                       GetParam(), makeTestResponse (1, 48000 * 5), 48000.0);
    const juce::String expected ("Not used: 5.0 s long; a response may last 4 s");

    editor->fileDragEnter ({ source.getFullPathName() }, 10, 10);
    EXPECT_EQ (access->noticeText(), expected);
    drop (source);
    EXPECT_EQ (access->noticeText(), expected);
    EXPECT_FALSE (player.responses.exists());
}

INSTANTIATE_TEST_SUITE_P (Formats, OtherFormatDrop, ::testing::ValuesIn (otherFormats),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// A refused WAV file says why while it is dragged, in the words the drop then shows.
TEST_F (OwnResponseDrop, ARefusedFileSaysWhyWhileItIsDragged)
{
    // 297600 samples at 48000 Hz last 6.2 s. The file is never dropped, so the words can come only
    // from the drag.
    const auto tooLong = writeResponse ("long.wav", 297600);
    editor->fileDragEnter ({ tooLong.getFullPathName() }, 10, 10);
    EXPECT_EQ (access->noticeText(), "Not used: 6.2 s long; a response may last 4 s");
    editor->fileDragExit ({ tooLong.getFullPathName() });
    EXPECT_TRUE (access->noticeText().isEmpty());
}

//==============================================================================
// A desktop without a file manager: xdg-open missing, or there and finding nothing to open a
// folder with (its exit status 3). The window shows the folder's path and copies it.
class NoFileManager : public OwnResponseDrop, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        OwnResponseDrop::SetUp();
        ASSERT_TRUE (bin.createDirectory().wasOk());

        // The parameter is the text of the script itself. An empty one leaves the folder bare, so
        // xdg-open is not found at all.
        if (juce::String (GetParam()).isNotEmpty())
        {
            const auto opener = bin.getChildFile ("xdg-open");
            ASSERT_TRUE (opener.replaceWithText (GetParam()));
            ASSERT_TRUE (opener.setExecutePermission (true));
        }

        // Copied into a string because setenv() may invalidate the pointer that getenv() returned.
        // PATH is then replaced, not extended, so an xdg-open installed on this machine cannot be
        // found.
        path = getenv ("PATH");
        setenv ("PATH", bin.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        setenv ("PATH", path.c_str(), 1);
        bin.deleteRecursively();
        OwnResponseDrop::TearDown();
    }

    const juce::File bin = dropped.getChildFile ("bin");
    std::string path;
};

TEST_P (NoFileManager, OpeningTheFolderShowsItsPathAndCopiesIt)
{
    // Gives the clipboard other content first, so a path left there by an earlier case cannot pass
    // for a fresh copy.
    juce::SystemClipboard::copyTextToClipboard ("something else");
    access->responsesMenu().openResponsesFolder();

    // Waits up to 5 s for the first notice to appear, whatever it says; the text is checked
    // afterwards.
    for (int i = 0; i < 500 && access->noticeText().isEmpty(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (access->noticeText(), "No file manager here; the path is copied: " + player.responses.getFullPathName());
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), player.responses.getFullPathName());
    // Nothing has been dropped in this test, so opening the folder is what created it.
    EXPECT_TRUE (player.responses.isDirectory());
}

// Test names may hold letters, digits and underscores only, so the script text cannot serve as one
// and a name is chosen by whether it is empty.
INSTANTIATE_TEST_SUITE_P (Desktops, NoFileManager, ::testing::Values ("", "#!/bin/sh\nexit 3\n"),
                          [] (const auto& testCase) { return juce::String (testCase.param).isEmpty() ? "WithoutXdgOpen" : "XdgOpenFindsNothing"; });

//==============================================================================
struct RefusedFile
{
    const char* name;
    // Creates the file inside the given folder and returns it. It runs within the test, because
    // that folder does not exist yet when the table is built.
    std::function<juce::File (const juce::File& folder)> make;
    const char* message;
};

void PrintTo (const RefusedFile& refused, std::ostream* os)   { *os << refused.name; }

// The two values set the length: 297600 at 48000 Hz is 6.2 s, too long, while 500 at 2000 Hz is
// 0.25 s, so there only the rate is at fault.
juce::File wavOf (const juce::File& folder, int numSamples, double rate)
{
    const auto file = folder.getChildFile ("refused.wav");
    writeWav (file, makeTestResponse (1, numSamples), rate, 16);
    return file;
}

// The same text is refused differently by extension: as .wav it is none of the accepted formats,
// as .flac it is not a FLAC file.
juce::File notesNamed (const juce::File& folder, const char* name)
{
    const auto file = folder.getChildFile (name);
    file.replaceWithText ("Cabinet notes: a 4x12 with V30s, mic at the cap edge.\n");
    return file;
}

// The header survives and still announces the full length, so the file promises twice the sound it
// holds.
juce::File cutInHalf (const juce::File& file)
{
    const auto bytes = bytesOf (file);
    file.replaceWithData (bytes.getData(), bytes.getSize() / 2);
    return file;
}

const RefusedFile refusedFiles[] {
    { "TooLong", [] (const juce::File& f) { return wavOf (f, 297600, 48000.0); },
      "Not used: 6.2 s long; a response may last 4 s" },
    { "TwoKilohertz", [] (const juce::File& f) { return wavOf (f, 500, 2000.0); },
      "Not used: 2 kHz; a response needs 8 to 384 kHz" },
    { "TextRenamedWav", [] (const juce::File& f) { return notesNamed (f, "notes.wav"); },
      "Not used: not a WAV, AIFF, FLAC or Ogg Vorbis file" },
    { "FolderNamedWav", [] (const juce::File& f)
      {
          const auto folder = f.getChildFile ("x.wav");
          folder.createDirectory();
          return folder;
      },
      "Not used: a folder, not a file" },
    { "Pipe", [] (const juce::File& f)
      {
          const auto pipe = f.getChildFile ("pipe.wav");
          // Nothing opens the other end of this pipe, so an ordinary open for reading would block.
          // The kind of file has to be noticed before that.
          mkfifo (pipe.getFullPathName().toRawUTF8(), 0600);
          return pipe;
      },
      "Not used: not an ordinary file" },
    { "CutShort", [] (const juce::File& f) { return cutInHalf (wavOf (f, 4800, 48000.0)); },
      "Not used: the file ends before its sound does" },
    // JUCE's FLAC reader would play the missing half as silence.
    { "FlacCutShort", [] (const juce::File& f)
      {
          const auto file = f.getChildFile ("cut.flac");
          juce::FlacAudioFormat flac;
          ::writeInFormat (flac, file, makeTestResponse (2, 4800), 48000.0, 24);
          return cutInHalf (file);
      },
      "Not used: the file ends before its sound does" },
    { "Silent", [] (const juce::File& f)
      {
          const auto file = f.getChildFile ("silent.wav");
          juce::AudioBuffer<float> silence (1, 4800);
          // A new AudioBuffer's samples are not initialised, so they have to be cleared to be
          // silent. The file is otherwise a usable 0.1 s response.
          silence.clear();
          writeWav (file, silence, 48000.0, 24);
          return file;
      },
      "Not used: the file holds only silence" },
    { "TextRenamedFlac", [] (const juce::File& f) { return notesNamed (f, "notes.flac"); },
      "Not used: not a FLAC file" },
};

class RefusedDrop : public OwnResponseDrop, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P (RefusedDrop, ChangesNothingAndSaysWhy)
{
    // Puts a usable response of 1800 samples in place first, so that the refused one has something
    // it could wrongly replace.
    drop (writeResponse ("earlier.wav", 1800));
    processBlock();
    const auto earlier = bytesOf (player.fileOf (v30));

    drop (GetParam().make (dropped));

    EXPECT_EQ (access->noticeText(), GetParam().message);

    // The message lies over the controls: across the top of the bass knob, it hides the knob.
    const auto bassKnob = EditorChildren { *editor }.knobs()[0]->getBounds();
    // 10 pixels below the knob's top edge. The second comparison looks 12 pixels higher, 2 above
    // the knob, and finding the same colour there means the panel covers the edge.
    const juce::Point<int> onTheKnob { bassKnob.getCentreX(), bassKnob.getY() + 10 };
    const auto withMessage = editor->createComponentSnapshot (editor->getLocalBounds());
    // Hiding the notice is the one change between the two pictures, so a differing pixel is due to
    // the message.
    access->hideNotice();
    const auto withoutMessage = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_NE (withMessage.getPixelAt (onTheKnob.x, onTheKnob.y), withoutMessage.getPixelAt (onTheKnob.x, onTheKnob.y));
    EXPECT_EQ (withMessage.getPixelAt (onTheKnob.x, onTheKnob.y),
               withMessage.getPixelAt (onTheKnob.x, onTheKnob.y - 12)) << "the message's panel is of one colour there";
    EXPECT_EQ (bytesOf (player.fileOf (v30)), earlier);
    EXPECT_EQ (filesInPlayersFolder().size(), 1);
    EXPECT_EQ (player.responses.findChildFiles (juce::File::findFiles, false, "*").size(), 1);
    EXPECT_EQ (cabinetItemTexts(), expectedMarks ({ modern, v30 }));

    processBlock();
    EXPECT_EQ (processor.getLoadedImpulseResponsePath(), player.fileOf (v30).getFullPathName());
    // Still the earlier file's 1800 samples, and not the factory response's 1200.
    EXPECT_EQ (processor.getConvolution().getCurrentIRSize(), 1800);
}

INSTANTIATE_TEST_SUITE_P (Files, RefusedDrop, ::testing::ValuesIn (refusedFiles),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

//==============================================================================
// A file put straight into the player's folder (a copy in a file manager, say) whose header
// reads as a usable response: only reading the whole file shows that the loader refuses it.
struct RefusedByTheLoader
{
    const char* name;
    // Returns nothing because GoogleTest's ASSERT macros, used in one of the functions below, need
    // a void function.
    void (*write) (const juce::File& file);
    const char* reason;
};

void PrintTo (const RefusedByTheLoader& refused, std::ostream* os)   { *os << refused.name; }

const RefusedByTheLoader refusedByTheLoader[] {
    // A float sample that is not a number would make every block after it NaN.
    { "NotANumberSample", [] (const juce::File& file)
      {
          auto samples = makeTestResponse (1, 1500);
          samples.setSample (0, 700, std::numeric_limits<float>::quiet_NaN());
          writeWav (file, samples, 48000.0, 32);
      },
      "Not used: the sound in this WAV file is damaged" },
    // JUCE's reader plays the last "data" chunk: after a short first one, 6.2 s of sound.
    { "LongSecondDataChunk", [] (const juce::File& file)
      {
          writeWav (file, makeTestResponse (1, 1500), 48000.0, 16);
          // At 2 bytes for each mono 16-bit sample, 297600 samples take 595200 bytes, which is 6.2
          // s at 48000 Hz.
          const auto secondChunkBytes = 297600 * 2;
          juce::MemoryOutputStream out;
          out << bytesOf (file);
          // Appends a chunk header by hand, four letters and then the length, which writeInt()
          // stores in little-endian order as WAV files need.
          out.write ("data", 4);
          out.writeInt (secondChunkBytes);
          // The filler byte is not zero, so the chunk is not silence and its length is what gets
          // it refused.
          out.writeRepeatedByte (0x20, (size_t) secondChunkBytes);
          auto bytes = out.getMemoryBlock();
          // The RIFF size at offset 4 counts everything after the first 8 bytes. It has to be
          // raised to include the added chunk, which would otherwise lie beyond the stated end of
          // the file.
          const auto riffSize = juce::ByteOrder::swapIfBigEndian ((juce::uint32) bytes.getSize() - 8);
          bytes.copyFrom (&riffSize, 4, 4);
          ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
      },
      "Not used: 6.2 s long; a response may last 4 s" },
};

class PlayersFileTheLoaderRefuses : public OwnResponseDrop, public ::testing::WithParamInterface<RefusedByTheLoader> {};

TEST_P (PlayersFileTheLoaderRefuses, IsNotMarkedAndTheNextFoldersResponsePlays)
{
    // The player's folder does not exist until something creates it, and here no drop does so.
    ASSERT_TRUE (player.responses.createDirectory().wasOk());
    GetParam().write (player.fileOf (v30));

    const auto check = checkResponseFile (player.fileOf (v30));
    EXPECT_FALSE (check.isUsable());
    EXPECT_EQ (check.reason, GetParam().reason);

    // The file was written without the processor being told, so it has to be asked to look again.
    // It passes over the refused file and loads the factory one of 1200 samples.
    processor.reloadImpulseResponse();
    processBlock();
    EXPECT_EQ (processor.getLoadedImpulseResponsePath(), fileOf (v30).getFullPathName());
    EXPECT_EQ (processor.getConvolution().getCurrentIRSize(), 1200);

    // A window opened now shows the marks as they are.
    editor.reset (dynamic_cast<PellmoraAudioProcessorEditor*> (processor.createEditor()));
    // The old access object refers to the editor just replaced, so a new one is made for the new
    // window.
    access = std::make_unique<PellmoraAudioProcessorEditorTestAccess> (PellmoraAudioProcessorEditorTestAccess { *editor });
    EXPECT_FALSE (hasOwnResponse (v30, 48000.0));
    EXPECT_EQ (cabinetItemTexts(), getCabinetNames());

    // Dropped, the same file is refused with the same words.
    const auto copy = dropped.getChildFile ("refused.wav");
    // Moved and not copied, so the player's folder no longer holds the file and the last check
    // shows that the refused drop did not put it back.
    ASSERT_TRUE (player.fileOf (v30).moveFileTo (copy));
    drop (copy);
    EXPECT_EQ (access->noticeText(), GetParam().reason);
    EXPECT_FALSE (player.fileOf (v30).exists());
}

INSTANTIATE_TEST_SUITE_P (Files, PlayersFileTheLoaderRefuses, ::testing::ValuesIn (refusedByTheLoader),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
