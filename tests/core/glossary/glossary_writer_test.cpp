// The glossary text writer: layouts compared byte for byte with files written by hand, round trips, and the
// refusals that keep the user's file as it was.
#include "core/glossary/glossary_backup.h"
#include "core/glossary/glossary_fixture.h"
#include "core/glossary/glossary_line.h"
#include "core/glossary/glossary_writer.h"
#include "core/install/environment.h"
#include "core/preferences.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

using Strings = std::vector<std::string>;

// Builds the expected bytes for a hand-written layout. It reads the named file from
// tests/data/glossary_writer under QX_SOURCE_DIR, or under the current directory when that
// variable is unset. It then puts the test's directory in place of "@DIR@", so a data file can
// hold include paths that exist only while a test runs.
std::string expected_file(const std::string& name, const std::string& dir)
{
    const char* source = std::getenv("QX_SOURCE_DIR");
    std::string text = qxtest::read_file(std::string(source ? source : ".") + "/tests/data/glossary_writer/" + name);
    // 5 is the length of "@DIR@". Each pass searches from the start and replaces the first
    // occurrence left, so every one is replaced.
    for (size_t at; (at = text.find("@DIR@")) != std::string::npos;)
        text.replace(at, 5, dir);
    return text;
}

// Each test starts from a reset installation whose Backup_Ini lies in the test's own settings
// folder, so the backup record checked below stays inside the test directory.
class GlossaryWriterTest : public qxtest::GlossaryStoreTest {
protected:
    GlossaryWriterTest()
    {
        // The reset comes first so that no installation state from an earlier test survives. The
        // folder is created so that Backup.ini can be written there.
        qx::reset_installation();
        qx::installation().Backup_Ini = dir.file("settings/Backup.ini");
        std::filesystem::create_directories(dir.file("settings"));
    }
    // Resets again so that an installation pointing into this test's directory does not outlive
    // the test.
    ~GlossaryWriterTest() override { qx::reset_installation(); }

    // Every test here acquires its glossary as the general glossary.
    qx::glossaryT* acquire(const std::string& path) { return qx::Acquire_Glossary(path, qx::kGeneralGlossary); }
    // Everything a glossary holds, as text, to compare two loads.
    static Strings contents(const qx::glossaryT& g)
    {
        // Words first, then phrases, then one "display:" line per phrase in index order. A changed
        // display form or a changed phrase order therefore shows as a difference even when the
        // entries match.
        Strings out = entries(g.words.get());
        for (const auto& p : entries(g.phrases.get()))
            out.push_back(p);
        for (int32_t i = 0; i < g.phrases->Count(); ++i)
            out.push_back("display:" + (*g.phrases)[i].display_form);
        return out;
    }
    // Counts every entry in the test directory, folders included, so that a leftover temporary
    // file would change the count.
    int files_in_dir() const
    {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
            ++n;
        return n;
    }
};

TEST_F(GlossaryWriterTest, EmptyGlossaryHasTheHeaderFromTheFileName)
{
    const std::string path = dir.file("report.glo");
    ASSERT_TRUE(qx::Create_Empty_Glossary(path));
    EXPECT_EQ(qxtest::read_file(path), expected_file("empty_report.glo", dir.str()));
    // The header name is the part before the first dot, with its first letter capitalised, so
    // "address.book.glo" gives "Address". A backslash also separates folders, and "1st" stays as
    // it is because a digit has no capital.
    EXPECT_EQ(qx::Glossary_Header_Name("/x/address.book.glo"), "Address");
    EXPECT_EQ(qx::Glossary_Header_Name("C:\\Glo\\1st.glo"), "1st");
}

