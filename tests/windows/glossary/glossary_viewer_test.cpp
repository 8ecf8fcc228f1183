// The glossary viewer as a plain object on a plain owner window: what it shows, its commands and its entry
// actions, with a preview of the test's own.
#include "windows/glossary/glossary_viewer.h"

#include "core/glossary/glossary_fixture.h"
#include "core/history_lists.h"
#include "core/install/environment.h"
#include "core/text/letters.h"
#include "core/tables/table_library.h"
#include "glossary_tools/edits/include_editor.h"
#include "glossary_tools/edits/move_pairs.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/settings/profile.h"
#include "platform/window/window.h"
#include "windows/glossary/entry_editor.h"
#include "windows/glossary/qt/entry_editor_view.h"

#include <QTextEdit>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

namespace {

using Strings = std::vector<std::string>;

// Each test starts from a fresh window system, a fresh installation whose two ini files sit in the
// test directory, and freshly loaded letter and table data. It also writes two glossaries:
// clinic.glo, which includes extra.glo, so one viewer lists entries from both files.
class GlossaryViewerTest : public qxtest::GlossaryStoreTest {
protected:
    GlossaryViewerTest()
    {
        plat::reset_window_system();
        qx::reset_installation();
        // The ini paths point into the test directory, so settings the viewer writes, such as the
        // preview flag, stay inside the test.
        qx::installation().Main_Ini = dir.file("quillex.ini");
        qx::installation().Backup_Ini = dir.file("Backup.ini");
        qx::Build_Letter_Tables();
        EXPECT_TRUE(qx::load_table_library(0));
        // The entry editor runner and the pair clipboard are process-wide and outlive any viewer,
        // so they are reset here so that no test sees another's.
        qx::reset_entry_editor();
        qx::Viewer_Pair_Clipboard().reset();
        plat::WindowSpec spec;
        spec.class_name = "TViewGlossaryForm";
        spec.rect = {0, 0, 700, 400};
        // The owner window answers every message with 0; the viewer only needs it as a parent
        // handle.
        owner_ = plat::create_window(spec, [](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) {
            return plat::LResult{0};
        });
        // The include line carries extra.glo's full path; both of its entries are phrases.
        extra_ = write_lines("extra.glo", {"[Phrases]", "zz\tfrom the included file", "zy\tanother included",
                                           "[end]"});
        // clinic.glo has 2 words and 2 phrases of its own, plus the 2 included phrases, which
        // gives the "6 entries" the caption test expects.
        clinic_ = write_lines("clinic.glo", {"[Glossary Clinic]", "[Words]", "a\tabdomen", "b\tbladder",
                                             "[Phrases]", "bp\tblood pressure", "hr\theart rate",
                                             "[Include " + extra_ + "]", "[end]"});
    }
    // The viewer is released first, while the window system that holds its owner window still
    // exists.
    ~GlossaryViewerTest() override
    {
        viewer_.reset();
        // The runners may capture locals of a test body, so they are cleared before the next test.
        qx::Set_Move_Pairs_Runner(nullptr);
        qx::Set_Edit_Includes_Runner(nullptr);
        qx::reset_entry_editor();
        qx::reset_installation();
        plat::reset_window_system();
    }

    // The viewer is built lazily. After viewer_.reset(), the next call builds a fresh one on the
    // same owner, which is how tests check what outlives a viewer. Each preview is logged by short
    // form, and each cleared preview as "-".
    qx::TViewGlossaryForm& viewer()
    {
        if (!viewer_) {
            viewer_ = std::make_unique<qx::TViewGlossaryForm>(owner_);
            viewer_->preview.show_pair = [this](const qx::pairT& p) { previewed_.push_back(p.short_form); };
            viewer_->preview.clear = [this] { previewed_.push_back("-"); };
            viewer_->on_focus = [this](qx::ViewerFocus f) { focus_ = f; };
        }
        return *viewer_;
    }
    std::string current()
    {
        // "-" stands for no current pair.
        const qx::pairT* p = viewer().table().Current_Pair();
        return p ? p->short_form : "-";
    }
    // The entry editor as the user leaves it: the test's actions, then OK.
    void editor_does(std::function<void(qx::TMaintainGlossaryForm&)> act)
    {
        // The long form is a real QTextEdit and is attached before create(). The test's action
        // runs on the created form, and the runner then reports OK; the cancelled flag is not
        // checked.
        qx::Set_Entry_Editor_Runner([act](qx::TMaintainGlossaryForm& form) {
            QTextEdit edit;
            qx::QtEntryLongForm long_form(edit);
            form.attach(long_form);
            form.create();
            act(form);
            bool cancelled = false;
            return form.ok_pressed(cancelled);
        });
    }

