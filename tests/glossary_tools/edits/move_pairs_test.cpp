// The move dialog without a window: the group it lists, the moves, and what OK writes and rebuilds.
#include "glossary_tools/edits/move_pairs.h"

#include "core/glossary/glossary_fixture.h"
#include "core/install/environment.h"

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

using Strings = std::vector<std::string>;

// Lists the dialog's rows as "short=text", where text is what the row shows: a display form such
// as "About us" rather than the long form, as TheGroupFollowsTheGlossaryKind checks.
Strings shorts_of(const qx::TMoveGlossaryPairsForm& form)
{
    Strings out;
    for (const qx::MoveRow& row : form.rows())
        out.push_back(row.short_form + "=" + row.text);
    return out;
}

// The phrases (or words) of one group in collection order, as "short=long#number".
Strings group_of(const qx::pairCollectionT* collection, const std::string& prefix)
{
    Strings out;
    // A null collection yields an empty list. Matching is by prefix, so "ab" also gathers abc and
    // abd, which is why the checks list the whole ab group together.
    for (int32_t i = 0; collection && i < collection->Count(); ++i) {
        const qx::pairT& p = (*collection)[i];
        if (p.short_form.compare(0, prefix.size(), prefix) == 0)
            out.push_back(p.short_form + "=" + p.long_form + "#" + std::to_string(p.number));
    }
    return out;
}

// Each test starts from a reset installation with Backup_Ini inside the test directory and no
// move-pairs runner. The destructor releases every glossary taken through acquire before resetting
// the installation again.
class MovePairsTest : public qxtest::GlossaryStoreTest {
protected:
    MovePairsTest()
    {
        qx::reset_installation();
        qx::installation().Backup_Ini = dir.file("Backup.ini");
        // The runner is cleared on both ends because a runner set by run captures that call's
        // locals by reference and must not outlive it.
        qx::Set_Move_Pairs_Runner(nullptr);
    }
    ~MovePairsTest() override
    {
        qx::Set_Move_Pairs_Runner(nullptr);
        for (qx::glossaryT* g : held_)
            qx::Release_Glossary(g);
        qx::reset_installation();
    }

    // Keeping each glossary in held_ lets the destructor release it even when an ASSERT ends the
    // test body early.
    qx::glossaryT* acquire(const std::string& path, int kind = qx::kGeneralGlossary)
    {
        held_.push_back(qx::Acquire_Glossary(path, kind));
        return held_.back();
    }
    // Returns the address of the element of g->phrases with both forms, or null when there is
    // none, so the entry handed to run is one the glossary itself holds.
    const qx::pairT* phrase(qx::glossaryT* g, const std::string& short_form, const std::string& long_form)
    {
        for (int32_t i = 0; i < g->phrases->Count(); ++i)
            if ((*g->phrases)[i].short_form == short_form && (*g->phrases)[i].long_form == long_form)
                return &(*g->phrases)[i];
        return nullptr;
    }
    // Runs the dialog on the entry; `act` works on it, then OK or Cancel.
    bool run(qx::glossaryT* g, const qx::pairT* entry, const std::function<void(qx::TMoveGlossaryPairsForm&)>& act,
             bool ok)
    {
        // The runner replaces the modal dialog. It lets act drive the form, then reports
        // acceptance only when ok was asked for and the form has OK pressed; passing false acts as
        // Cancel.
        qx::Set_Move_Pairs_Runner([&](qx::TMoveGlossaryPairsForm& form) {
            act(form);
            return ok && form.ok_pressed();
        });
        return qx::Show_Move_Glossary_Pairs(0, g, entry);
    }

    std::vector<qx::glossaryT*> held_;
};

