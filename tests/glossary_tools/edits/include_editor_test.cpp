// The include editor without a window: the rows it shows, the edits, and the file it writes on OK.
#include "glossary_tools/edits/include_editor.h"

#include "core/glossary/active_glossaries.h"
#include "core/glossary/glossary_fixture.h"
#include "core/install/environment.h"
#include "platform/dialogs/common_dialogs.h"

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

using Strings = std::vector<std::string>;

// Renders each row as its text, with a leading "*" on the marker row, so a whole list can be
// compared at once; a marker row whose text is "[Glossary med]" comes out as "*[Glossary med]".
Strings texts(const qx::IncludeRows& rows)
{
    Strings out;
    for (const qx::IncludeRow& row : rows.rows())
        out.push_back(row.marker ? "*" + row.text : row.text);
    return out;
}

class IncludeEditorTest : public qxtest::GlossaryStoreTest {
protected:
    // Points the backup ini at the test directory and clears any runner left by an earlier test
    // before the editor is opened.
    IncludeEditorTest()
    {
        qx::reset_installation();
        qx::installation().Backup_Ini = dir.file("Backup.ini");
        qx::Set_Edit_Includes_Runner(nullptr);
    }
    ~IncludeEditorTest() override
    {
        // The runner installed by run() captures that call's locals by reference, so it is cleared
        // here before those locals can be reached again.
        qx::Set_Edit_Includes_Runner(nullptr);
        qx::reset_installation();
    }

    // Opens the editor on the file, lets `act` work on the dialog, and answers with `ok`.
    bool run(const std::string& path, const std::function<void(qx::TEditIncludesForm&)>& act, bool ok)
    {
        // Acquired as a general glossary and released once the editor returns, whatever the
        // outcome.
        qx::glossaryT* g = qx::Acquire_Glossary(path, qx::kGeneralGlossary);
        // Stands in for the modal dialog. It lets `act` work on the form, then reports OK only
        // when `ok` is set and ok_pressed() succeeds. When `ok` is false the && stops before
        // ok_pressed(), so nothing is written.
        qx::Set_Edit_Includes_Runner([&](qx::TEditIncludesForm& form) {
            act(form);
            return ok && form.ok_pressed();
        });
        const bool result = qx::Show_Edit_Includes(0, g);
        qx::Release_Glossary(g);
        return result;
    }
};

TEST_F(IncludeEditorTest, RowsAreTheIncludesAndOneMarkerAtTheFirstSection)
{
    struct Case {
        const char* name;
        Strings lines;
        Strings rows;
    };
    // Includes before the first section header are listed above the marker and later ones below
    // it. The marker text comes from Fill's second argument ("med"), not from the header ("Med").
    // A plain "[Phrases]" header also places the marker. With no header there is no marker.
    const Case cases[] = {
        {"marker at the first header, once",
         {"[Glossary Med]", "[Include a.glo]", "[Words]", "a\tabdomen", "[Phrases]", "[Include b.glo]", "[end]"},
         {"[Include a.glo]", "*[Glossary med]", "[Include b.glo]"}},
        {"no include", {"[Phrases]", "ab\tabout"}, {"*[Glossary med]"}},
        {"no header, no marker", {"[Include a.glo]", "ab\tabout", "[Include b.glo]"},
         {"[Include a.glo]", "[Include b.glo]"}},
        {"empty file", {}, {}},
    };
    for (const Case& c : cases) {
        qx::IncludeRows rows;
        rows.Fill(c.lines, "med");
        EXPECT_EQ(texts(rows), c.rows) << c.name;
        // The first row is selected whenever any row exists; -1 means nothing is selected.
        EXPECT_EQ(rows.current(), c.rows.empty() ? -1 : 0) << c.name;
    }
}