// A glossary's title is Windows-1252 text: a file named beyond ASCII gives it that name converted ("?" for what
// the code page lacks), and a title an older version wrote in UTF-8 reads as the name it meant.
TEST_F(GlossaryWriterTest, TitlesHoldTheFilesNameInWindows1252)
{
    // Each case pairs a file name, given as UTF-8 bytes, with the title line the new file must
    // start with.
    const struct {
        const char* file;
        const char* title;
    } written[] = {
        {"derm \xC3\xA9.glo", "[Glossary Derm \xE9]"},
        {"\xC3\xA9t\xC3\xA9.glo", "[Glossary \xE9t\xE9]"},
        {"neu \xE6\x97\xA5\xE6\x9C\xAC.glo", "[Glossary Neu ??]"},
    };
    // SCOPED_TRACE names the file in any failure inside the loop.
    for (const auto& c : written) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.file(c.file);
        ASSERT_TRUE(qx::Create_Empty_Glossary(path));
        const std::string bytes = qxtest::read_file(path);
        // The title is the first line, cut at the first CR because the writer ends lines with CR
        // LF.
        EXPECT_EQ(bytes.substr(0, bytes.find('\r')), c.title);
    }
    // Each case is a title line as found in a file and the text Read_Title_Line must give. Text
    // that is UTF-8 throughout is converted, anything else is left byte for byte, and the numbers
    // after the name survive.
    const struct {
        const char* line;
        const char* read;
    } read[] = {
        {"[Glossary Derm \xC3\xA9]", "[Glossary Derm \xE9]"},                 // written in UTF-8 by an older version
        {"[Glossary Neu \xE6\x97\xA5\xE6\x9C\xAC   5   6]", "[Glossary Neu ??   5   6]"},
        {"[Glossary Derm \xE9]", "[Glossary Derm \xE9]"},                      // Windows-1252, as the format has it
        {"[Glossary Stra\xDFe \xBB\x93]", "[Glossary Stra\xDFe \xBB\x93]"},     // not UTF-8 throughout
        {"[Glossary Plain]", "[Glossary Plain]"},
    };
    for (const auto& c : read)
        EXPECT_EQ(qx::Read_Title_Line(c.line), c.read) << c.line;
}

// The own file mixes a title, a comment, a repeated word, entries out of order, a {prefix} line
// and an unknown section, with includes before and after. The whole expected result is main.glo.
TEST_F(GlossaryWriterTest, RewriteGroupsEntriesAndKeepsIncludesBeforeAndAfter)
{
    write_lines("before.glo", {"[Words]", "b\tbefore", "[Phrases]", "bq\tbefore phrase"});
    write_lines("after.glo", {"[Phrases]", "zz\tafter"});
    const std::string path = write_lines(
        "main.glo", {"[Glossary Old Name]", "[Include " + dir.file("before.glo") + "]", "; a comment", "[Words]",
                     "t\tthe", "a\tand", "t\tThe", "t\tthe", "[Phrases]", "tq\tthank you", "ty\tthank you very much",
                     "tqv\tthank you very", "ab\tabout", "{prefix}\tac\taccording", "[Unknown]",
                     "[Include " + dir.file("after.glo") + "]", "[end]"});
    qx::glossaryT* g = acquire(path);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(qx::Write_Glossary_Text(*g, false));
    EXPECT_EQ(qxtest::read_file(path), expected_file("main.glo", dir.str()));
    // None of this shows a message box.
    EXPECT_TRUE(boxes().empty());
}

// The file holds a single include line and no section of its own. The expected layout is
// no_own_section.glo.
TEST_F(GlossaryWriterTest, OwnFileWithoutSectionsWritesEveryIncludeAfterThePhrases)
{
    write_lines("inc.glo", {"[Phrases]", "in\tincluded"});
    const std::string path = write_lines("noself.glo", {"[Include " + dir.file("inc.glo") + "]"});
    qx::glossaryT* g = acquire(path);
    ASSERT_TRUE(qx::Write_Glossary_Text(*g, false));
    EXPECT_EQ(qxtest::read_file(path), expected_file("no_own_section.glo", dir.str()));
}

TEST_F(GlossaryWriterTest, MergedShortsFileIsNoIncludeButKeepsTheEmptyLine)
{
    // Setting shorts_path makes the Shorts file load as a second file of this glossary, although
    // own.glo has no include line for it.
    qx::glossary_store_settings().shorts_path = write_lines("Shorts.glo", {"[Phrases]", "the\tthe"});
    qx::preferences().markers.enter_for_phrases = true;
    const std::string path = write_lines("own.glo", {"[Phrases]", "ow\town"});
    qx::glossaryT* g = acquire(path);
    // Two files: own.glo and the merged Shorts.glo.
    ASSERT_EQ(g->files.size(), 2u);
    ASSERT_TRUE(qx::Write_Glossary_Text(*g, false));
    EXPECT_EQ(qxtest::read_file(path), expected_file("shorts_merged.glo", dir.str()));
}