    plat::Hwnd owner_ = 0;
    std::string extra_;
    std::string clinic_;
    std::unique_ptr<qx::TViewGlossaryForm> viewer_;
    Strings previewed_;
    // The focus starts at the table, so a test that never moves focus sees table.
    qx::ViewerFocus focus_ = qx::ViewerFocus::table;
};

TEST_F(GlossaryViewerTest, CaptionStatusAndHelpFollowTheGlossaryKind)
{
    struct Case {
        const char* name;
        int kind;
        std::string file;
        Strings lines;
        std::string caption;
        std::array<std::string, 4> status;
        // This is the help topic the viewer reports for the glossary's kind.
        int help;
    };
    const Case cases[] = {
        {"general", qx::kGeneralGlossary, "clinic.glo", {}, "Glossary Viewer - Clinic",
         {"6 entries", "2 Words", "4 Phrases", "1 clauses"}, 2010},
        {"empty general", qx::kGeneralGlossary, "empty.glo", {"[Glossary E]", "[Phrases]"}, "Glossary Viewer - Empty",
         {"0 entries", " ", " ", " "}, 2010},
        {"pick list", qx::kPickListGlossary, "PickList.glo", {"[Phrases]", "colour\tred", "colour\tblue"},
         "Glossary Viewer - PickList", {"2 entries", " ", "2 Items", " "}, 2465},
        {"singles", qx::kSinglesGlossary, "singles.glo", {"[Words]", "a\tapple", "b\tbanana"},
         "Glossary Viewer - Singles", {"2 entries", "2 Singles", " ", " "}, 2690},
        {"shorts", qx::kShortsGlossary, "2shorts.glo", {"[Phrases]", "the\tthe"}, "Glossary Viewer - 2shorts",
         {"1 entry", " ", "1 Shorts", " "}, 2660},
        {"typo", qx::kTypoGlossary, "typo.x.glo", {"[Phrases]", "teh\tthe", "adn\tand"}, "Glossary Viewer - Typo",
         {"2 entries", " ", "2 Typos", " "}, 2880},
        // A file name is the system's UTF-8; the caption is Windows-1252 text.
        {"name beyond ASCII", qx::kGeneralGlossary, "\xC3\xBC" "bung.glo", {"[Phrases]", "ty\tthank you"},
         "Glossary Viewer - \xC3\xBC" "bung", {"1 entry", " ", "1 Phrases", " "}, 2010},
    };
    // Before any glossary is set, the viewer reports the general glossary's topic.
    EXPECT_EQ(viewer().help_topic(), 2010);
    for (const Case& c : cases) {
        // A case with no lines reuses clinic.glo; every other case writes its own file.
        const std::string path = c.lines.empty() ? clinic_ : write_lines(c.file, c.lines);
        ASSERT_TRUE(viewer().SetGlossary(path, c.kind)) << c.name;
        EXPECT_EQ(viewer().caption.utf8(), c.caption) << c.name;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(viewer().status[i].utf8(), c.status[i]) << c.name << " panel " << i;
        EXPECT_EQ(viewer().help_topic(), c.help) << c.name;
    }
}

// The entry's file, named beyond ASCII and beyond Windows-1252, shows in the status bar as it is written.
TEST_F(GlossaryViewerTest, TheEntrysFileBeyondAsciiShowsInTheStatusBarAsItIsWritten)
{
    // The name mixes ü, which Windows-1252 holds, with 日, which it does not.
    const std::string path = write_lines("\xC3\xBC" "bung \xE6\x97\xA5.glo", {"[Phrases]", "ty\tthank you"});
    ASSERT_TRUE(viewer().SetGlossary(path, qx::kGeneralGlossary));
    // The fifth status panel holds the path of the current entry's file.
    EXPECT_EQ(viewer().status[4].utf8(), path);
    EXPECT_EQ(viewer().caption.utf8(), "Glossary Viewer - \xC3\xBC" "bung \xE6\x97\xA5");
}

TEST_F(GlossaryViewerTest, TheFirstPhraseIsShownWithItsFileAndTheSameEntryIsNotPreviewedTwice)
{
    viewer().SetGlossary(clinic_, qx::kGeneralGlossary);
    // The first shown entry is the phrase bp, not the word a, which comes before it.
    EXPECT_EQ(current(), "bp");
    // The viewed file comes first, then its includes; include_highlight indexes this list.
    EXPECT_EQ(viewer().include_paths, (Strings{clinic_, extra_}));
    EXPECT_EQ(viewer().status[4].utf8(), clinic_);
    EXPECT_EQ(viewer().include_highlight, 0);
    // The included entries sort into the table with the others, and zz is last.
    viewer().table().Go_Last();
    EXPECT_EQ(current(), "zz");
    EXPECT_EQ(viewer().status[4].utf8(), extra_);
    EXPECT_EQ(viewer().include_highlight, 1);
    viewer().table().Row_Up();
    viewer().table().Row_Down();
    viewer().table().Row_Down();  // stays on the last entry: no second preview
    // The previews go bp (on open), zz (Go_Last), zy (Row_Up) and zz (Row_Down). The second
    // Row_Down, already on the last row, adds nothing.
    EXPECT_EQ(previewed_, (Strings{"bp", "zz", "zy", "zz"}));
}

// Opening clinic, other, third and then clinic again leaves each path listed once, with the
// revisited one moved to the end.
TEST_F(GlossaryViewerTest, BrowsingKeepsEachGlossaryOnceAndFindsTheEntryAgain)
{
    const std::string other = write_lines("other.glo", {"[Phrases]", "ot\tother", "[Include " + extra_ + "]"});
    const std::string third = write_lines("third.glo", {"[Phrases]", "th\tthird"});
    viewer().SetGlossary(clinic_, 0);
    viewer().SetGlossary(other, 0);
    viewer().SetGlossary(third, 0);
    viewer().SetGlossary(clinic_, 0);  // back to the end of the list
    auto paths = [&] {
        Strings out;
        for (const qx::BrowseItem& item : viewer().browse_list())
            out.push_back(std::filesystem::path(item.path).filename().string());
        return out;
    };
    EXPECT_EQ(paths(), (Strings{"other.glo", "third.glo", "clinic.glo"}));
    EXPECT_EQ(viewer().browse_index(), 2);
    // Opened twice, clinic.glo still holds one pool reference.
    EXPECT_EQ(pool_references(clinic_), 1);

    viewer().Browse_Forward();  // already at the end
    EXPECT_EQ(viewer().browse_index(), 2);
    viewer().Browse_Back();
    EXPECT_EQ(viewer().caption.utf8(), "Glossary Viewer - Third");
    EXPECT_EQ(current(), "th");
    viewer().Browse_Forward();
    viewer().table().Go_Last();  // zz, from extra.glo
    // This was zz when leaving clinic.glo. Since third.glo cannot show zz, the viewer falls back
    // to its first phrase.
    viewer().Browse_Back();      // third.glo does not hold extra.glo: its first phrase
    EXPECT_EQ(current(), "th");
    EXPECT_EQ(paths(), (Strings{"other.glo", "third.glo", "clinic.glo"}));  // browsing does not reorder
    // Releasing the viewer gives up every pooled glossary it held.
    viewer_.reset();
    EXPECT_EQ(qx::Pooled_Glossary_Count(), 0);

    // other.glo includes extra.glo: browsing back to it finds the same entry there.
    viewer().SetGlossary(other, 0);
    viewer().SetGlossary(clinic_, 0);
    viewer().table().Go_Last();
    // The viewer leaves clinic.glo on zz, and other.glo also includes extra.glo, so zz is found
    // there.
    viewer().Browse_Back();
    EXPECT_EQ(viewer().caption.utf8(), "Glossary Viewer - Other");
    EXPECT_EQ(current(), "zz");
}

TEST_F(GlossaryViewerTest, OpenIncludeShowsTheIncludedFileAtTheSameEntry)
{
    viewer().SetGlossary(clinic_, 0);
    // bp's file is the viewed glossary itself, so no include is opened and the browse list keeps
    // its single entry.
    viewer().Open_An_Include();  // bp comes from the glossary's own file
    EXPECT_EQ(viewer().browse_list().size(), 1u);
    viewer().table().Go_Last();
    // zz comes from extra.glo, so the click opens extra.glo, stays on zz, and appends it to the
    // browse list.
    viewer().Status_Click(450);  // the path panel acts as F7
    EXPECT_EQ(viewer().caption.utf8(), "Glossary Viewer - Extra");
    EXPECT_EQ(current(), "zz");
    EXPECT_EQ(viewer().browse_list().size(), 2u);

    // The other panels: words, phrases; the borders and the first panel do nothing.
    viewer().Browse_Back();
    struct Click {
        int x;
        std::string entry;
    };
    // Clicks at 150 and 200 go to the first word, a, and 250 goes to the first phrase, bp; clicks
    // at 50 and 350 leave the entry as it was.
    for (const Click& c : {Click{150, "a"}, Click{200, "a"}, Click{250, "bp"}, Click{50, "bp"}, Click{350, "bp"}}) {
        viewer().Status_Click(c.x);
        EXPECT_EQ(current(), c.entry) << c.x;
    }
}

TEST_F(GlossaryViewerTest, SearchLooksInThePreviewFirstThenInTheTableWithWrap)
{
    viewer().SetGlossary(clinic_, 0);
    Strings asked;
    int preview_hits = 1;
    // The preview search logs each call as text, direction, " w" for whole words, and " c" for
    // matching case. Because preview_hits is decremented after the test, it answers true only on
    // its first call.
    viewer().preview.search = [&](const std::string& text, bool forward, bool whole, bool ignore_case) {
        asked.push_back(text + (forward ? " >" : " <") + (whole ? " w" : "") + (ignore_case ? "" : " c"));
        return preview_hits-- > 0;
    };
    viewer().search_text = "RATE";
    // The first log entry, "RATE >", shows these arguments as forward, not whole-word, ignoring
    // case.
    viewer().Search_With(true, false, true);  // found in the preview
    EXPECT_EQ(current(), "bp");
    // The second preview call misses, the table finds hr ("heart rate"), and a third preview call
    // then searches the new entry: three "RATE >" entries.
    viewer().Search();  // not in the preview: the table, then the preview of the entry found
    EXPECT_EQ(current(), "hr");
    EXPECT_EQ(focus_, qx::ViewerFocus::table);
    EXPECT_EQ(asked, (Strings{"RATE >", "RATE >", "RATE >"}));
    // The search text is recorded once, although it was searched twice.
    EXPECT_EQ(qx::Read_Search_History(), Strings{"RATE"});

    // Backward from the first entry wraps to the last; matching case and whole words are passed on.
    viewer().table().Go_First();
    viewer().search_text = "included";
    // From the first row, a backward search wraps to the last row, zz ("from the included file"),
    // which matches.
    viewer().Search_With(false, true, false);
    EXPECT_EQ(current(), "zz");
    EXPECT_EQ(asked.back(), "included < w c");

    viewer().search_text = "nowhere";
    // When nothing is found, the current entry stays and the focus goes to the search field, with
    // a box shown.
    viewer().Search_Next();
    EXPECT_EQ(current(), "zz");
    EXPECT_EQ(focus_, qx::ViewerFocus::search_edit);
    viewer().search_text.clear();
    // An empty search text only gives its own box.
    viewer().Search();
    EXPECT_EQ(boxes(), (Strings{"Glossary Viewer|Search string is not found.",
                                "Glossary Viewer|No search string specified."}));
    // History is newest first, and "nowhere", which was not found, is absent.
    EXPECT_EQ(qx::Read_Search_History(), (Strings{"included", "RATE"}));
}

TEST_F(GlossaryViewerTest, ThePreviewFlagIsKeptForTheNextViewer)
{
    // With no ini value yet, the preview starts visible.
    EXPECT_TRUE(viewer().preview_visible());
    viewer().Toggle_Preview();
    EXPECT_FALSE(viewer().preview_visible());
    // Toggling writes N or Y under [Elements] in the main ini, and the next viewer reads it back.
    EXPECT_EQ(plat::get_profile_string(qx::installation().Main_Ini, "Elements", "Viewer Preview Visible", "?"), "N");
    viewer_.reset();
    EXPECT_FALSE(viewer().preview_visible());
    viewer().Toggle_Preview();
    EXPECT_EQ(plat::get_profile_string(qx::installation().Main_Ini, "Elements", "Viewer Preview Visible", "?"), "Y");
}

TEST_F(GlossaryViewerTest, AGlossaryThePoolCannotGiveIsNotEntered)
{
    viewer().SetGlossary(clinic_, 0);
    // 9 matches none of the glossary kinds used here.
    EXPECT_FALSE(viewer().SetGlossary(extra_, 9));  // no such kind: the pool refuses it with its box
    EXPECT_EQ(boxes().size(), 1u);
    // After a refusal, the browse list, the viewed glossary and the current entry are all
    // unchanged.
    EXPECT_EQ(viewer().browse_list().size(), 1u);
    EXPECT_EQ(viewer().glossary()->path(), clinic_);
    EXPECT_EQ(current(), "bp");
}

TEST_F(GlossaryViewerTest, GroupGoesToTheFirstPhraseOfTheGroup)
{
    viewer().SetGlossary(clinic_, 0);
    viewer().group_text = "h";
    // The group text "h" selects hr, the first phrase starting with h, and the focus goes to the
    // group field.
    viewer().Group();
    EXPECT_EQ(current(), "hr");
    EXPECT_EQ(focus_, qx::ViewerFocus::group_edit);
    viewer().group_text = "zz";
    // A group can also land on an included entry.
    viewer().Group();
    EXPECT_EQ(current(), "zz");
}

TEST_F(GlossaryViewerTest, RefusalsOfMoveAndIncludesByKindAndEntry)
{
    struct Case {
        const char* name;
        int kind;
        Strings lines;
        std::function<void(qx::TViewGlossaryForm&)> act;
        std::string box;
    };
    bool opened = false;
    // Both runners only note that a form was opened and return false. Every case here must be
    // refused with its box before any form opens.
    qx::Set_Move_Pairs_Runner([&](qx::TMoveGlossaryPairsForm&) { return opened = true, false; });
    qx::Set_Edit_Includes_Runner([&](qx::TEditIncludesForm&) { return opened = true, false; });
    auto move = [](qx::TViewGlossaryForm& v) { v.Move(); };
    auto includes = [](qx::TViewGlossaryForm& v) { v.Includes(); };
    const Strings phrases = {"[Phrases]", "abc\tabout"};
    const Case cases[] = {
        {"move in shorts", qx::kShortsGlossary, phrases, move, "Moving entries in the shorts glossary is not supported."},
        {"move in typo", qx::kTypoGlossary, phrases, move, "Moving entries in the typo glossary is not supported."},
        {"move a word", qx::kGeneralGlossary, {"[Words]", "a\tapple"}, move,
         "The current line is not a phrase entry.\nFirst place the cursor on a phrase entry before retrying."},
        {"move an included entry", qx::kGeneralGlossary, {"[Phrases]", "[Include " + extra_ + "]"}, move,
         "Moving included entries is not allowed.\nTo move entries of an included glossary, first open it into the "
         "Glossary Viewer."},
        {"includes of a pick list", qx::kPickListGlossary, phrases, includes,
         "Includes are not supported for the pick list glossary."},
        {"includes of singles", qx::kSinglesGlossary, {"[Words]", "a\tapple"}, includes,
         "Includes are not supported for a singles glossary."},
        {"includes of shorts", qx::kShortsGlossary, phrases, includes,
         "Includes are not supported for the shorts glossary."},
        {"includes of typo", qx::kTypoGlossary, phrases, includes, "Includes are not supported for the typo glossary."},
    };
    int n = 0;
    for (const Case& c : cases) {
        plat::scripted_message_boxes().reset();
        // Each case writes its own file (k0.glo, k1.glo, and so on), so no case reopens another's
        // glossary.
        viewer().SetGlossary(write_lines("k" + std::to_string(n++) + ".glo", c.lines), c.kind);
        c.act(viewer());
        EXPECT_EQ(boxes(), Strings{"Glossary Viewer|" + c.box}) << c.name;
        EXPECT_FALSE(opened) << c.name;
        EXPECT_EQ(focus_, qx::ViewerFocus::table) << c.name;
    }
}

TEST_F(GlossaryViewerTest, AddLeavesTheTableOnTheNewEntry)
{
    viewer().SetGlossary(clinic_, 0);
    editor_does([](qx::TMaintainGlossaryForm& form) {
        // The short form is both announced through short_form_changed and set directly before the
        // long form is filled in.
        form.short_form_changed("ct");
        form.short_text = "ct";
        form.long_form()->set_plain_text("computed tomography");
    });
    viewer().Add();
    EXPECT_EQ(current(), "ct");
    // The count goes from 6 to 7 entries, and adding does not take a second pool reference to
    // clinic.glo.
    EXPECT_EQ(viewer().status[0].utf8(), "7 entries");
    EXPECT_EQ(pool_references(clinic_), 1);
}

TEST_F(GlossaryViewerTest, DeletingAnIncludedEntryWritesTheIncludedFileAndKeepsThePlace)
{
    std::vector<std::string> lines = {"[Phrases]"};
    // This writes 40 phrases, p100 to p139.
    for (int i = 0; i < 40; ++i)
        lines.push_back("p" + std::to_string(100 + i) + "\tphrase " + std::to_string(i));
    const std::string many = write_lines("many.glo", lines);
    const std::string outer = write_lines("outer.glo", {"[Phrases]", "aa\tfirst", "[Include " + many + "]"});
    viewer().SetGlossary(outer, 0);
    // aa is row 0, so p100 is row 1 and p111 is row 12; row 10 is kept at the top.
    viewer().table().Show_And_Select(10, 12);
    ASSERT_EQ(current(), "p111");
    const std::string outer_bytes = qxtest::read_file(outer);
    // Delete goes through the entry editor, which here just presses OK.
    editor_does([](qx::TMaintainGlossaryForm&) {});
    viewer().Delete();
    EXPECT_EQ(viewer().table().Top_Index(), 10);
    EXPECT_EQ(viewer().table().Current_Index(), 12);
    // After the deletion, p112 moves up into row 12 and the top row stays 10.
    EXPECT_EQ(current(), "p112");
    EXPECT_EQ(qxtest::read_file(many).find("p111"), std::string::npos);
    // Only the included file is rewritten; outer.glo keeps its exact bytes.
    EXPECT_EQ(qxtest::read_file(outer), outer_bytes);
    // The included file was held for the deletion only.
    EXPECT_EQ(pool_references(many), 0);
    EXPECT_EQ(pool_references(outer), 1);
}

// An older version wrote a title in UTF-8. Deleting an entry rewrites the glossary and its title in Windows-1252,
// the included file's as well as the viewed one's; a title in Windows-1252 stays byte for byte.
TEST_F(GlossaryViewerTest, DeletingAnEntryRewritesATitleWrittenInUtf8InWindows1252)
{
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC";
    const std::string inner = write_lines("Inner \xC3\xBC.glo", {"[Glossary Inner \xC3\xBC " + japanese + "]", "[Phrases]",
                                                               "ia\tinner a", "ib\tinner b"});
    const std::string alt = write_lines("Alt \xC3\xA9.glo", {"[Glossary Alt \xC3\xA9 " + japanese + " \xC3\xBC]", "[Phrases]",
                                                            "aa\tfirst", "ab\tsecond", "[Include " + inner + "]"});
    const std::string kept = write_lines("Kept.glo", {"[Glossary Kept \xE9 \xC3\xBC]", "[Phrases]", "ka\tone", "kb\ttwo"});
    // For each case, the entry with this short form is deleted while viewing the file in viewed,
    // and the title is then checked in the file written.
    const struct {
        std::string viewed;
        std::string entry;
        std::string gone;
        std::string written;
        std::string title;
    } cases[] = {
        {alt, "aa", "\tfirst", alt, "[Glossary Alt \xE9 ?? \xFC]"},
        {alt, "ia", "\tinner a", inner, "[Glossary Inner \xFC ??]"},
        {kept, "ka", "\tone", kept, "[Glossary Kept \xE9 \xC3\xBC]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        viewer().SetGlossary(c.viewed, 0);
        // This selects rows 0, 1, 2, and so on until the wanted entry is current. The ASSERT stops
        // the loop after ten rows.
        for (int row = 0; current() != c.entry; ++row) {
            ASSERT_LT(row, 10) << "the entry is listed";
            viewer().table().Show_And_Select(0, row);
        }
        editor_does([](qx::TMaintainGlossaryForm&) {});
        viewer().Delete();
        const std::string bytes = qxtest::read_file(c.written);
        EXPECT_EQ(bytes.find(c.gone), std::string::npos);
        // The title is the file's first line, cut at its CR.
        EXPECT_EQ(bytes.substr(0, bytes.find('\r')), c.title);
    }
}

TEST_F(GlossaryViewerTest, ThePairClipboardOutlivesTheViewer)
{
    viewer().SetGlossary(clinic_, 0);
    // Paste stays disabled until a pair has been copied.
    EXPECT_FALSE(viewer().Paste_Enabled());
    viewer().Copy_Pair();
    EXPECT_TRUE(viewer().Paste_Enabled());
    viewer_.reset();

    const std::string other = write_lines("other.glo", {"[Phrases]", "ot\tother"});
    viewer().SetGlossary(other, 0);
    std::string prefilled;
    qx::Set_Entry_Editor_Runner([&](qx::TMaintainGlossaryForm& form) {
        QTextEdit edit;
        qx::QtEntryLongForm long_form(edit);
        form.attach(long_form);
        form.create();
        // The runner returns false, so the prefilled pair is only read and never added to
        // other.glo.
        prefilled = form.short_text + "=" + long_form.text();
        return false;
    });
    viewer().Paste_Pair();
    EXPECT_EQ(prefilled, "bp=blood pressure");
}

TEST_F(GlossaryViewerTest, TheTransferHistoryListsOtherExistingGlossaries)
{
    const std::string a = write_lines("alpha.glo", {"[Phrases]"});
    const std::string b = write_lines("beta.glo", {"[Phrases]"});
    // The history gets, in order: alpha, gone.glo (never written), clinic, a network path, and
    // beta.
    for (const std::string& path : {a, dir.file("gone.glo"), clinic_, std::string("//server/share/net.glo"), b})
        qx::Add_Transfer_History(path);
    viewer().SetGlossary(clinic_, 0);
    Strings shown;
    for (const qx::TransferItem& item : viewer().Transfer_Items())
        shown.push_back(item.caption.utf8() + "=" + item.path);
    // Items are newest first. gone.glo is dropped because it does not exist, and clinic.glo
    // because it is the viewed glossary. The network path is listed, and each caption is the
    // capitalised file stem.
    EXPECT_EQ(shown, (Strings{"Beta=" + b, "Net=//server/share/net.glo", "Alpha=" + a}));
    EXPECT_TRUE(viewer().Transfer_Enabled());

    // A transfer to the entry's own file only records the target.
    viewer().Transfer(clinic_);
    EXPECT_EQ(qx::Read_Transfer_History().front(), clinic_);
    EXPECT_EQ(pool_references(clinic_), 1);
}

}  // namespace