TEST_F(IncludeEditorTest, EditsMoveIncludesAcrossTheMarkerButNeverTheMarker)
{
    qx::IncludeRows rows;
    // Rows are a (0), the marker (1) and b (2).
    rows.Fill({"[Include a.glo]", "[Phrases]", "[Include b.glo]"}, "g");
    // The marker is selected, so moving it or deleting it is refused.
    rows.Select(1);
    EXPECT_FALSE(rows.Up());
    EXPECT_FALSE(rows.Down());
    EXPECT_FALSE(rows.Delete());
    rows.Select(2);
    // The first Up takes b across the marker and the second takes it above a; the selection
    // follows b to row 0.
    EXPECT_TRUE(rows.Up());
    EXPECT_TRUE(rows.Up());
    EXPECT_EQ(texts(rows), (Strings{"[Include b.glo]", "[Include a.glo]", "*[Glossary g]"}));
    EXPECT_EQ(rows.current(), 0);
    // Add appends at the bottom and selects the new row, index 3.
    rows.Add("c.glo");
    EXPECT_EQ(rows.current(), 3);
    rows.Select(0);
    // Deleting b leaves a, the marker and c; the selection moves to row 2, which is c.
    EXPECT_TRUE(rows.Delete());
    EXPECT_EQ(rows.current(), 2);  // the last include, from the bottom
    rows.Select(2);
    EXPECT_TRUE(rows.Delete());
    EXPECT_EQ(texts(rows), (Strings{"[Include a.glo]", "*[Glossary g]"}));
    EXPECT_EQ(rows.current(), 0);
    // Row 0 is a, the last include, so the delete succeeds and only the marker remains.
    EXPECT_TRUE(rows.Delete());
    EXPECT_EQ(texts(rows), (Strings{"*[Glossary g]"}));
    EXPECT_EQ(rows.current(), 0);  // only the marker is left, selected
}

TEST_F(IncludeEditorTest, OkWritesTheIncludesWhereTheMarkerSaysAndCancelWritesNothing)
{
    struct Case {
        const char* name;
        Strings lines;
        std::function<void(qx::TEditIncludesForm&)> act;
        bool ok;
        std::string written;  // the file's bytes afterwards, lines joined by CR LF
    };
    // Queues one file-chooser answer per add_pressed() call; each press takes the next path.
    auto add_two = [this](qx::TEditIncludesForm& f) {
        plat::scripted_common_dialogs().push_path(dir.file("one.glo"));
        f.add_pressed();
        plat::scripted_common_dialogs().push_path(dir.file("two.glo"));
        f.add_pressed();
    };
    const std::string one = "[Include " + dir.file("one.glo") + "]";
    const std::string two = "[Include " + dir.file("two.glo") + "]";
    // x.glo is written to disk so its include line names a real file.
    const std::string x = "[Include " + write_lines("x.glo", {"[Phrases]", "xy\tfrom x"}) + "]";
    const Case cases[] = {
        {"two added go before the last line, each with a blank line",
         {"[Glossary G]", "[Phrases]", "ab\tabout", "[end]"}, add_two, true,
         "[Glossary G]\r\n[Phrases]\r\nab\tabout\r\n" + one + "\r\n\r\n" + two + "\r\n\r\n[end]\r\n"},
        {"one moved above the marker goes to the top",
         {"[Glossary G]", "[Phrases]", "ab\tabout", "[end]"},
         [&](qx::TEditIncludesForm& f) {
             add_two(f);
             // Rows are the marker (0), one (1) and two (2). Moving one up puts it above the
             // marker. Selecting it again at row 0 and pressing Up again changes nothing.
             f.rows().Select(1);
             f.up_pressed();
             f.rows().Select(0);
             f.up_pressed();
         },
         true, one + "\r\n\r\n[Glossary G]\r\n[Phrases]\r\nab\tabout\r\n" + two + "\r\n\r\n[end]\r\n"},
        {"without a section every include goes before the last line",
         {x, "ab\tabout", "[end]"}, [](qx::TEditIncludesForm&) {}, true,
         "ab\tabout\r\n" + x + "\r\n\r\n[end]\r\n"},
        {"a deleted include is gone; blank runs are thinned",
         {"[Glossary G]", "[Phrases]", x, "", "", "", "", "ab\tabout", "[end]"},
         [](qx::TEditIncludesForm& f) {
             // The only rows are the marker (0) and x (1), so this deletes x.
             f.rows().Select(1);
             f.delete_pressed();
         },
         true, "[Glossary G]\r\n[Phrases]\r\n\r\n\r\nab\tabout\r\n[end]\r\n"},
        {"cancel after changes", {"[Glossary G]", "[Phrases]", x, "ab\tabout", "[end]"},
         [&](qx::TEditIncludesForm& f) {
             add_two(f);
             f.rows().Select(1);
             f.delete_pressed();
         },
         false, "[Glossary G]\r\n[Phrases]\r\n" + x + "\r\nab\tabout\r\n[end]\r\n"},
    };
    for (const Case& c : cases) {
        // Each case rewrites g.glo, so it starts from its own input.
        const std::string path = write_lines("g.glo", c.lines);
        EXPECT_EQ(run(path, c.act, c.ok), c.ok) << c.name;
        EXPECT_EQ(qxtest::read_file(path), c.written) << c.name;
        // None of these edits may raise a message box.
        EXPECT_TRUE(boxes().empty()) << c.name;
    }
}