TEST_F(GlossaryWriterTest, OwnEntryAfterAnIncludedGroupGetsASecondEmptyLine)
{
    write_lines("inc.glo", {"[Words]", "a\tapple", "[Phrases]", "pa\tincluded phrase"});
    // The included file has both a words group and a phrases group ahead of the own entries. The
    // expected layout is second_blank.glo.
    const std::string path = write_lines("second.glo", {"[Include " + dir.file("inc.glo") + "]", "[Words]",
                                                        "b\tbanana", "[Phrases]", "pq\town phrase"});
    qx::glossaryT* g = acquire(path);
    ASSERT_TRUE(qx::Write_Glossary_Text(*g, false));
    EXPECT_EQ(qxtest::read_file(path), expected_file("second_blank.glo", dir.str()));
}

// ... and a second rewrite of what the first one wrote gives the same bytes.
TEST_F(GlossaryWriterTest, LoadRewriteLoadGivesBackEveryEntry)
{
    // With 4 word letters, "the", "The" and "air" are too short to load, so the round trip also
    // proves that the rewrite keeps them.
    qx::preferences().glossary_word_letters = 4;
    write_lines("before.glo", {"[Words]", "t\tthat", "[Phrases]", "tq\tthank you"});
    write_lines("after.glo", {"[Phrases]", "zz\tlast"});
    dir.write("empty.glo", "");
    const std::string path = write_lines(
        "round.glo",
        {"[Glossary Round]", "[Include " + dir.file("before.glo") + "]", "[Include " + dir.file("gone.glo") + "]",
         "[Words]", "t\tthe", "t\tThe", "a\tair",
         "w\twhich", "[Phrases]", "tq\tthank you",
         "lb\t  leading blanks", "rx\t\xAB" "Letter\xBB{\\rtf1 text}", "cm\t{command}{enter}",
         "dp\t<displayform>Shown</displayform>expanded", "pl\tline one\xB6line two",
         "[Include " + dir.file("after.glo") + "]", "[Include " + dir.file("empty.glo") + "]", "[end]"});
    qx::glossaryT* g = acquire(path);
    const Strings before = contents(*g);
    // Three files: round.glo, before.glo and after.glo. gone.glo is missing and empty.glo holds no
    // section, so neither adds a file.
    ASSERT_EQ(g->files.size(), 3u);
    // The phrases include leading blanks, braces, commands, a display form and single-byte special
    // characters, all of which must survive a write and a reload.
    ASSERT_TRUE(qx::Write_Glossary_Text(*g, true));
    const std::string first_write = qxtest::read_file(path);
    // Reloads from the rewritten file, so a matching contents() means that nothing was lost or
    // changed by the write.
    g->Reload();
    EXPECT_EQ(contents(*g), before);
    EXPECT_EQ(g->files.size(), 3u);
    // The second write asks for no backup and must still reproduce the first write exactly.
    ASSERT_TRUE(qx::Write_Glossary_Text(*g, false));
    EXPECT_EQ(qxtest::read_file(path), first_write);
    EXPECT_EQ(boxes().size(), 2u);  // the missing include, at each load
}

// Words below "Glossary Word Letters" are not loaded, but a rewrite keeps them, in word order.
TEST_F(GlossaryWriterTest, WordsLeftOutByTheWordLettersOptionAreWrittenBack)
{
    // With 7 letters only "therefore" and "absolutely" load. "there", "apple" and "the" are
    // shorter and stay only in the file.
    qx::preferences().glossary_word_letters = 7;
    const std::string path =
        write_lines("w.glo", {"[Words]", "t\tthere", "a\tapple", "t\tthe", "t\ttherefore", "a\tabsolutely"});
    qx::glossaryT* g = acquire(path);
    EXPECT_EQ(entries(g->words.get()), (Strings{"a=absolutely#0", "t=therefore#0"}));
    ASSERT_TRUE(qx::Write_Glossary_Text(*g, false));
    // Writing does not bring the left-out words into memory.
    EXPECT_EQ(entries(g->words.get()), (Strings{"a=absolutely#0", "t=therefore#0"}));

    // With 1 letter every word loads, which shows that the rewrite kept the three that were never
    // in memory.
    qx::preferences().glossary_word_letters = 1;
    g->Reload();
    EXPECT_EQ(entries(g->words.get()),
              (Strings{"a=absolutely#0", "a=apple#0", "t=the#0", "t=there#0", "t=therefore#0"}));
    const std::string text = qxtest::read_file(path);
    // In the file the words sit sorted within each key, with one empty line between the "a" group
    // and the "t" group.
    EXPECT_NE(text.find("a\tabsolutely\r\na\tapple\r\n\r\nt\tthe\r\nt\tthere\r\nt\ttherefore\r\n"),
              std::string::npos)
        << text;
}

