/*
 * Tests Repair_Glossary(name, source, target), which reads a possibly damaged glossary and writes
 * a rebuilt one to target. It rewrites each word and phrase line with its weight prefix, short
 * form and expansion put in order. The helper repaired() wraps one line in a title, a section line
 * and [end], runs the repair, and returns just the lines written for it. Other tests cover whole
 * files, keeping a title, using one file for all three arguments, and the boxes raised when the
 * input cannot be walked.
 */
#include "importer/workshop/repair.h"
#include "importer/workshop/workshop_fixture.h"

#include <filesystem>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;

class RepairTest : public WorkshopTest {
protected:
    // The lines the repair writes for one line of a section (those between the section line and "[end]").
    std::string repaired(const std::string& section, const std::string& line)
    {
        const std::string source = dir.write("line.glo", "[Glossary T]\r\n" + section + "\r\n" + line + "\r\n[end]\r\n");
        // The name "T.glo" is not used for the title here, because the source has its own
        // "[Glossary T]".
        EXPECT_TRUE(Repair_Glossary("T.glo", source, dir.file("line_out.glo")));
        const std::string out = read_file(dir.file("line_out.glo"));
        const std::string head = "[Glossary T]\r\n" + section + "\r\n";
        // The title and section lines must come out exactly as written.
        EXPECT_EQ(out.substr(0, head.size()), head);
        const std::size_t end = out.rfind("[end]\r\n");
        // With no [end] after the head, the whole output is returned so the mismatch shows in
        // full.
        return end == std::string::npos || end < head.size() ? out : out.substr(head.size(), end - head.size());
    }
};