TEST_F(IncludeEditorTest, Refusals)
{
    const std::string path = write_lines("g.glo", {"[Glossary G]", "[Phrases]", "ab\tabout", "[end]"});
    const std::string typo = write_lines("typo.glo", {"[Phrases]", "teh\tthe"});
    // The typo glossary is registered as the active typo special, so the editor can recognise its
    // path when it is picked.
    qx::glossaryT* typo_glossary = qx::Acquire_Glossary(typo, qx::kTypoGlossary);
    qx::active_glossary_list().specials[qx::kTypoGlossary] = {typo, typo_glossary};

    run(path,
        [&](qx::TEditIncludesForm& f) {
            // The file has no include, so the only row is the marker at row 0. Both this press and
            // the delete below show the not-include box.
            f.up_pressed();  // the marker
            f.delete_pressed();
            plat::scripted_common_dialogs().push_path(typo);
            f.add_pressed();
            // The refused typo glossary is not added, so only the marker row remains.
            EXPECT_EQ(f.rows().rows().size(), 1u);
        },
        false);
    const std::string not_include =
        "Editing Includes|The current line is not an include entry.\nFirst place the cursor on an include entry "
        "before retrying.";
    EXPECT_EQ(boxes(), (Strings{not_include, not_include,
                                "Editing Includes|Including the typo glossary is not supported."}));
    // The active list is reset before its glossary is released.
    qx::reset_active_glossary_list();
    qx::Release_Glossary(typo_glossary);

    // A read-only file is not opened; nor is a second editor while one is open.
    plat::scripted_message_boxes().reset();
    ::chmod(path.c_str(), 0444);
    bool ran = false;
    qx::glossaryT* g = qx::Acquire_Glossary(path, qx::kGeneralGlossary);
    qx::Set_Edit_Includes_Runner([&](qx::TEditIncludesForm&) { return ran = true; });
    // The read-only check comes before the runner, so `ran` stays false.
    EXPECT_FALSE(qx::Show_Edit_Includes(0, g));
    EXPECT_FALSE(ran);
    EXPECT_EQ(boxes(), (Strings{"Glossary Viewer|The glossary is read-only and cannot be edited."}));
    ::chmod(path.c_str(), 0644);
    // A runner that opens the editor again from inside itself; the nested call is refused, and the
    // outer call returns that false.
    qx::Set_Edit_Includes_Runner([&](qx::TEditIncludesForm&) { return qx::Show_Edit_Includes(0, g); });
    EXPECT_FALSE(qx::Show_Edit_Includes(0, g));
    // With a null glossary the call returns false.
    EXPECT_FALSE(qx::Show_Edit_Includes(0, nullptr));
    qx::Release_Glossary(g);
}

TEST_F(IncludeEditorTest, AFailedWriteLeavesTheFileAndAllowsAnotherTry)
{
    const std::string path = write_lines("g.glo", {"[Glossary G]", "[Phrases]", "ab\tabout", "[end]"});
    const std::string bytes = qxtest::read_file(path);
    // A directory named g.bak blocks the backup copy.
    std::filesystem::create_directory(dir.file("g.bak"));  // the backup cannot be made
    bool first = true, second = false;
    run(path,
        [&](qx::TEditIncludesForm& f) {
            plat::scripted_common_dialogs().push_path(dir.file("one.glo"));
            f.add_pressed();
            // The first OK fails and the file still holds its earlier bytes.
            first = f.ok_pressed();
            EXPECT_EQ(qxtest::read_file(path), bytes);
            std::filesystem::remove(dir.file("g.bak"));
            // With the blocker gone, a second OK on the same form succeeds.
            second = f.ok_pressed();
        },
        false);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    // The second try wrote the include once, not twice.
    EXPECT_EQ(qxtest::read_file(path), "[Glossary G]\r\n[Phrases]\r\nab\tabout\r\n[Include " + dir.file("one.glo") +
                                           "]\r\n\r\n[end]\r\n");
}

}  // namespace
