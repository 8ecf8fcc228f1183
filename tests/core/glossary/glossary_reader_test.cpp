// Loading real glossary files: sections, includes, file numbers, the filters and every error box.
#include "core/glossary/glossary_fixture.h"
#include "core/preferences.h"
#include "core/program_services.h"

#include <sys/stat.h>

namespace {

using qx::glossaryT;
using Strings = std::vector<std::string>;

// Glossaries here are built directly, so loads never touch the pool and each test owns its object.
class GlossaryReaderTest : public qxtest::GlossaryStoreTest {
protected:
    // A glossary loaded outside the pool (tests of the loader itself).
    std::unique_ptr<glossaryT> load(const std::string& path, int kind = qx::kGeneralGlossary)
    {
        return std::make_unique<glossaryT>(path, kind);
    }
    static Strings file_list(const glossaryT& g)
    {
        Strings out;
        for (const auto& f : g.files)
            out.push_back(std::filesystem::path(f.path).filename().string() + "#" + std::to_string(f.number));
        return out;
    }
};

TEST_F(GlossaryReaderTest, IncludeBeforeSectionsIsFileZeroAndIncludeAfterComesAfterTheOwnFile)
{
    write_lines("before.glo", {"[Words]", "b\tbefore"});
    write_lines("after.glo", {"[Phrases]", "af\tafter"});
    auto path = write_lines("main.glo", {"[Glossary Main]", "[Include " + dir.file("before.glo") + "]", "[Words]",
                                         "m\tmain", "[Phrases]", "mp\tmain phrase",
                                         "[Include " + dir.file("after.glo") + "]", "[end]"});
    auto g = load(path);
    // The entry numbers follow the read order: before.glo 0, main.glo 1, after.glo 2. Within a
    // collection, entries are ordered by short form, not by file, which is why af comes before mp.
    EXPECT_EQ(file_list(*g), (Strings{"before.glo#0", "main.glo#0", "after.glo#0"}));
    EXPECT_EQ(entries(g->words.get()), (Strings{"b=before#0", "m=main#1"}));
    EXPECT_EQ(entries(g->phrases.get()), (Strings{"af=after#2", "mp=main phrase#1"}));
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(g->loaded_whole());
}

TEST_F(GlossaryReaderTest, SelfIncludeAndMutualIncludesAreReadOnce)
{
    // A file that includes itself is read once. When a.glo and b.glo include each other, each is
    // read once in the order met, so b's entries get number 1.
    auto self = write_lines("self.glo", {"[Include " + dir.file("self.glo") + "]", "[Phrases]", "sf\tself"});
    auto g = load(self);
    EXPECT_EQ(file_list(*g), (Strings{"self.glo#0"}));
    EXPECT_EQ(entries(g->phrases.get()), (Strings{"sf=self#0"}));

    auto a = write_lines("a.glo", {"[Phrases]", "aa\tfrom a", "[Include " + dir.file("b.glo") + "]"});
    write_lines("b.glo", {"[Include " + dir.file("a.glo") + "]", "[Phrases]", "bb\tfrom b"});
    auto ab = load(a);
    EXPECT_EQ(file_list(*ab), (Strings{"a.glo#0", "b.glo#0"}));
    EXPECT_EQ(entries(ab->phrases.get()), (Strings{"aa=from a#0", "bb=from b#1"}));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(GlossaryReaderTest, IncludeWrittenWithBackslashesAndATabIsFollowed)
{
    dir.write("sub/inc.glo", "[Phrases]\r\nin\tincluded\r\n");
    // The backslashes are taken as path separators, and the tab after "Include" is skipped like a
    // blank.
    std::string windows_style = dir.str() + "\\sub\\inc.glo";
    auto path = write_lines("main.glo", {"[Include \t" + windows_style + "]", "[Phrases]", "ow\town"});
    auto g = load(path);
    EXPECT_EQ(entries(g->phrases.get()), (Strings{"in=included#0", "ow=own#1"}));
}

// Every line counts, whatever ends it, the last one too (the entry on the last line used to be lost).
TEST_F(GlossaryReaderTest, LastLineIsInterpretedWhateverItsLineEnd)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    // A CR alone also ends a line, and a final line with no line end is still read, so all four
    // files give the same two entries.
    const Case cases[] = {
        {"CR LF, no line end at the end", "[Phrases]\r\naa\tfirst\r\nzz\tlast"},
        {"CR alone", "[Phrases]\raa\tfirst\rzz\tlast\r"},
        {"CR alone, no line end at the end", "[Phrases]\raa\tfirst\rzz\tlast"},
        {"CR LF throughout", "[Phrases]\r\naa\tfirst\r\nzz\tlast\r\n"},
    };
    for (const auto& c : cases) {
        auto g = load(dir.write("last.glo", c.bytes));
        EXPECT_EQ(entries(g->phrases.get()), (Strings{"aa=first#0", "zz=last#0"})) << c.name;
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(GlossaryReaderTest, LfAloneStaysInsideTheLine)
{
    // An LF without a CR before it is not a line end; it stays inside the expansion.
    auto g = load(dir.write("lf.glo", "[Phrases]\r\naa\tone\ntwo\r\n"));
    EXPECT_EQ(entries(g->phrases.get()), (Strings{"aa=one\ntwo#0"}));
}

// An empty file is a glossary without lines, not an error that stops the load.
TEST_F(GlossaryReaderTest, EmptyGlossaryOrIncludeFileIsReadAsNoLines)
{
    // An empty own file gives no box and counts as loaded whole, with an empty phrase collection.
    auto empty = load(dir.write("empty.glo", ""));
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(empty->loaded_whole());
    EXPECT_EQ(empty->phrases->Count(), 0);

    dir.write("nothing.glo", "");
    write_lines("more.glo", {"[Phrases]", "mo\tmore"});
    auto path = write_lines("main.glo", {"[Include " + dir.file("nothing.glo") + "]",
                                         "[Include " + dir.file("more.glo") + "]", "[Phrases]", "ow\town"});
    auto g = load(path);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(entries(g->phrases.get()), (Strings{"mo=more#0", "ow=own#1"}));
}

TEST_F(GlossaryReaderTest, MissingIncludeShowsItsBoxAndTheIncludingFileGoesOn)
{
    const std::string missing = dir.file("gone.glo");
    auto path = write_lines("main.glo", {"[Include " + missing + "]", "[Phrases]", "ow\town"});
    auto g = load(path);
    // The box's caption and text are joined by "|". A missing include is listed in
    // unread_includes, and the load still counts as whole.
    EXPECT_EQ(boxes(), (Strings{"Error in files - operation terminated:\n\n|Cannot find file: " + missing}));
    EXPECT_EQ(entries(g->phrases.get()), (Strings{"ow=own#0"}));
    EXPECT_TRUE(g->loaded_whole());
    ASSERT_EQ(g->unread_includes.size(), 1u);
    EXPECT_EQ(g->unread_includes[0].path, missing);
}

TEST_F(GlossaryReaderTest, FifoOrFolderNamedInAnIncludeIsRefusedWithoutWaiting)
{
    const std::string fifo = dir.file("pipe.glo");
    // A FIFO would block a reader until some writer opened it, so the loader must refuse it, and
    // the folder, each with its own box instead of hanging the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder.glo"));
    auto path = write_lines("main.glo", {"[Include " + fifo + "]", "[Include " + dir.file("folder.glo") + "]",
                                         "[Phrases]", "ow\town"});
    auto g = load(path);
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_EQ(entries(g->phrases.get()), (Strings{"ow=own#0"}));
}

// A file that opens but cannot be read (here: the process's own memory file, whose first page is never mapped)
// gives the read box and stops the load.
TEST_F(GlossaryReaderTest, FileThatFailsWhileReadingStopsTheLoad)
{
    write_lines("later.glo", {"[Phrases]", "la\tlater"});
    // /proc/self/mem opens, but reading from its start fails. That stops the whole load, so
    // later.glo is never read.
    auto path = write_lines("main.glo", {"[Phrases]", "ow\town", "[Include /proc/self/mem]",
                                         "[Include " + dir.file("later.glo") + "]"});
    auto g = load(path);
    EXPECT_EQ(boxes(), (Strings{"Error in files - operation terminated:\n\n|Error in files - operation terminated"}));
    EXPECT_EQ(entries(g->phrases.get()), (Strings{"ow=own#0"}));
    EXPECT_FALSE(g->loaded_whole());
}

TEST_F(GlossaryReaderTest, MissingOwnFileShowsTheBoxAndCountsAsNotWhole)
{
    // Unlike a missing include, a missing own file makes the load not whole.
    auto g = load(dir.file("missing.glo"));
    EXPECT_EQ(boxes(), (Strings{"Error in files - operation terminated:\n\n|Cannot find file: " +
                                dir.file("missing.glo")}));
    EXPECT_FALSE(g->loaded_whole());
}

TEST_F(GlossaryReaderTest, LineLengthLimit)
{
    // A bracket line is ignored inside a section, so only its length matters here.
    auto long_line = [](size_t length) { return "[" + std::string(length - 1, 'x'); };
    // 19998 characters are read; 19999 stop the load with the box, whatever follows.
    auto ok = load(dir.write("ok.glo", "[Phrases]\r\n" + long_line(19998) + "\r\nzz\tafter\r\n"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(entries(ok->phrases.get()), (Strings{"zz=after#0"}));
    EXPECT_TRUE(ok->loaded_whole());

    // The entry before the over-long line is kept and the one after it is lost, and the box names
    // the file.
    const std::string too_long =
        dir.write("long.glo", "[Phrases]\r\naa\tbefore\r\n" + long_line(19999) + "\r\nzz\tafter\r\n");
    auto bad = load(too_long);
    EXPECT_EQ(boxes(), (Strings{"Error in files - operation terminated:\n\n|" + too_long +
                                " Glossary file is incorrect."}));
    EXPECT_EQ(entries(bad->phrases.get()), (Strings{"aa=before#0"}));
    EXPECT_FALSE(bad->loaded_whole());
}

TEST_F(GlossaryReaderTest, StoppedLoadReadsNoFurtherFileOfTheGlossary)
{
    // 20000 characters with no line end go past the limit. The load stops there, so neither
    // later.glo nor main.glo's last line is read.
    dir.write("long.glo", "[Phrases]\r\n" + std::string(20000, 'x'));
    write_lines("later.glo", {"[Phrases]", "la\tlater"});
    auto path = write_lines("main.glo", {"[Phrases]", "ow\town", "[Include " + dir.file("long.glo") + "]",
                                         "[Include " + dir.file("later.glo") + "]", "zz\tnot read"});
    auto g = load(path);
    EXPECT_EQ(entries(g->phrases.get()), (Strings{"ow=own#0"}));
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_FALSE(g->loaded_whole());
}

TEST_F(GlossaryReaderTest, InvalidLineAsksAndOkSkipsItWhileCancelStopsTheLoad)
{
    // "don't do this" has no tab, so it is an invalid line that triggers the question box.
    const std::string path = write_lines("bad.glo", {"[Phrases]", "aa\tfirst", "don't do this", "zz\tlast"});
    answer_next_box(plat::ID_OK);
    auto skipped = load(path);
    EXPECT_EQ(boxes(), (Strings{"Incorrect Glossary Line:|don't do this\nPress OK to continue without the line, "
                                "Cancel otherwise."}));
    EXPECT_EQ(entries(skipped->phrases.get()), (Strings{"aa=first#0", "zz=last#0"}));
    EXPECT_TRUE(skipped->loaded_whole());
    // OK holds for good: the file is left without the line, and the next load asks nothing.
    EXPECT_EQ(qxtest::read_file(path), "[Phrases]\r\naa\tfirst\r\nzz\tlast\r\n");
    plat::scripted_message_boxes().reset();
    auto again = load(path);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(entries(again->phrases.get()), (Strings{"aa=first#0", "zz=last#0"}));

    // OK rewrote the file without the line, so the invalid line is written back to test Cancel.
    write_lines("bad.glo", {"[Phrases]", "aa\tfirst", "don't do this", "zz\tlast"});
    plat::scripted_message_boxes().reset();
    answer_next_box(plat::ID_CANCEL);
    auto stopped = load(path);
    // Cancel gives two boxes: the question, then the termination box naming the file. Entries read
    // before the line stay.
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1], "Error in files - operation terminated:\n\n|" + path + " Glossary file is incorrect.");
    EXPECT_EQ(entries(stopped->phrases.get()), (Strings{"aa=first#0"}));
    EXPECT_FALSE(stopped->loaded_whole());
    // A cancelled load changes nothing.
    EXPECT_EQ(qxtest::read_file(path), "[Phrases]\r\naa\tfirst\r\ndon't do this\r\nzz\tlast\r\n");
}

TEST_F(GlossaryReaderTest, LinesOutsideTheirSectionAreIgnoredWithoutABox)
{
    // Entries before any section are ignored without a box. A phrase-length short form in [Words]
    // and a single letter in [Phrases] are dropped. "[Unknown]" and "[end]" end the current
    // section, and a later "[Phrases]" starts reading again.
    auto path = write_lines("g.glo", {"early\tbefore any section", "don't", "[Words]", "w\tword", "phr\tin words",
                                      "[Phrases]", "x\tsingle letter in phrases", "ph\tphrase", "[Unknown]",
                                      "", "[end]", "af\toutside any section", "[Phrases]", "zz\tread after [end]"});
    auto g = load(path);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(entries(g->words.get()), (Strings{"w=word#0"}));
    EXPECT_EQ(entries(g->phrases.get()), (Strings{"ph=phrase#0", "zz=read after [end]#0"}));
}

TEST_F(GlossaryReaderTest, Duplicates)
{
    write_lines("inc.glo", {"[Phrases]", "tq\tthank you"});
    auto path = write_lines("g.glo", {"[Include " + dir.file("inc.glo") + "]", "[Words]", "t\tthe", "t\tthe",
                                      "[Phrases]", "tq\tthank you", "tq\tthank you"});
    auto g = load(path);
    // Within one file the duplicate word is kept once, with number 1 because the include came
    // first. The same phrase from the include (0) and from g.glo (1) is kept twice, once per file.
    EXPECT_EQ(entries(g->words.get()), (Strings{"t=the#1"}));
    EXPECT_EQ(entries(g->phrases.get()), (Strings{"tq=thank you#0", "tq=thank you#1"}));

    auto typo = load(write_lines("typo.glo", {"[Phrases]", "teh\tthe", "teh\ttea", "hte\tthe"}), qx::kTypoGlossary);
    // In a typo glossary the first entry of each short form wins, so "teh=tea" is dropped.
    EXPECT_EQ(entries(typo->phrases.get()), (Strings{"hte=the#0", "teh=the#0"}));
}

TEST_F(GlossaryReaderTest, ShortsKeepOnlyEntriesThatExpandToTheirShortForm)
{
    auto path = write_lines("shorts.glo",
                            {"[Phrases]", "the\tthe", "the\tthem", "and\t<displayform>A</displayform>and"});
    auto g = load(path, qx::kShortsGlossary);
    // "the=them" is dropped, and the kept "and" entry loses its display form; a shorts glossary
    // has no word collection.
    EXPECT_EQ(entries(g->phrases.get()), (Strings{"and=and#0", "the=the#0"}));
    EXPECT_EQ((*g->phrases)[0].display_form, "");
    EXPECT_EQ(g->words, nullptr);
}

TEST_F(GlossaryReaderTest, WordLettersOptionSetsShortWordsAsideInGeneralGlossariesOnly)
{
    // With the option at 4, the three-letter "cat" is set aside while "catalogue" stays. The
    // duplicate "cat" adds no second set-aside entry, and the singles glossary ignores the option.
    qx::preferences().glossary_word_letters = 4;
    auto path = write_lines("w.glo", {"[Words]", "c\tcat", "c\tcatalogue", "c\tcat"});
    auto general = load(path);
    EXPECT_EQ(entries(general->words.get()), (Strings{"c=catalogue#0"}));
    ASSERT_EQ(general->set_aside_words.size(), 1u);
    EXPECT_EQ(general->set_aside_words[0].long_form, "cat");

    auto singles = load(path, qx::kSinglesGlossary);
    EXPECT_EQ(entries(singles->words.get()), (Strings{"c=cat#0", "c=catalogue#0"}));
    EXPECT_TRUE(singles->set_aside_words.empty());
}

TEST_F(GlossaryReaderTest, KindsGetTheirCollectionsAndSections)
{
    auto path = write_lines("k.glo", {"[Words]", "a\tapple", "[Phrases]", "pl\tpick", "x\tsingle"});
    struct Case {
        int kind;
        Strings words;
        Strings phrases;
        bool has_words;
        bool has_phrases;
    };
    // A pick list reads only phrases and a singles glossary only words. A typo glossary ignores
    // [Words] but takes the single-letter "x" in [Phrases], which the general glossary drops.
    const Case cases[] = {
        {qx::kGeneralGlossary, {"a=apple#0"}, {"pl=pick#0"}, true, true},
        {qx::kPickListGlossary, {}, {"pl=pick#0"}, false, true},
        {qx::kSinglesGlossary, {"a=apple#0"}, {}, true, false},
        {qx::kTypoGlossary, {}, {"pl=pick#0", "x=single#0"}, false, true},
    };
    for (const auto& c : cases) {
        auto g = load(path, c.kind);
        EXPECT_EQ(g->words != nullptr, c.has_words) << c.kind;
        EXPECT_EQ(g->phrases != nullptr, c.has_phrases) << c.kind;
        EXPECT_EQ(entries(g->words.get()), c.words) << c.kind;
        EXPECT_EQ(entries(g->phrases.get()), c.phrases) << c.kind;
    }
    // The constructor throws for out-of-range kinds, while Acquire_Glossary turns the same case
    // into a box.
    EXPECT_THROW(load(path, 5), qx::InvalidGlossaryType);
    EXPECT_THROW(load(path, -1), qx::InvalidGlossaryType);
}

TEST_F(GlossaryReaderTest, IncludesAreFollowedOnlyInGeneralGlossaries)
{
    write_lines("inc.glo", {"[Phrases]", "in\tincluded"});
    auto path = write_lines("p.glo", {"[Include " + dir.file("inc.glo") + "]", "[Phrases]", "ow\town"});
    // The pick list skips the include line, so only its own entry loads.
    auto g = load(path, qx::kPickListGlossary);
    EXPECT_EQ(entries(g->phrases.get()), (Strings{"ow=own#0"}));
}

TEST_F(GlossaryReaderTest, ShortsFileIsMergedWhenAKeyAcceptsPhrases)
{
    // The shorts file holds a word, a self-expanding phrase, a phrase that does not expand to
    // itself and an include of a file that does not exist.
    auto shorts = write_lines("Shorts.glo", {"[Words]", "a\ta", "[Phrases]", "the\tthe", "and\tand more",
                                             "[Include " + dir.file("x.glo") + "]"});
    qx::glossary_store_settings().shorts_path = shorts;
    auto path = write_lines("g.glo", {"[Phrases]", "ow\town"});

    auto without = load(path);
    EXPECT_EQ(entries(without->phrases.get()), (Strings{"ow=own#0"}));

    // Only with this marker set is the shorts file merged, listed first with file number -1. Only
    // its self-expanding phrase joins, and its include gives no box.
    qx::preferences().markers.space_for_phrases = true;
    auto with = load(path);
    EXPECT_EQ(file_list(*with), (Strings{"Shorts.glo#-1", "g.glo#0"}));
    EXPECT_EQ(entries(with->phrases.get()), (Strings{"ow=own#1", "the=the#0"}));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(GlossaryReaderTest, ReloadReadsTheChangedFileAfresh)
{
    auto path = write_lines("r.glo", {"[Phrases]", "aa\told"});
    auto g = load(path);
    write_lines("r.glo", {"[Phrases]", "bb\tnew"});
    // Reload rebuilds from the file on disk and replaces the old file list rather than appending
    // to it.
    g->Reload();
    EXPECT_EQ(entries(g->phrases.get()), (Strings{"bb=new#0"}));
    EXPECT_EQ(g->files.size(), 1u);
}

TEST_F(GlossaryReaderTest, CreationTimesItsLoadInSlotTwoAndReloadIsNotTimed)
{
    Strings timing;
    qx::program_services().mark_time = [&](int slot) { timing.push_back("mark " + std::to_string(slot)); };
    qx::program_services().log_elapsed_time = [&](int slot) { timing.push_back("log " + std::to_string(slot)); };
    auto g = load(write_lines("t.glo", {"[Phrases]", "tt\ttimed"}));
    // Reload adds only the second slot-3 pair for the sort; the load itself is timed only when the
    // glossary is created.
    g->Reload();
    // The hooks refer to the local vector, so they are reset before the test ends.
    qx::reset_program_services();
    // The clause index's sort after each load keeps its own slot 3.
    EXPECT_EQ(timing, (Strings{"mark 2", "log 2", "mark 3", "log 3", "mark 3", "log 3"}));
}

TEST_F(GlossaryReaderTest, LoadingChangesNoneOfTheUsersFiles)
{
    // The include's "don't" line is invalid, and Cancel is queued for its question, so the load
    // stops before main's over-long line.
    const std::string inc = write_lines("inc.glo", {"[Phrases]", "don't"});
    const std::string main_bytes = "[Include " + inc + "]\r\n[Phrases]\r\n" + std::string(20000, 'y');
    const std::string path = dir.write("main.glo", main_bytes);
    const std::string inc_bytes = qxtest::read_file(inc);
    answer_next_box(plat::ID_CANCEL);
    auto g = load(path);
    EXPECT_EQ(qxtest::read_file(path), main_bytes);
    EXPECT_EQ(qxtest::read_file(inc), inc_bytes);
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    // A cancelled load rewrites neither file, and the count of two shows that no other file was
    // left in the folder.
    EXPECT_EQ(files, 2);  // nothing was written beside them
}

}  // namespace
