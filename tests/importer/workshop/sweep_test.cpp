/*
 * Checks Sweep_Glossary and Export_Glossary. Sweep_Glossary reads a glossary, runs a table of
 * handlers over its sections and writes the result. Export_Glossary turns a glossary into a sorted
 * text list. Each test puts its input in the fixture's scratch folder, runs the call, then
 * compares the output bytes, the recorded message boxes and the cursor. A failure must leave no
 * output, one box and the arrow cursor. A handler table passed in must not replace the installed
 * one.
 */
#include "importer/workshop/exporter.h"
#include "importer/workshop/sweep.h"
#include "importer/workshop/workshop_fixture.h"
#include "platform/dialogs/cursor.h"

#include <filesystem>
#include <stdexcept>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;

class SweepTest : public WorkshopTest {};

TEST_F(SweepTest, DefaultsRewritePrefixesAndDropEntriesOfTheOtherSection)
{
    const std::string input = copy_of("sweep.glo");
    const std::string output = dir.file("out.glo");
    ASSERT_TRUE(Sweep_Glossary(input, output));
    EXPECT_EQ(read_file(output), data("sweep_expected.glo"));
    // Success shows no box, and the cursor, which is Wait during the sweep, is Arrow again
    // afterwards.
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(plat::current_cursor(), plat::CursorShape::Arrow);
}

TEST_F(SweepTest, TheSecondFrequencyIsWorkedOutIn64Bits)
{
    // 2000000000 is just under the 32-bit signed limit of 2147483647, so working out the second
    // frequency in 32 bits would wrap; the expected numbers are what 64-bit arithmetic gives.
    const std::string input = dir.write("big.glo", "[Phrases]\r\n{2000000000} xx\tabcdefghijklmnop\r\n"
                                                   "{2000000000 5} yy\tabcde\r\n");
    ASSERT_TRUE(Sweep_Glossary(input, dir.file("big_out.glo")));
    EXPECT_EQ(read_file(dir.file("big_out.glo")), "[Phrases]\r\n{2000000000  999999}\txx\tabcdefghijklmnop\r\n"
                                                  "{2000000000      0}\tyy\tabcde\r\n\r\n");
}

TEST_F(SweepTest, InputAndOutputMayBeOneFile)
{
    const std::string file = copy_of("sweep.glo");
    // The same path is used for input and output, and the result must match the two-file sweep, so
    // the output cannot replace the input before the input is fully read.
    ASSERT_TRUE(Sweep_Glossary(file, file));
    EXPECT_EQ(read_file(file), data("sweep_expected.glo"));
}

TEST_F(SweepTest, AGivenTableRunsInsteadOfTheInstalledOne)
{
    const std::string input = dir.write("in.glo", "[Words]\r\n{  12}\ta\tapple\r\n[Phrases]\r\n"
                                                  "{   3      0}\tpt\tpatient was seen\r\n");
    // This is a copy of the defaults, so editing it leaves the installed table alone, as the
    // second sweep below checks.
    SweepHandlers handlers = Default_Sweep_Handlers();
    handlers.phrase_frequencies = false;
    plat::CursorShape while_sweeping = plat::CursorShape::Arrow;
    // Records the cursor mid-sweep, appends x to the current short form, then still calls the
    // default writer, so the phrase comes out as ptx.
    handlers[kSlotPhraseEntry] = [&while_sweeping] {
        while_sweeping = plat::current_cursor();
        sweep_line().short_form += "x";
        Write_Phrase_Entry();
    };
    // A null slot skips its step: the output has no [Words] header, but the word entry is still
    // written.
    handlers[kSlotWordsHeader] = nullptr;
    ASSERT_TRUE(Sweep_Glossary(input, dir.file("given.glo"), handlers));
    EXPECT_EQ(read_file(dir.file("given.glo")), "{  12}\ta\tapple\r\n[Phrases]\r\nptx\tpatient was seen\r\n\r\n");
    EXPECT_EQ(while_sweeping, plat::CursorShape::Wait);

    // The installed table was not touched: a plain sweep still writes the defaults.
    ASSERT_TRUE(Sweep_Glossary(input, dir.file("installed.glo")));
    // The defaults write the header and the phrase frequencies, and they work out a second
    // frequency where the input had 0.
    EXPECT_EQ(read_file(dir.file("installed.glo")),
              "[Words]\r\n{  12}\ta\tapple\r\n[Phrases]\r\n{   3     33}\tpt\tpatient was seen\r\n\r\n");
}