// An "[Include" line whose file was missing at load stays where it was.
TEST_F(GlossaryWriterTest, IncludeOfAMissingFileStaysInTheFile)
{
    const std::string gone_before = dir.file("gone1.glo");
    const std::string gone_after = dir.file("gone2.glo");
    const std::string path = write_lines("m.glo", {"[Include " + gone_before + "]", "[Phrases]", "ow\town",
                                                   "[Include " + gone_after + "]"});
    qx::glossaryT* g = acquire(path);
    ASSERT_TRUE(qx::Write_Glossary_Text(*g, false));
    // The title "M" comes from "m.glo". An empty line follows each block, an empty [Words] section
    // is written although the source had none, and [end] closes the file.
    EXPECT_EQ(qxtest::read_file(path), "[Glossary M]\r\n\r\n[Include " + gone_before +
                                           "]\r\n\r\n[Words]\r\n\r\n[Phrases]\r\n\r\now\town\r\n\r\n[Include " +
                                           gone_after + "]\r\n\r\n[end]\r\n");
}

// So does one whose file holds no section yet (empty, or only its header): it added nothing to the file list.
TEST_F(GlossaryWriterTest, IncludeOfAFileWithoutSectionsStaysInTheFile)
{
    const std::string empty = dir.write("empty.glo", "");
    const std::string header_only = write_lines("header.glo", {"[Glossary Header]", "[end]"});
    // empty.glo is included twice.
    const std::string path = write_lines("m.glo", {"[Include " + empty + "]", "[Phrases]", "ow\town",
                                                   "[Include " + header_only + "]", "[Include " + empty + "]"});
    qx::glossaryT* g = acquire(path);
    ASSERT_TRUE(qx::Write_Glossary_Text(*g, false));
    // Only the first include of empty.glo comes back; the second one does not appear in the
    // result.
    EXPECT_EQ(qxtest::read_file(path), "[Glossary M]\r\n\r\n[Include " + empty +
                                           "]\r\n\r\n[Words]\r\n\r\n[Phrases]\r\n\r\now\town\r\n\r\n[Include " +
                                           header_only + "]\r\n\r\n[end]\r\n");
}

// Include paths come back as they were written, backslashes and all, whether their file was found or not.
TEST_F(GlossaryWriterTest, IncludePathsAreWrittenBackAsTheyWereWritten)
{
    dir.write("sub/inc.glo", "[Phrases]\r\nin\tincluded\r\n");
    // A path written with backslashes still finds the file: Count is 2 because the included phrase
    // loaded beside the own one.
    const std::string found = dir.str() + "\\sub\\inc.glo";
    const std::string missing = "C:\\Glo\\gone.glo";
    const std::string path = write_lines("m.glo", {"[Include " + found + "]", "[Phrases]", "ow\town",
                                                   "[Include " + missing + "]"});
    qx::glossaryT* g = acquire(path);
    ASSERT_EQ(g->phrases->Count(), 2);
    ASSERT_TRUE(qx::Write_Glossary_Text(*g, false));
    // The second empty line before "ow" follows the included phrases that were found. When the
    // include was missing, as above, there is only one.
    EXPECT_EQ(qxtest::read_file(path), "[Glossary M]\r\n\r\n[Include " + found +
                                           "]\r\n\r\n[Words]\r\n\r\n[Phrases]\r\n\r\n\r\now\town\r\n\r\n"
                                           "[Include " + missing + "]\r\n\r\n[end]\r\n");
}