TEST_F(RepairTest, DamagedGlossaryWithoutTitleOrEnd)
{
    const std::string source = copy_of("repair.glo");
    const std::string target = dir.file("repaired.glo");
    // The name points at a file that is never created. The source must still be unchanged after
    // the repair.
    ASSERT_TRUE(Repair_Glossary(dir.file("Gloss/Medical.glo"), source, target));
    EXPECT_EQ(read_file(target), data("repair_expected.glo"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(read_file(source), data("repair.glo"));
}

TEST_F(RepairTest, WordLines)
{
    struct Case {
        const char* line;
        const char* written;
    };
    const Case cases[] = {
        {"12} a apple", "{  12}\ta\t apple\r\n"},            // "{" put back
        {"{12 a apple", "{  12}\ta\t apple\r\n"},            // "}" put back before the first letter
        {"{12 34 a apple", "{1234}\ta\t apple\r\n"},         // put back once: the digits before it make the number
        {"  {  3}\tb\tbanana", "{   3}\tb\t banana\r\n"},    // text before the "{" goes
        {"{123456}\tz\tzebra", "{123456}\tz\t zebra\r\n"},
        {"{abc}\ta\tapple", "{   5}\ta\t apple\r\n"},        // no number: 5
        {"A\tApple", "{   5}\ta\t Apple\r\n"},               // the short form is folded
        {"\xC9\t\xC9t\xE9", "{   5}\te\t \xC9t\xE9\r\n"},
        {"a.  apple", "{   5}\ta\t apple\r\n"},              // dotted short form
        {"ab\tdropped", ""},
        {"+\tplus", ""},
        {"a", "\r\n"},                                       // ends before its expansion
        {"{12", "\r\n"},                                     // no letter: "}" after the last digit
        {"", "\r\n"},
        // A rich-text entry keeps its display form.
        {"a\t\xAB" "x\xBB{\\rtf1 y}", "{   5}\ta\t \xAB" "x\xBB{\\rtf1 y}\r\n"},
        {"a\t\xAB" "x {\\rtf1 y}", "{   5}\ta\t<displayform></displayform>\xAB" "x {\\rtf1 y}\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(repaired("[Words]", c.line), c.written) << c.line;
    // A 300-letter expansion is cut to 255 letters.
    EXPECT_EQ(repaired("[Words]", "w\t" + std::string(300, 'x')), "{   5}\tw\t " + std::string(255, 'x') + "\r\n");
}

TEST_F(RepairTest, PhraseLines)
{
    struct Case {
        const char* line;
        const char* written;
    };
    // Where a count has no weight, the weight is derived from the lengths and the count, as in the
    // note on the first case; a weight of 0 is replaced the same way.
    const Case cases[] = {
        {"{12 pt\tpatient", "{  12    24} pt\tpatient\r\n"},              // (7 - 5) x 12
        {"{12 180} pt\tpatient", "{  12   180} pt\tpatient\r\n"},
        {"{12 180 pt\tpatient", "{  12   180} pt\tpatient\r\n"},
        {"{12 0} pt\tpatient", "{  12    24} pt\tpatient\r\n"},
        {"{12 100000} big\tnumber", "{  12 100000} big\tnumber\r\n"},     // never fused
        {"{100000 5} hh\thello", "{100000      5} hh\thello\r\n"},
        {"{2000000000} xx\tabcdefghijklmnop", "{2000000000 999999} xx\tabcdefghijklmnop\r\n"},
        {"p\tpulse", "{   5     0} pzzz\tpulse\r\n"},
        {"\"\tquoted text", "{   5    30} qzzz\tquoted text\r\n"},      // empty short form
        {"pt. patient is stable", "{   5    60} pt\tpatient is stable\r\n"},
        {"PT\tPatient", "{   5    10} pt\tPatient\r\n"},
        {"{12", "\r\n"},
        {"pt", "\r\n"},
        {"pt\t", "\r\n"},
        {"pt\t\xABx\xBB{\\rtf1 y}", "{   5    35} pt\t\xABx\xBB{\\rtf1 y}\r\n"},
        {"pt\t\xABx{\\rtf1 y}", "{   5    30} pt\t<displayform></displayform>\xABx{\\rtf1 y}\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(repaired("[Phrases]", c.line), c.written) << c.line;

    const std::string long_field(70, 'k');
    // A 70-letter short field is cut to 63 letters, and the rest of the line is kept.
    EXPECT_EQ(repaired("[Phrases]", long_field + "\tkeep"), "{   5     0} " + std::string(63, 'k') + "\tkeep\r\n");
    // A phrase entry of over 16000 letters writes nothing at all.
    EXPECT_EQ(repaired("[Phrases]", "lo\t" + std::string(16001, 'x')), "");
}

TEST_F(RepairTest, ATitleOfItsOwnIsKept)
{
    // The source's own title is kept rather than one built from "Medical.glo".
    const std::string source = dir.write("own.glo", "[Glossary Own   5   6]\r\n[Phrases]\r\npt\tpatient\r\n[end]\r\n");
    ASSERT_TRUE(Repair_Glossary("Medical.glo", source, dir.file("out.glo")));
    EXPECT_EQ(read_file(dir.file("out.glo")),
              "[Glossary Own   5   6]\r\n[Phrases]\r\n{   5    10} pt\tpatient\r\n[end]\r\n\r\n");
}

TEST_F(RepairTest, SourceAndTargetMayBeOneFile)
{
    const std::string file = copy_of("repair.glo", "Medical.glo");
    // Source and target as one file give the same result as writing to a separate target.
    ASSERT_TRUE(Repair_Glossary(file, file, file));
    EXPECT_EQ(read_file(file), data("repair_expected.glo"));
}

TEST_F(RepairTest, AFailedWalkIsReportedAndTheOutputWrittenAllTheSame)
{
    struct Case {
        const char* source;
        const char* written;
        std::vector<std::string> boxes;  // "%" stands for the target's path
    };
    // With no usable title, the repair writes one built from the name "Medical.glo" with 40 and 6.
    // Each box names the target's path, and the call still returns true.
    const Case cases[] = {
        {"", "[Glossary Medical  40  6 ]\r\n[end]\r\n\r\n",
         {"Attempt to open Glossary fails|% is not a glossary file or is empty."}},
        {"\x1A\x1A", "[Glossary Medical  40  6 ]\r\n[end]\r\n\r\n",
         {"Attempt to open Glossary fails|% is not a glossary file or is empty."}},
        {"[Glossary Lone]", "[Glossary Lone]\r\n[end]\r\n\r\n",
         {"Condensing Glossary %|Error after Glossary Title",
          "Attempt to open Glossary fails|% is not a glossary file or is empty."}},
        {"[Words]\r\na\tapple\r\n[end]\r\nsome text", "[Glossary Medical  40  6 ]\r\n[Words]\r\n{   5}\ta\t apple\r\n"
                                                      "[end]\r\n\r\n\r\n",
         {"Attempt to open Glossary fails|% is not a glossary file or is empty."}},
    };
    for (const Case& c : cases) {
        plat::scripted_message_boxes().reset();
        const std::string source = dir.write("bad.glo", c.source);
        const std::string target = dir.file("bad_out.glo");
        EXPECT_TRUE(Repair_Glossary("Medical.glo", source, target)) << c.source;
        EXPECT_EQ(read_file(target), c.written) << c.source;
        std::vector<std::string> expected;
        for (std::string box : c.boxes)
            expected.push_back(box.replace(box.find('%'), 1, target));
        EXPECT_EQ(boxes(), expected) << c.source;
    }
}

TEST_F(RepairTest, AMissingSourceWritesNoTarget)
{
    const std::string missing = dir.file("gone.glo");
    // A missing source gives false, raises this box, and leaves no target behind.
    EXPECT_FALSE(Repair_Glossary("Medical.glo", missing, dir.file("out.glo")));
    EXPECT_FALSE(fs::exists(dir.file("out.glo")));
    EXPECT_EQ(boxes(), std::vector<std::string>{"Attempt to open Glossary fails|Cannot find file: " + missing});
}

}  // namespace
}  // namespace qxtest