TEST_F(SweepTest, AFailingEntryHandlerWritesNothing)
{
    struct Case {
        SweepSlot slot;
        const char* message;
    };
    for (const Case& c : {Case{kSlotWordEntry, "Error in Word Section"},
                          Case{kSlotPhraseEntry, "Error in Phrase Section"}}) {
        // Cleared each round so that calls()[0] is this round's box.
        plat::scripted_message_boxes().reset();
        const std::string input = copy_of("sweep.glo");
        const std::string output = dir.file("failed.glo");
        SweepHandlers handlers = Default_Sweep_Handlers();
        handlers[c.slot] = [] { throw std::runtime_error("the pass could not go on"); };
        EXPECT_FALSE(Sweep_Glossary(input, output, handlers));
        EXPECT_FALSE(fs::exists(output)) << c.message;
        // Exactly one box: its title names the input file and its text names the section that
        // failed.
        EXPECT_EQ(boxes(), std::vector<std::string>{"Processing Glossary " + input + "|" + c.message});
        EXPECT_EQ(plat::scripted_message_boxes().calls()[0].flags & plat::MB_ICONMASK, plat::MB_ICONEXCLAMATION);
        EXPECT_EQ(plat::current_cursor(), plat::CursorShape::Arrow);
    }
}

TEST_F(SweepTest, AMissingInputWritesNothing)
{
    const std::string missing = dir.file("gone.glo");
    EXPECT_FALSE(Sweep_Glossary(missing, dir.file("out.glo")));
    EXPECT_FALSE(fs::exists(dir.file("out.glo")));
    // A missing input gets the error icon, not the exclamation icon used for a section failure.
    EXPECT_EQ(boxes(), std::vector<std::string>{"Attempt to open Glossary fails|Cannot find file: " + missing});
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].flags & plat::MB_ICONMASK, plat::MB_ICONERROR);

    plat::scripted_message_boxes().reset();
    // An empty path fails without showing any box.
    EXPECT_FALSE(Sweep_Glossary("", dir.file("out.glo")));
    EXPECT_TRUE(boxes().empty());
}

class ExportTest : public WorkshopTest {};

TEST_F(ExportTest, EachModeWritesItsSortedList)
{
    struct Case {
        int mode;
        const char* expected;
    };
    const std::string glossary = copy_of("export.glo");
    for (const Case& c : {Case{0, "export_mode0.txt"}, Case{1, "export_mode1.txt"}, Case{2, "export_mode2.txt"},
                          Case{3, "export_mode3.txt"}}) {
        plat::scripted_message_boxes().reset();
        const std::string text = dir.file(std::string("mode") + char('0' + c.mode) + ".txt");
        ASSERT_TRUE(Export_Glossary(c.mode, glossary, text)) << c.expected;
        EXPECT_EQ(read_file(text), data(c.expected)) << c.expected;
        EXPECT_EQ(boxes(), std::vector<std::string>{"Importer|Conversion of the file is completed.\r\nThe converted "
                                                    "file is:\r\n\r\n" + text});
    }
    // The export handed the sweep its own handlers: the installed ones are the defaults still.
    ASSERT_TRUE(Sweep_Glossary(glossary, dir.file("swept.glo")));
    // A default sweep still writes the [Words] header, so the export's own handlers were never
    // installed.
    EXPECT_NE(read_file(dir.file("swept.glo")).find("[Words]\r\nt\tThe\r\n"), std::string::npos);
}

TEST_F(ExportTest, AFailedSweepWritesNothing)
{
    const std::string text = dir.write("old.txt", "kept\r\n");
    const std::string missing = dir.file("gone.glo");
    EXPECT_FALSE(Export_Glossary(0, missing, text));
    // The failed sweep leaves the existing text file as it was, and no completion box follows the
    // open error.
    EXPECT_EQ(read_file(text), "kept\r\n");
    EXPECT_EQ(boxes(), std::vector<std::string>{"Attempt to open Glossary fails|Cannot find file: " + missing});
}

TEST_F(ExportTest, CaseAloneMakesNoDifference)
{
    EXPECT_EQ(Compare_Without_Case("The", "the"), 0);
    EXPECT_EQ(Compare_Without_Case("\xC9quipe", "\xE9quipe"), 0);
    // Plain byte order would put B before a; ignoring case puts apple first.
    EXPECT_LT(Compare_Without_Case("apple", "Banana"), 0);
    EXPECT_LT(Compare_Without_Case("\xE9t\xE9", "f"), 0) << "an accented letter sorts with its base letter";
    // Case is ignored but an accent is not: the plain and the accented spellings still differ.
    EXPECT_NE(Compare_Without_Case("equipe", "\xE9quipe"), 0);
}

}  // namespace
}  // namespace qxtest