// The ab group lines are at 2, 4, 5 and 7, with ab at 5 repeating 2, so there are three rows and
// abd is row 2. After Top, abd is written at index 2, where the group began, followed by ab and
// abc. The repeat is gone, and cd and ef come after the group.
TEST_F(MovePairsTest, TheThirdPhraseMovedToTheTopIsWrittenWhereTheGroupBeganAndOfferedFirst)
{
    const std::string path = write_lines(
        "g.glo", {"[Glossary G]", "[Phrases]", "ab\tabout", "cd\tcould", "abc\talphabet", "ab\tabout", "ef\teffect",
                  "abd\tabdomen", "[end]"});
    // The outer file includes g.glo after its own ab entry; afterwards its own entry carries
    // number 0 and the included group number 1.
    const std::string outer = write_lines("outer.glo", {"[Phrases]", "ab\tfrom outer", "[Include " + path + "]"});
    qx::glossaryT* including = acquire(outer);
    qx::glossaryT* g = acquire(path);
    bool offered = false;
    EXPECT_TRUE(run(g, phrase(g, "abd", "abdomen"),
                    [&](qx::TMoveGlossaryPairsForm& f) {
                        EXPECT_EQ(f.caption(), "Move Glossary Phrases");
                        // The repeated line gets no row; the entry's own row is selected.
                        EXPECT_EQ(shorts_of(f), (Strings{"ab=about", "abc=alphabet", "abd=abdomen"}));
                        EXPECT_EQ(f.group_lines(), (std::vector<int>{2, 4, 5, 7}));
                        EXPECT_EQ(f.current(), 2);
                        f.Top();
                        offered = true;
                    },
                    true));
    // Confirms the act lambda ran; a runner never called would otherwise pass the checks inside it
    // without testing anything.
    ASSERT_TRUE(offered);
    EXPECT_EQ(qxtest::read_file(path), "[Glossary G]\r\n[Phrases]\r\nabd\tabdomen\r\nab\tabout\r\nabc\talphabet\r\n"
                                       "cd\tcould\r\nef\teffect\r\n[end]\r\n");
    EXPECT_EQ(group_of(g->phrases.get(), "ab"), (Strings{"abd=abdomen#0", "ab=about#0", "abc=alphabet#0"}));
    // Found index 0 is the moved abd entry, now first in the collection.
    EXPECT_EQ(g->phrases->Found_Index(), 0);
    // The including glossary holds the outer file's own ab entry besides the moved group.
    EXPECT_EQ(group_of(including->phrases.get(), "ab"),
              (Strings{"ab=from outer#0", "abd=abdomen#1", "ab=about#1", "abc=alphabet#1"}));
    EXPECT_TRUE(boxes().empty());
}

// The first run presses Bottom and Delete but cancels, so the file bytes and the collection stay
// as they were. The second run deletes the current row with OK, which removes ab about from the
// file, from g and from the including glossary.
TEST_F(MovePairsTest, DeletingARowRemovesTheEntryEverywhereAndCancelChangesNothing)
{
    const std::string path = write_lines("g.glo", {"[Phrases]", "ab\tabout", "abc\talphabet", "[end]"});
    const std::string outer = write_lines("outer.glo", {"[Include " + path + "]"});
    qx::glossaryT* including = acquire(outer);
    qx::glossaryT* g = acquire(path);
    // Taken before any run, to show the cancelled run wrote nothing.
    const std::string bytes = qxtest::read_file(path);

    EXPECT_FALSE(run(g, phrase(g, "ab", "about"),
                     [](qx::TMoveGlossaryPairsForm& f) {
                         f.Bottom();
                         f.Delete();
                     },
                     false));
    EXPECT_EQ(qxtest::read_file(path), bytes);
    EXPECT_EQ(group_of(g->phrases.get(), "ab"), (Strings{"ab=about#0", "abc=alphabet#0"}));

    EXPECT_TRUE(run(g, phrase(g, "ab", "about"), [](qx::TMoveGlossaryPairsForm& f) { f.Delete(); }, true));
    EXPECT_EQ(qxtest::read_file(path), "[Phrases]\r\nabc\talphabet\r\n[end]\r\n");
    EXPECT_EQ(group_of(g->phrases.get(), "ab"), (Strings{"abc=alphabet#0"}));
    EXPECT_EQ(group_of(including->phrases.get(), "ab"), (Strings{"abc=alphabet#0"}));
    EXPECT_EQ(g->phrases->Found_Index(), -1);  // the entry itself is gone
}

