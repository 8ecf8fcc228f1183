// The entry editor as a plain object over a real rich edit: what OK accepts and refuses, and what each mode
// leaves in the glossary file and in memory.
#include "windows/glossary/entry_editor.h"

#include "core/glossary/glossary_fixture.h"
#include "core/glossary/glossary_line.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/strings/string_table.h"
#include "platform/clipboard/clipboard.h"
#include "windows/glossary/entry_menus.h"
#include "windows/glossary/qt/entry_editor_view.h"

#include <QTextEdit>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// Formats one glossary line from a short form, a long form and an optional display form, with the
// first argument empty. Used to write an RTF entry into a test file.
std::string line(const std::string& short_form, const std::string& long_form, const std::string& display = "")
{
    return qx::Format_Glossary_Line("", short_form, display, long_form);
}

// Appends CR LF after every line, the last included, which is the form the tests expect glossary
// files and backups to have.
std::string crlf(const Strings& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

// Builds on GlossaryStoreTest, which provides dir, write_lines, entries and answer_next_box. The
// constructor resets the installation and entry editor, points Backup_Ini into the temp dir and
// clears the clipboard; the destructor resets the editor and installation again, so no request or
// runner outlives a test.
class EntryEditorTest : public qxtest::GlossaryStoreTest {
protected:
    EntryEditorTest()
    {
        qx::reset_installation();
        qx::installation().Backup_Ini = dir.file("Backup.ini");
        qx::reset_entry_editor();
        plat::set_clipboard_snapshot({});
    }
    ~EntryEditorTest() override
    {
        qx::reset_entry_editor();
        qx::reset_installation();
    }

    // The dialog as the runner shows it: the long form attached, the fields filled, then the test's actions.
    void run_with(std::function<void(qx::TMaintainGlossaryForm&)> act)
    {
        // Installs the runner that the Maintain_Entry_ routines call. For each showing it builds a
        // fresh QTextEdit, wraps it as the long form and attaches it before create(), so create
        // fills it, and then runs the test's actions. The edit and its wrapper are locals,
        // destroyed when the runner returns true.
        qx::Set_Entry_Editor_Runner([act](qx::TMaintainGlossaryForm& form) {
            QTextEdit edit;
            qx::QtEntryLongForm long_form(edit);
            form.attach(long_form);
            form.create();
            act(form);
            return true;
        });
    }

    // A form made straight from a request (add mode unless said otherwise), with its own rich edit.
    struct Open {
        // Declared in this order on purpose: the edit is built before the long form that wraps it,
        // and the form is destroyed first, before the long form it is attached to.
        QTextEdit edit;
        qx::QtEntryLongForm long_form{edit};
        std::unique_ptr<qx::TMaintainGlossaryForm> form;
    };
    // Clears entry_request before setting add mode and the glossary, so nothing from an earlier
    // request reaches the new form, then builds, attaches and creates the form just as run_with
    // does.
    std::unique_ptr<Open> open_add(qx::glossaryT* g)
    {
        auto o = std::make_unique<Open>();
        qx::entry_request() = {};
        qx::entry_request().mode = qx::kEntryAdd;
        qx::entry_request().glossary = g;
        o->form = std::make_unique<qx::TMaintainGlossaryForm>();
        o->form->attach(o->long_form);
        o->form->create();
        return o;
    }

    // Turns each shown message box into the ids from this fixed list whose resource string equals
    // its text, in the order shown. A box whose text matches none of these ids is left out.
    std::vector<unsigned> box_ids() const
    {
        std::vector<unsigned> ids;
        for (const auto& call : plat::scripted_message_boxes().calls())
            for (unsigned id : {830u, 831u, 832u, 833u, 844u, 845u, 854u, 855u, 864u, 866u, 874u, 876u, 924u, 926u,
                                931u, 934u, 935u, 936u, 4720u, 4721u, 4723u})
                if (call.text == qx::res_string(id))
                    ids.push_back(id);
        return ids;
    }
};

// Each case loads a fresh file holding "teh the" under the case's glossary kind, fills the form
// and calls collect. The boxes shown and the accept/refuse outcome must match the case. For an
// accepted entry, the line built must parse back to the same short form, long form and display
// form.
TEST_F(EntryEditorTest, CollectingAcceptsAndRefusesByTheGlossarysRules)
{
    struct Case {
        const char* name;
        int kind;
        std::string short_form;
        std::string long_form;  // "{\rtf" texts are loaded formatted
        std::string display;
        // The scripted answer to the box for a formatted one-letter entry (id 935); 0 when the
        // case queues no answer.
        int answer_935;
        std::vector<unsigned> boxes;
        // Besides 0 for refused, the value form.result() must return: 1 or 2, as each case lists
        // it.
        int result;  // 0: refused
        std::string stored_long;
    };
    const std::string rtf_dog = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 \\b dog\\b0}";
    const std::string long16000(16000, 'a');
    const Case cases[] = {
        {"a word", qx::kGeneralGlossary, "d", "dog", "", 0, {}, 1, "dog"},
        {"upper case is lowered", qx::kGeneralGlossary, "D", "dog", "", 0, {}, 1, "dog"},
        {"letter not in the entry", qx::kGeneralGlossary, "x", "dog", "", 0, {830}, 0, ""},
        {"letter found through folding", qx::kGeneralGlossary, "e", "caf\xE9", "", 0, {}, 1, "caf\xE9"},
        {"display must start with the entry", qx::kGeneralGlossary, "d", "dog", "cat", 0, {934}, 0, ""},
        {"display starting with the entry", qx::kGeneralGlossary, "d", "dog", "Dog, the animal", 0, {}, 1, "dog"},
        {"display holding the closing tag", qx::kGeneralGlossary, "dg", "dog", "a</displayform>b", 0, {4723}, 0, ""},
        {"empty short form", qx::kGeneralGlossary, "", "dog", "", 0, {924}, 0, ""},
        {"short form with a space", qx::kGeneralGlossary, "d g", "dog", "", 0, {924}, 0, ""},
        {"command with one letter", qx::kGeneralGlossary, "d", "{command}{Enter}", "", 0, {936}, 0, ""},
        {"command with two letters", qx::kGeneralGlossary, "dd", "{command}{Enter}", "", 0, {}, 2,
         "{command}{Enter}"},
        {"formatted one letter, No", qx::kGeneralGlossary, "d", rtf_dog, "", plat::ID_NO, {935}, 0, ""},
        {"formatted one letter, Yes stores plain", qx::kGeneralGlossary, "d", rtf_dog, "", plat::ID_YES, {935}, 1,
         "dog"},
        {"short word: notice, then stored", qx::kGeneralGlossary, "o", "on", "", 0, {831}, 1, "on"},
        {"lines become pilcrows", qx::kGeneralGlossary, "dl", "one\r\ntwo", "", 0, {}, 2, "one\xB6two"},
        {"blank long form", qx::kGeneralGlossary, "bl", " \t ", "", 0, {931}, 0, ""},
        {"16000 characters", qx::kGeneralGlossary, "lg", long16000, "", 0, {}, 2, long16000},
        {"16001 characters", qx::kGeneralGlossary, "lg", long16000 + "a", "", 0, {4721}, 0, ""},
        {"pick list item of one letter", qx::kPickListGlossary, "p", "pear", "", 0, {845}, 0, ""},
        {"shorts entry of one letter", qx::kShortsGlossary, "s", "", "", 0, {866}, 0, ""},
        {"singles entry of two letters", qx::kSinglesGlossary, "ab", "about", "", 0, {855}, 0, ""},
        {"singles entry of one letter", qx::kSinglesGlossary, "q", "xyz", "", 0, {}, 1, "xyz"},
        {"typo of one letter", qx::kTypoGlossary, "t", "the", "", 0, {}, 2, "the"},
        {"typo already there", qx::kTypoGlossary, "teh", "the", "", 0, {876}, 0, ""},
    };
    // All cases share this setting; the expected boxes, such as the notice for "on", are the ones
    // seen with it.
    qx::preferences().glossary_word_letters = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::scripted_message_boxes().reset();
        // Queued before collect, so the Yes/No box that collect raises takes this answer; No
        // refuses the entry, Yes stores it plain.
        if (c.answer_935)
            answer_next_box(c.answer_935);
        // Rewritten every case, so the "typo already there" case always finds "teh" and no case
        // sees what another stored.
        const std::string path = write_lines("k.glo", {"[Phrases]", "teh\tthe", "[end]"});
        qx::glossaryT* g = qx::Acquire_Glossary(path, c.kind);
        auto o = open_add(g);
        qx::TMaintainGlossaryForm& form = *o->form;
        // Texts starting "{\rtf" are loaded as RTF and the entry is marked formatted. Shorts
        // glossary cases leave the long form empty. Every other text is set plain, followed by
        // long_form_changed as typing would produce.
        if (c.long_form.rfind("{\\rtf", 0) == 0) {
            o->long_form.load_rtf(c.long_form);
            form.set_formatted_entry(true);
        } else if (c.kind != qx::kShortsGlossary) {
            o->long_form.set_plain_text(c.long_form);
            form.long_form_changed();
        }
        form.short_form_changed(c.short_form);
        form.short_text = c.short_form;  // as a prefill may leave it, past the field's limit
        form.display_text = c.display;
        const bool accepted = form.collect() == qx::CollectResult::ok;
        EXPECT_EQ(box_ids(), c.boxes);
        EXPECT_EQ(accepted, c.result != 0);
        // An accepted entry's new_line must parse back to exactly the short, long and display
        // forms the form reports.
        if (accepted) {
            EXPECT_EQ(form.result(), c.result);
            EXPECT_EQ(form.new_long(), c.stored_long);
            const qx::ParsedLine parsed = qx::Parse_Glossary_Line(form.new_line());
            EXPECT_EQ(parsed.short_form, form.new_short());
            EXPECT_EQ(parsed.expansion, form.new_long());
            EXPECT_EQ(parsed.display_form, form.new_display());
        }
        // The form is destroyed before its glossary is released, since it was built over g.
        o.reset();
        qx::Release_Glossary(g);
    }
}