// A glossary whose load stopped is not rewritten: what is in memory is not the whole file.
TEST_F(GlossaryWriterTest, GlossaryWhoseLoadStoppedIsNeverRewritten)
{
    // The 20000-byte line is long enough that loading stops before "zz", so memory holds less than
    // the file.
    const std::string bytes = "[Phrases]\r\naa\tkept\r\n" + std::string(20000, 'x') + "\r\nzz\tunread\r\n";
    const std::string path = dir.write("stopped.glo", bytes);
    qx::glossaryT* g = acquire(path);
    // Clears the scripted message boxes so that only what the write shows is compared.
    plat::scripted_message_boxes().reset();
    EXPECT_FALSE(qx::Write_Glossary_Text(*g, true));
    EXPECT_EQ(boxes(), (Strings{"Glossary Not Saved|" + path + "\nwas not read completely when it was loaded, so "
                                "it is not rewritten: its missing entries would be lost."}));
    EXPECT_EQ(qxtest::read_file(path), bytes);
    // No .bak file is made either: the refusal comes before any backup.
    EXPECT_FALSE(std::filesystem::exists(dir.file("stopped.bak")));
}

TEST_F(GlossaryWriterTest, ReadOnlyGlossaryIsNeverReplaced)
{
    const std::string path = write_lines("ro.glo", {"[Phrases]", "ro\tread only"});
    const std::string bytes = qxtest::read_file(path);
    // The file is made read-only after loading, so the load succeeds and only the write meets the
    // read-only file.
    qx::glossaryT* g = acquire(path);
    ::chmod(path.c_str(), 0444);
    EXPECT_FALSE(qx::Write_Glossary_Text(*g, true));
    EXPECT_EQ(boxes(), (Strings{"Glossary Not Saved|" + path + "\nis read-only and was left as it was."}));
    EXPECT_EQ(qxtest::read_file(path), bytes);
    // Creating an empty glossary over the read-only file is refused in the same way.
    EXPECT_FALSE(qx::Create_Empty_Glossary(path));
    EXPECT_EQ(qxtest::read_file(path), bytes);
}

TEST_F(GlossaryWriterTest, RewriteMakesTheBackupsAndReplacesTheFileWithNothingLeftBeside)
{
    const std::string path = write_lines("b.glo", {"[Phrases]", "bb\tfirst"});
    const std::string original = qxtest::read_file(path);
    qx::glossaryT* g = acquire(path);
    ASSERT_TRUE(qx::Write_Glossary_Text(*g, true));
    const std::string first_write = qxtest::read_file(path);
    // b.bak and b.~glo both hold the file as it was before this first write.
    EXPECT_EQ(qxtest::read_file(dir.file("b.bak")), original);
    EXPECT_EQ(qxtest::read_file(dir.file("b.~glo")), original);

    // Adds a phrase so that the second write differs from the first.
    g->phrases->Insert("cc", "second", "", 0);
    ASSERT_TRUE(qx::Write_Glossary_Text(*g, true));
    EXPECT_EQ(qxtest::read_file(dir.file("b.bak")), original);      // once per run
    EXPECT_EQ(qxtest::read_file(dir.file("b.~glo")), first_write);  // every write
    EXPECT_EQ(files_in_dir(), 4);  // b.glo, b.bak, b.~glo and the settings folder: no temporary file
}

// A backup that cannot be made stops the write, names the file and is not recorded.
TEST_F(GlossaryWriterTest, FailedBackupStopsTheWriteAndIsNotRecorded)
{
    const std::string path = write_lines("f.glo", {"[Phrases]", "ff\tfile"});
    const std::string bytes = qxtest::read_file(path);
    qx::glossaryT* g = acquire(path);
    std::filesystem::create_directory(dir.file("f.bak"));  // the copy cannot be written there
    EXPECT_FALSE(qx::Write_Glossary_Text(*g, true));
    EXPECT_EQ(boxes(), (Strings{"Glossary Not Saved|The backup copy could not be written, so the glossary was left "
                                "as it was:\n\n" + dir.file("f.bak")}));
    EXPECT_EQ(qxtest::read_file(path), bytes);
    // Because the failed backup is not recorded, the next write tries to make it again.
    EXPECT_FALSE(qx::Is_Backed_Up(path));

    std::filesystem::remove(dir.file("f.bak"));
    // With the folder removed, the retry makes f.bak from the unchanged file and records it.
    ASSERT_TRUE(qx::Write_Glossary_Text(*g, true));
    EXPECT_TRUE(qx::Is_Backed_Up(path));
    EXPECT_EQ(qxtest::read_file(dir.file("f.bak")), bytes);
}

}  // namespace