TEST_F(MovePairsTest, TheGroupFollowsTheGlossaryKind)
{
    // Each row gives the glossary kind, the file lines, the entry's forms, and the expected
    // caption and rows. A pick list groups by the whole short form (colour, not colours or co); a
    // singles glossary groups by the letter and leaves out the ab phrase.
    struct Case {
        const char* name;
        int kind;
        Strings lines;
        std::string short_form;
        std::string long_form;
        std::string caption;
        Strings rows;
    };
    const Case cases[] = {
        {"a pick list lists one list's items", qx::kPickListGlossary,
         {"[Phrases]", "colour\tred", "colours\tgreen", "colour\tblue", "co\tcobalt"}, "colour", "blue",
         "Move Pick List Items", {"colour=red", "colour=blue"}},
        {"a singles glossary lists one letter", qx::kSinglesGlossary,
         {"[Words]", "a\tapple", "b\tbanana", "a\tAvocado", "[Phrases]", "ab\tabout"}, "a", "Avocado",
         "Move Glossary Singles", {"a=apple", "a=Avocado"}},
        {"display forms are shown for their entries", qx::kGeneralGlossary,
         {"[Phrases]", "ab\t<displayform>About us</displayform>about us and them", "ab\tabout"}, "ab", "about",
         "Move Glossary Phrases", {"ab=About us", "ab=about"}},
    };
    for (const Case& c : cases) {
        // The file name carries the kind so each row writes and acquires its own file.
        const std::string path = write_lines(std::string("k") + std::to_string(c.kind) + ".glo", c.lines);
        qx::glossaryT* g = acquire(path, c.kind);
        // The entry is a standalone pairT with the forms of one file line, not a pointer into the
        // glossary.
        qx::pairT entry(c.short_form, c.long_form, "", 0);
        // Run with false, so every row ends as Cancel and its return value is not needed.
        run(g, &entry,
            [&](qx::TMoveGlossaryPairsForm& f) {
                EXPECT_EQ(f.caption(), c.caption) << c.name;
                EXPECT_EQ(shorts_of(f), c.rows) << c.name;
            },
            false);
    }
}

// An entry not in the file and a file made read-only are both refused with a box before the form
// appears, so ran stays false. A directory named g.bak then blocks the backup: the form runs and
// Top is pressed, yet only one box follows, and the file and collection are unchanged.
TEST_F(MovePairsTest, RefusalsAndAFailedWriteChangeNothing)
{
    const std::string path = write_lines("g.glo", {"[Phrases]", "ab\tabout", "abc\talphabet", "[end]"});
    qx::glossaryT* g = acquire(path);
    const std::string bytes = qxtest::read_file(path);
    bool ran = false;
    auto mark = [&](qx::TMoveGlossaryPairsForm&) { ran = true; };

    qx::pairT absent("ab", "not in the file", "", 0);
    EXPECT_FALSE(run(g, &absent, mark, true));
    ::chmod(path.c_str(), 0444);
    EXPECT_FALSE(run(g, phrase(g, "ab", "about"), mark, true));
    ::chmod(path.c_str(), 0644);
    EXPECT_FALSE(ran);
    EXPECT_EQ(boxes(), (Strings{"Glossary Viewer|The current line is not a glossary entry.\nFirst place the cursor on "
                                "a glossary entry before retrying.",
                                "Glossary Viewer|The glossary is read-only and cannot be edited."}));

    // Boxes are cleared so the count of 1 below counts only the backup failure.
    plat::scripted_message_boxes().reset();
    std::filesystem::create_directory(dir.file("g.bak"));  // the backup cannot be made
    EXPECT_FALSE(run(g, phrase(g, "abc", "alphabet"), [](qx::TMoveGlossaryPairsForm& f) { f.Top(); }, true));
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(qxtest::read_file(path), bytes);
    EXPECT_EQ(group_of(g->phrases.get(), "ab"), (Strings{"ab=about#0", "abc=alphabet#0"}));
}

}  // namespace