// A formatted entry is stored as RTF that starts "{\rtf", holds no CR or LF and no " \par }", and
// keeps its bold. Then a display tag inside the text is checked, then an RTF over the limit.
TEST_F(EntryEditorTest, FormattedEntriesKeepTheirRtfAndALongOneIsRefusedWhole)
{
    const std::string path = write_lines("f.glo", {"[Phrases]", "[end]"});
    qx::glossaryT* g = qx::Acquire_Glossary(path, qx::kGeneralGlossary);
    auto o = open_add(g);
    o->long_form.load_rtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 \\b bold\\b0  text}");
    o->form->set_formatted_entry(true);
    o->form->short_form_changed("bt");
    ASSERT_EQ(o->form->collect(), qx::CollectResult::ok);
    const std::string stored = o->form->new_long();
    EXPECT_EQ(stored.rfind("{\\rtf", 0), 0u);
    EXPECT_EQ(stored.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(stored.find(" \\par }"), std::string::npos);
    EXPECT_NE(stored.find("\\b"), std::string::npos);
    // Without a display form the plain text in chevrons stands in for it.
    EXPECT_EQ(o->form->new_display(), "\xAB" "bold text\xBB");
    // A text holding the closing display tag is shown up to the tag, and its line reads back whole.
    o->long_form.load_rtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 x</displayform>y}");
    // Set again after each reload, so collect treats the newly loaded text as formatted.
    o->form->set_formatted_entry(true);
    ASSERT_EQ(o->form->collect(), qx::CollectResult::ok);
    EXPECT_EQ(o->form->new_display(), "\xAB" "x\xBB");
    const qx::ParsedLine parsed = qx::Parse_Glossary_Line(o->form->new_line());
    EXPECT_EQ(parsed.display_form, o->form->new_display());
    EXPECT_EQ(parsed.expansion, o->form->new_long());

    // RTF of more than 16000 characters: refused on OK, nothing cut, the text stays in the editor.
    o->long_form.set_plain_text(std::string(16100, 'x'));
    o->form->set_formatted_entry(true);
    EXPECT_EQ(o->form->collect(), qx::CollectResult::refused);
    EXPECT_EQ(box_ids(), (std::vector<unsigned>{4720}));
    EXPECT_EQ(o->long_form.text(), std::string(16100, 'x'));
    // The form is destroyed before releasing g, as in the collect test.
    o.reset();
    qx::Release_Glossary(g);
}

