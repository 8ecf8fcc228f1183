// The glossary viewer in the running program: opened from a linked client's hot key, and its entry actions
// reaching the file, the loaded glossary and the client's expansions and advisories at once.
#include "windows/program/program_run_fixture.h"

#include "engine/advisories/advisory_tables.h"
#include "glossary_tools/edits/include_editor.h"
#include "glossary_tools/edits/move_pairs.h"
#include "platform/desktop/simulated_client.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/input/input.h"
#include "platform/input/vk.h"
#include "windows/glossary/entry_editor.h"
#include "windows/glossary/qt/entry_editor_view.h"
#include "windows/glossary/qt/glossary_viewer_view.h"

#include <QTextEdit>

namespace {

using Strings = std::vector<std::string>;

class ProgramViewerTest : public ProgramRunTest {
protected:
    void SetUp() override
    {
        ProgramRunTest::SetUp();
        general_ = installation_.dir().write("data/Glossary/General.glo",
                                             "[Glossary General]\r\n[Words]\r\nt\tthank you\r\n[Phrases]\r\n"
                                             "abc\tabc first\r\nty\tthank you very much\r\nabd\tabd second\r\n"
                                             "abe\tabe third\r\n[end]\r\n");
    }

    // The long forms the phrase advisory offers now, in its order.
    static Strings offered()
    {
        Strings out;
        const qx::AdvisoryLists* lists = qx::advisory_lists();
        for (int i = 0; lists && i < lists->phrases.Count(); ++i)
            if (const qx::pairT* entry = lists->phrases.candidates[i].entry)
                out.push_back(entry->long_form);
        return out;
    }
    static std::string current(qx::GlossaryViewerWidget& w)
    {
        const qx::pairT* p = w.form().table().Current_Pair();
        return p ? p->short_form : "-";
    }
};

TEST_F(ProgramViewerTest, TheViewerOpensFromTheClientAndItsActionsReachTheClient)
{
    const std::string one = installation_.dir().write("data/Glossary/One.glo", "[Phrases]\r\nzo\tzone one\r\n");
    const std::string two = installation_.dir().write("data/Glossary/Two.glo", "[Phrases]\r\nzt\tzone two\r\n");
    const int code = run_program({"/W"}, [&](qx::TQXMainForm& form) {
        plat::SimulatedClient client;
        client.activate();
        plat::run_until_idle();
        ASSERT_TRUE(qx::Client_Linked());

        // Alt+'+' in the client: the viewer on the active glossary.
        plat::hardware::key_down(plat::kVkAlt);
        plat::hardware::key_down(plat::kVkShift);
        plat::hardware::press(plat::vk_key_scan('=') & 0xFF);
        plat::hardware::key_up(plat::kVkShift);
        plat::hardware::key_up(plat::kVkAlt);
        plat::run_until_idle();
        qx::GlossaryViewerWidget* viewer = qx::Glossary_Viewer_Widget();
        ASSERT_NE(viewer, nullptr);
        qx::GlossaryViewerWidget& w = *viewer;
        EXPECT_EQ(w.windowTitle(), "Glossary Viewer - General");
        EXPECT_EQ(w.form().glossary()->path(), general_);
        EXPECT_EQ(client.text(), "") << "the hot key does not reach the client";

        // Add through the entry editor: the table on the new entry, and the client expands it at once.
        qx::Set_Entry_Editor_Runner([](qx::TMaintainGlossaryForm& editor) {
            QTextEdit edit;
            qx::QtEntryLongForm long_form(edit);
            editor.attach(long_form);
            editor.create();
            editor.short_text = "ok";
            long_form.set_plain_text("okay then");
            bool cancelled = false;
            return editor.ok_pressed(cancelled);
        });
        w.form().Add();
        EXPECT_EQ(current(w), "ok");
        client.activate();
        plat::run_until_idle();
        type("ok;");
        EXPECT_EQ(client.text(), "okay then ");

        // The message API's add-entry request: the viewer adds an entry with the API's text as its expansion.
        std::string api_long;
        qx::Set_Entry_Editor_Runner([&](qx::TMaintainGlossaryForm& editor) {
            QTextEdit edit;
            qx::QtEntryLongForm long_form(edit);
            editor.attach(long_form);
            editor.create();
            api_long = long_form.text();
            return false;
        });
        qx::engine_services().add_glossary_entry("sent by another program");
        EXPECT_EQ(api_long, "sent by another program");

        // Move the third ab phrase to the top: the file's order and the advisory's order follow.
        client.set_text("");
        type("ab");
        EXPECT_EQ(offered(), (Strings{"abc first", "abd second", "abe third"}));
        qx::Set_Move_Pairs_Runner([](qx::TMoveGlossaryPairsForm& move) {
            move.Select(2);
            move.Top();
            return move.ok_pressed();
        });
        w.form().table().Go_Phrases();
        w.form().group_text = "ab";
        w.form().Group();
        w.form().table().Row_Down();
        w.form().table().Row_Down();
        ASSERT_EQ(current(w), "abe");
        w.form().Move();
        EXPECT_EQ(current(w), "abe");
        EXPECT_NE(qxtest::read_file(general_).find("[Phrases]\r\nabe\tabe third\r\nabc\tabc first\r\nabd\tabd second\r\n"),
                  std::string::npos);
        client.set_text("");
        type(" ab");
        EXPECT_EQ(offered(), (Strings{"abe third", "abc first", "abd second"}));

        // Two includes added: written before the last line with blank lines, and their entries shown.
        qx::Set_Edit_Includes_Runner([&](qx::TEditIncludesForm& includes) {
            plat::scripted_common_dialogs().push_path(one);
            includes.add_pressed();
            plat::scripted_common_dialogs().push_path(two);
            includes.add_pressed();
            return includes.ok_pressed();
        });
        w.form().Includes();
        const std::string file = qxtest::read_file(general_);
        EXPECT_NE(file.find("[Include " + one + "]\r\n\r\n[Include " + two + "]\r\n\r\n[end]\r\n"), std::string::npos)
            << file;
        EXPECT_EQ(w.form().include_paths, (Strings{general_, one, two}));
        w.form().table().Go_Last();
        EXPECT_EQ(current(w), "zt");

        // Deleting an entry of an included file removes its line there; the table stays where it was.
        w.form().table().Row_Up();
        ASSERT_EQ(current(w), "zo");
        const int top = w.form().table().Top_Index();
        qx::Set_Entry_Editor_Runner([](qx::TMaintainGlossaryForm& editor) {
            QTextEdit edit;
            qx::QtEntryLongForm long_form(edit);
            editor.attach(long_form);
            editor.create();
            bool cancelled = false;
            return editor.ok_pressed(cancelled);
        });
        w.form().Delete();
        EXPECT_EQ(qxtest::read_file(one), "[Phrases]\r\n");
        EXPECT_EQ(w.form().table().Top_Index(), top);
        EXPECT_EQ(current(w), "zt");

        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(boxes().empty()) << (boxes().empty() ? "" : boxes()[0].text);
    EXPECT_EQ(qx::Glossary_Viewer_Widget(), nullptr);
    EXPECT_EQ(qx::Pooled_Glossary_Count(), 0);
}

}  // namespace