// What each mode leaves in the file, read back.
TEST_F(EntryEditorTest, ApplyingEachModeWritesTheFile)
{
    // The start file: one word, "d", and a group of two "ab" phrases followed by "ac". Every case
    // restores this file, and it is also what g.bak must hold afterwards.
    const Strings start = {"[Glossary G]", "[Words]", "d\tdog", "[Phrases]", "ab\tabout", "ab\tabove",
                           "ac\tacross", "[end]"};
    struct Case {
        const char* name;
        int mode;
        std::string entry_short, entry_long;  // the entry edited, deleted or transferred
        std::string new_short, new_long;      // what the user types (add, edit)
        int result;
        Strings file;
        Strings target;  // transfer only
    };
    // Worked results: a new word goes before the existing "d dog". A new "ab" phrase goes after
    // the other "ab" lines. Editing "ab" to "ac" moves the line after the "ac" group. A word
    // turned into a phrase leaves [Words] and is added between blank lines before [end]. A
    // transfer empties the source line and adds it that way to the target.
    const Case cases[] = {
        {"add a word", qx::kEntryAdd, "", "", "d", "day", 1,
         {"[Glossary G]", "[Words]", "d\tday", "d\tdog", "[Phrases]", "ab\tabout", "ab\tabove", "ac\tacross",
          "[end]"}, {}},
        {"add a phrase to its group", qx::kEntryAdd, "", "", "ab", "abroad", 2,
         {"[Glossary G]", "[Words]", "d\tdog", "[Phrases]", "ab\tabout", "ab\tabove", "ab\tabroad", "ac\tacross",
          "[end]"}, {}},
        {"edit ab to ac moves", qx::kEntryEdit, "ab", "about", "ac", "about", 2,
         {"[Glossary G]", "[Words]", "d\tdog", "[Phrases]", "ab\tabove", "ac\tacross", "ac\tabout", "[end]"}, {}},
        {"edit in place", qx::kEntryEdit, "ab", "about", "ab", "about it", 2,
         {"[Glossary G]", "[Words]", "d\tdog", "[Phrases]", "ab\tabout it", "ab\tabove", "ac\tacross", "[end]"}, {}},
        {"word to phrase", qx::kEntryEdit, "d", "dog", "dg", "dog", 2,
         {"[Glossary G]", "[Words]", "[Phrases]", "ab\tabout", "ab\tabove", "ac\tacross", "", "dg\tdog", "",
          "[end]"}, {}},
        {"delete a phrase", qx::kEntryDelete, "ab", "above", "", "", 2,
         {"[Glossary G]", "[Words]", "d\tdog", "[Phrases]", "ab\tabout", "ac\tacross", "[end]"}, {}},
        {"delete a word", qx::kEntryDelete, "d", "dog", "", "", 1,
         {"[Glossary G]", "[Words]", "[Phrases]", "ab\tabout", "ab\tabove", "ac\tacross", "[end]"}, {}},
        {"transfer", qx::kEntryTransfer, "ac", "across", "", "", 2,
         {"[Glossary G]", "[Words]", "d\tdog", "[Phrases]", "ab\tabout", "ab\tabove", "[end]"},
         {"[Glossary T]", "[Phrases]", "", "ac\tacross", "", "[end]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed every case, so the backup checked below can only have come from this case's
        // apply.
        fs::remove(dir.file("g.bak"));
        fs::remove(dir.file("Backup.ini"));
        const std::string path = write_lines("g.glo", start);
        const std::string target_path = write_lines("t.glo", {"[Glossary T]", "[Phrases]", "[end]"});
        qx::glossaryT* g = qx::Acquire_Glossary(path, qx::kGeneralGlossary);
        qx::glossaryT* t = qx::Acquire_Glossary(target_path, qx::kGeneralGlossary);
        // The entry edited, deleted or transferred; add cases ignore it.
        const qx::pairT entry(c.entry_short, c.entry_long, "", 0);
        bool closed = false;
        // In add and edit the user types the new long form and then the short form. Every mode
        // ends with OK, and closed records whether OK closed the dialog.
        run_with([&](qx::TMaintainGlossaryForm& form) {
            if (c.mode == qx::kEntryAdd || c.mode == qx::kEntryEdit) {
                form.long_form()->set_plain_text(c.new_long);
                form.long_form_changed();
                form.short_form_changed(c.new_short);
            }
            bool cancelled = false;
            closed = form.ok_pressed(cancelled);
        });
        int result = 0;
        // Transfer is the default branch; it moves the entry from g to t.
        switch (c.mode) {
        case qx::kEntryAdd: result = qx::Maintain_Entry_Add(0, g, 0, nullptr); break;
        case qx::kEntryEdit: result = qx::Maintain_Entry_Edit(0, g, &entry, 0, 0); break;
        case qx::kEntryDelete: result = qx::Maintain_Entry_Delete(0, g, &entry); break;
        default: result = qx::Maintain_Entry_Transfer(0, g, t, &entry); break;
        }
        EXPECT_TRUE(closed);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(qxtest::read_file(path), crlf(c.file));
        // Every mode, delete and transfer included, first copies the untouched file to g.bak.
        EXPECT_TRUE(fs::exists(dir.file("g.bak")));
        EXPECT_EQ(qxtest::read_file(dir.file("g.bak")), crlf(start));
        if (!c.target.empty()) {
            EXPECT_EQ(qxtest::read_file(target_path), crlf(c.target));
        }
        // Memory equals the file.
        qx::glossaryT fresh(path, qx::kGeneralGlossary);
        EXPECT_EQ(entries(g->words.get()), entries(fresh.words.get()));
        EXPECT_EQ(entries(g->phrases.get()), entries(fresh.phrases.get()));
        qx::Release_Glossary(t);
        qx::Release_Glossary(g);
    }
}

// OK on an edit with nothing changed closes the dialog, sets cancelled and returns 0. The file is
// not rewritten: its extra blank lines stay byte for byte, and no backup is made.
TEST_F(EntryEditorTest, AnUnchangedEditReturnsZeroAndLeavesTheFileAsItWas)
{
    // Odd spacing and an unknown line: a rewrite would show.
    const std::string bytes = "[Words]\r\n\r\n\r\n\r\nd\tdog\r\n[Phrases]\r\nab\tabout\r\n";
    const std::string path = dir.write("g.glo", bytes);
    qx::glossaryT* g = qx::Acquire_Glossary(path, qx::kGeneralGlossary);
    bool closed = false, cancelled = false;
    run_with([&](qx::TMaintainGlossaryForm& form) { closed = form.ok_pressed(cancelled); });
    const qx::pairT entry("ab", "about", "", 0);
    EXPECT_EQ(qx::Maintain_Entry_Edit(0, g, &entry, 2, 1), 0);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(qxtest::read_file(path), bytes);
    EXPECT_FALSE(fs::exists(dir.file("g.bak")));
    qx::Release_Glossary(g);
}

TEST_F(EntryEditorTest, RefusalsBeforeTheDialogOpens)
{
    const std::string path = write_lines("g.glo", {"[Phrases]", "ab\tabout", "[end]"});
    const std::string locked = write_lines("locked.glo", {"[Phrases]", "[end]"});
    const std::string gone = write_lines("gone.glo", {"[Phrases]", "[end]"});
    const std::string pick = write_lines("pick.glo", {"[Phrases]", "[end]"});
    const std::string typo = write_lines("typo.glo", {"[Phrases]", "[end]"});
    qx::glossaryT* g = qx::Acquire_Glossary(path, qx::kGeneralGlossary);
    qx::glossaryT* l = qx::Acquire_Glossary(locked, qx::kGeneralGlossary);
    qx::glossaryT* m = qx::Acquire_Glossary(gone, qx::kGeneralGlossary);
    qx::glossaryT* p = qx::Acquire_Glossary(pick, qx::kPickListGlossary);
    qx::glossaryT* t = qx::Acquire_Glossary(typo, qx::kTypoGlossary);
    ::chmod(locked.c_str(), 0444);
    // Removed after acquiring: the glossary exists in memory but not on disk, and it is refused
    // with the same box as a read-only file (832).
    fs::remove(gone);
    int runs = 0;
    // Counts showings; the comma expression returns true.
    qx::Set_Entry_Editor_Runner([&](qx::TMaintainGlossaryForm&) { return ++runs, true; });
    const qx::pairT entry("ab", "about", "", 0);
    const qx::pairT stranger("zz", "not in the file", "", 0);
    struct Case {
        const char* name;
        std::function<int()> call;
        std::vector<unsigned> boxes;
    };
    // A pick list target is refused with 844 even when the source is a typo glossary. A missing
    // glossary or entry returns 0 with no box at all.
    const Case cases[] = {
        {"read-only glossary", [&] { return qx::Maintain_Entry_Add(0, l, 0, nullptr); }, {832}},
        {"missing file", [&] { return qx::Maintain_Entry_Add(0, m, 0, nullptr); }, {832}},
        {"read-only target", [&] { return qx::Maintain_Entry_Transfer(0, g, l, &entry); }, {833}},
        {"line not in the file", [&] { return qx::Maintain_Entry_Edit(0, g, &stranger, 0, 0); }, {926}},
        {"pick list target", [&] { return qx::Maintain_Entry_Transfer(0, g, p, &entry); }, {844}},
        {"pick list before typo", [&] { return qx::Maintain_Entry_Transfer(0, t, p, &entry); }, {844}},
        {"typo source", [&] { return qx::Maintain_Entry_Transfer(0, t, g, &entry); }, {874}},
        {"no glossary", [&] { return qx::Maintain_Entry_Add(0, nullptr, 0, nullptr); }, {}},
        {"no entry", [&] { return qx::Maintain_Entry_Delete(0, g, nullptr); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::scripted_message_boxes().reset();
        EXPECT_EQ(c.call(), 0);
        EXPECT_EQ(box_ids(), c.boxes);
    }
    // Zero showings: every refusal happens before the dialog opens.
    EXPECT_EQ(runs, 0);
    ::chmod(locked.c_str(), 0644);
    for (qx::glossaryT* x : {g, l, m, p, t})
        qx::Release_Glossary(x);
}

// The backup is blocked by a directory named g.bak. The first OK fails and returns false, and the
// dialog keeps what was typed. Once the directory is removed, the second OK backs up the original
// bytes, appends "cd could" between blank lines and adds it to memory, and the add returns 2.
TEST_F(EntryEditorTest, AFailedWriteKeepsTheDialogOpenAndTheFileAsItWas)
{
    const std::string path = write_lines("g.glo", {"[Phrases]", "ab\tabout", "[end]"});
    const std::string bytes = qxtest::read_file(path);
    qx::glossaryT* g = qx::Acquire_Glossary(path, qx::kGeneralGlossary);
    fs::create_directory(dir.file("g.bak"));  // the backup cannot be made
    bool first = true, second = false, cancelled = false;
    std::string typed;
    run_with([&](qx::TMaintainGlossaryForm& form) {
        form.long_form()->set_plain_text("could");
        form.long_form_changed();
        form.short_form_changed("cd");
        first = form.ok_pressed(cancelled);
        // Read after the failed OK, to show the short and long fields kept the typed text.
        typed = form.short_text + "=" + form.long_form()->text();
        // Once the backup can be made, OK goes through with what was typed.
        fs::remove(dir.file("g.bak"));
        second = form.ok_pressed(cancelled);
    });
    EXPECT_EQ(qx::Maintain_Entry_Add(0, g, 0, nullptr), 2);
    EXPECT_FALSE(first);
    EXPECT_EQ(typed, "cd=could");
    EXPECT_TRUE(second);
    EXPECT_EQ(qxtest::read_file(dir.file("g.bak")), bytes);
    EXPECT_EQ(qxtest::read_file(path), crlf({"[Phrases]", "ab\tabout", "", "cd\tcould", "", "[end]"}));
    EXPECT_EQ(entries(g->phrases.get()), (Strings{"ab=about#0", "cd=could#0"}));
    qx::Release_Glossary(g);
}

TEST_F(EntryEditorTest, AFailedTargetWriteRemovesNothingFromTheSource)
{
    const std::string path = write_lines("g.glo", {"[Phrases]", "ab\tabout", "[end]"});
    const std::string target = write_lines("t.glo", {"[Phrases]", "[end]"});
    const std::string source_bytes = qxtest::read_file(path);
    const std::string target_bytes = qxtest::read_file(target);
    qx::glossaryT* g = qx::Acquire_Glossary(path, qx::kGeneralGlossary);
    qx::glossaryT* t = qx::Acquire_Glossary(target, qx::kGeneralGlossary);
    fs::create_directory(dir.file("t.bak"));
    // Starts true, so the check below passes only if ok_pressed really returned false.
    bool closed = true, cancelled = false;
    run_with([&](qx::TMaintainGlossaryForm& form) { closed = form.ok_pressed(cancelled); });
    const qx::pairT entry("ab", "about", "", 0);
    // Its return value is not checked; the check is that with the target backup blocked, neither
    // file nor either glossary's memory changes, so the source keeps its entry.
    qx::Maintain_Entry_Transfer(0, g, t, &entry);
    EXPECT_FALSE(closed);
    EXPECT_EQ(qxtest::read_file(path), source_bytes);
    EXPECT_EQ(qxtest::read_file(target), target_bytes);
    EXPECT_EQ(entries(g->phrases.get()), Strings{"ab=about#0"});
    EXPECT_EQ(entries(t->phrases.get()), Strings{});
    qx::Release_Glossary(t);
    qx::Release_Glossary(g);
}

// The runner takes a snapshot of the fields just as create left them. The checks show what each
// mode and each kind of prefill fills in: caption, label, entry type, texts, read-only state, menu
// and focus.
TEST_F(EntryEditorTest, OpeningFillsTheFieldsByModeAndSource)
{
    const std::string path = write_lines("g.glo", {"[Phrases]", "ab\tabout", "ln\tfirst\xB6second", "[end]"});
    qx::glossaryT* g = qx::Acquire_Glossary(path, qx::kGeneralGlossary);
    struct Seen {
        std::string caption, label, type, short_text, long_text;
        bool read_only = false, menu = false;
        qx::EntryFocus focus = qx::EntryFocus::long_form;
    } seen;
    // One aggregate assignment per showing, so every field reflects the latest opening and none is
    // left over from an earlier one.
    run_with([&](qx::TMaintainGlossaryForm& form) {
        seen = {form.caption.utf8(), form.glossary_entry_label, form.entry_type_text, form.short_text,
                form.long_form()->text(), form.long_form()->read_only(), form.menu() != nullptr, form.focus};
    });
    const qx::pairT multi("ln", "first\xB6second", "", 0);
    // A long form stored with a pilcrow between its lines opens with a line break there:
    // "first\nsecond".
    qx::Maintain_Entry_Edit(0, g, &multi, 0, 0);
    EXPECT_EQ(seen.caption, "Edit Glossary Entry");
    EXPECT_EQ(seen.label, "&Glossary Phrase Entry:");
    EXPECT_EQ(seen.type, "Unformatted entry");
    EXPECT_EQ(seen.long_text, "first\nsecond");
    EXPECT_TRUE(seen.menu);

    const qx::pairT about("ab", "about", "", 0);
    qx::Maintain_Entry_Delete(0, g, &about);
    EXPECT_EQ(seen.caption, "Delete Glossary Entry");
    EXPECT_EQ(seen.type, "");
    EXPECT_TRUE(seen.read_only);
    EXPECT_FALSE(seen.menu);
    // Delete shows no entry type, a read-only long form and no menu, and puts the focus on OK.
    EXPECT_EQ(seen.focus, qx::EntryFocus::ok_button);

    // The transfer caption names the target from its file name without ".glo" and with a capital
    // first letter: "medical terms.glo" gives "Medical terms".
    const std::string target = write_lines("medical terms.glo", {"[Phrases]", "[end]"});
    qx::glossaryT* t = qx::Acquire_Glossary(target, qx::kGeneralGlossary);
    qx::Maintain_Entry_Transfer(0, g, t, &about);
    EXPECT_EQ(seen.caption, "Transfer Glossary Entry to Medical terms");

    // The message API's text: its pilcrows are line breaks; Tab-like proposal does not run.
    qx::Maintain_Entry_Add(0, g, 2, nullptr, "one\xB6two");
    EXPECT_EQ(seen.caption, "Add Glossary Entry");
    EXPECT_EQ(seen.long_text, "one\ntwo");
    EXPECT_EQ(seen.label, "&Glossary Entry:");

    // A pair prefill: its short form, and the focus on OK.
    const qx::pairT prefill("cmd", "{command}{Enter}", "", 0);
    // A pair prefill fills the short form and names the entry type, here "Command entry" for a
    // text in braces, and puts the focus on OK.
    qx::Maintain_Entry_Add(0, g, 1, &prefill);
    EXPECT_EQ(seen.short_text, "cmd");
    EXPECT_EQ(seen.type, "Command entry");
    EXPECT_EQ(seen.focus, qx::EntryFocus::ok_button);
    qx::Release_Glossary(t);
    qx::Release_Glossary(g);
}

// Opening an add with the clipboard as source fills the long form from it and proposes a short
// form from the words' initials: "Blood pressure" gives "bp". A rich text that ends in \par loses
// that final break, so the text is "Heart rate", which gives "hr". An empty clipboard leaves both
// empty.
TEST_F(EntryEditorTest, AClipboardPasteDropsTheTrailingBreakAndProposesAShortForm)
{
    const std::string path = write_lines("g.glo", {"[Phrases]", "[end]"});
    qx::glossaryT* g = qx::Acquire_Glossary(path, qx::kGeneralGlossary);
    const unsigned rtf_format = plat::register_clipboard_format(plat::kRichTextFormatName);
    struct Case {
        const char* name;
        plat::ClipboardContents clipboard;
        std::string long_text;
        std::string short_text;
    };
    const Case cases[] = {
        {"plain text", {{plat::CF_TEXT, "Blood pressure"}}, "Blood pressure", "bp"},
        {"rich text ending in a paragraph",
         {{plat::CF_TEXT, "Heart rate"},
          {rtf_format, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Heart rate\\par\r\n}"}},
         "Heart rate", "hr"},
        {"empty clipboard", {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before each opening, since the clipboard is read when the dialog is created.
        plat::set_clipboard_snapshot(c.clipboard);
        std::string long_text, short_text;
        run_with([&](qx::TMaintainGlossaryForm& form) {
            long_text = form.long_form()->text();
            short_text = form.short_text;
        });
        qx::Maintain_Entry_Add(0, g, 3, nullptr);
        EXPECT_EQ(long_text, c.long_text);
        EXPECT_EQ(short_text, c.short_text);
    }
    qx::Release_Glossary(g);
}

// Opening a formatted entry shows its plain text, "bold", without the final \par. The type reads
// "Entry formatting will be kept", and both clipboard formats come out exactly as they went in.
TEST_F(EntryEditorTest, OpeningAFormattedEntryLeavesTheClipboardAlone)
{
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 \\b bold\\b0\\par}";
    const std::string path = write_lines("g.glo", {"[Phrases]", line("bd", rtf), "[end]"});
    qx::glossaryT* g = qx::Acquire_Glossary(path, qx::kGeneralGlossary);
    const plat::ClipboardContents before = {
        {plat::CF_TEXT, "keep me\r\n"},
        {plat::register_clipboard_format(plat::kRichTextFormatName), "{\\rtf1 keep {\\b me}\\par}"}};
    plat::set_clipboard_snapshot(before);
    std::string shown;
    std::string type;
    run_with([&](qx::TMaintainGlossaryForm& form) {
        shown = form.long_form()->text();
        type = form.entry_type_text;
    });
    const qx::pairT entry("bd", rtf, "", 0);
    qx::Maintain_Entry_Edit(0, g, &entry, 0, 0);
    EXPECT_EQ(shown, "bold");
    EXPECT_EQ(type, "Entry formatting will be kept");
    EXPECT_EQ(plat::clipboard_snapshot(), before);
    qx::Release_Glossary(g);
}

// Worked: the OK button's left edge is 219 - 5 - 75 = 139 and Help's is 219 + 75 + 5 = 299, a
// 5-pixel gap on each side of Cancel. The minimum width is 8 + 225 + 60 = 293.
TEST(EntryEditorLayout, ButtonsCentreOnCancel)
{
    const qx::EntryButtonLefts lefts = qx::Entry_Editor_Button_Lefts(521, 75);
    // 521 / 2 = 260, less the frame (4) and half the button (37).
    EXPECT_EQ(lefts.cancel, 219);
    EXPECT_EQ(lefts.ok, 219 - 5 - 75);
    EXPECT_EQ(lefts.help, 219 + 75 + 5);
    EXPECT_EQ(qx::Entry_Editor_Min_Width(), 2 * 4 + 3 * 75 + 60);
}

// Cut and Paste are shown only when the edit is not read-only. Cut and Copy are enabled only with
// a selection, and Cut follows the selection even while hidden. Select All is enabled only when
// the edit is not empty.
TEST(EditPopupMenu, ItemsFollowTheEditsState)
{
    struct Case {
        bool read_only, selection, empty;
        qx::EditPopupItems items;
    };
    const Case cases[] = {
        {false, true, false, {true, true, true, true, true}},
        {false, false, false, {true, false, false, true, true}},
        {false, false, true, {true, false, false, true, false}},
        {true, true, false, {false, true, true, false, true}},
    };
    // Each field is compared on its own, so a failure names the menu item that differs.
    for (const Case& c : cases) {
        const qx::EditPopupItems got = qx::Edit_Popup_Items(c.read_only, c.selection, c.empty);
        EXPECT_EQ(got.cut_shown, c.items.cut_shown);
        EXPECT_EQ(got.cut_enabled, c.items.cut_enabled);
        EXPECT_EQ(got.copy_enabled, c.items.copy_enabled);
        EXPECT_EQ(got.paste_shown, c.items.paste_shown);
        EXPECT_EQ(got.select_all_enabled, c.items.select_all_enabled);
    }
}

}  // namespace
