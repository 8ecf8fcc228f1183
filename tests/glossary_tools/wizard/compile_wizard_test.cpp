// The compile wizard's controller over a test installation, with scripted file dialogs and boxes: a single
// document compiled and saved as an active glossary, a folder of documents marked, extracted (and interrupted)
// and compiled, and the questions that guard an unsaved glossary.
#include "glossary_tools/wizard/compile_wizard.h"

#include "core/glossary/active_glossaries.h"
#include "core/dialogs/folder.h"
#include "core/glossary/glossary.h"
#include "core/glossary/glossary_pool.h"
#include "core/hints/note_label.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "core/strings/string_table.h"
#include "core/tables/table_library.h"
#include "core/text/letters.h"
#include "glossary_tools/compile/compile_state.h"
#include "glossary_tools/documents/document_format.h"
#include "glossary_tools/wizard/progress_meter.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/dialogs/message_box.h"
#include "platform/libs/dtbl32/table_model.h"
#include "platform/settings/profile.h"
#include "platform/text/codepage.h"

#include <sys/stat.h>
#include "platform/window/clock.h"
#include "platform/window/message_queue.h"
#include "glossary_tools/documents/document_fixtures.h"
#include "support/temp_installation.h"

#include "platform/files/special_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using qx::Full_MultiFile_dialog;
using Strings = std::vector<std::string>;

// A wizard view with no window: Refresh counts its calls and Close_Wizard records that the wizard
// asked to close, so the controller runs without a screen.
class PlainWizardView : public qx::WizardView {
public:
    void Refresh() override { ++refreshes; }
    plat::Hwnd Handle() const override { return 0; }
    void Close_Wizard() override { closed = true; }
    int refreshes = 0;
    bool closed = false;
};

// A text whose phrases recur often enough to be compiled at the default limits.
std::string prose(const std::string& topic, int times)
{
    // Each repetition adds the same two sentences and a CRLF, so every phrase in them occurs
    // exactly `times` times; prose("renal", 3) holds "Blood pressure remained stable overnight"
    // three times.
    std::string text;
    for (int i = 0; i < times; ++i)
        text += "The patient was seen in the " + topic + " clinic today. Blood pressure remained stable overnight.\r\n";
    return text;
}

// Wraps the text in a minimal RTF document with a one-font table and ends it with a single \par.
std::string rtf(const std::string& text) { return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 " + text + "\\par}"; }

// Wraps the text in a single paragraph of a minimal HTML page.
std::string html(const std::string& text) { return "<html><head><title>t</title></head><body><p>" + text + "</p></body></html>"; }

// What the file table's control holds.
const plat::dtbl::TableModel& model_of(const qx::Full_FileTable_dialog& table)
{
    // The control answers kInspectModel with the address of its model, which is read here in
    // place.
    return *reinterpret_cast<const plat::dtbl::TableModel*>(
        plat::send_message(table.Control().handle, plat::dtbl::kInspectModel, 0, 0));
}

// A left click on a row of the file table where the mouse would give it.
void click_row(const qx::Full_FileTable_dialog& table, int row)
{
    const plat::dtbl::TableModel& m = model_of(table);
    // The row's middle in control coordinates: the header height, then the row's distance from the
    // scrolled top row, then half a row. With a header of 20, rows 16 high and top row 0, row 2 is
    // hit at 20 + 32 + 8 = 60.
    const int y = m.header_height + (row - m.top_row) * m.row_height + m.row_height / 2;
    // The click lands at x 20, with y in the high word of lParam, as a mouse button message
    // carries its point.
    plat::send_message(table.Control().handle, plat::WM_LBUTTONDOWN, 0,
                       static_cast<plat::LParam>(plat::make_wparam(20, static_cast<std::uint16_t>(y))));
}

// The area the tests give the file table when showing it outside the wizard.
constexpr plat::Rect kTableArea{0, 0, 480, 200};

class CompileWizardTest : public ::testing::Test {
protected:
    // Every piece of global state the wizard touches is reset, the scripted boxes and file dialogs
    // included, so a test sees only the answers and calls it queued itself.
    void SetUp() override
    {
        qx::reset_installation();
        qx::reset_open_glossary_pool();
        qx::reset_active_glossary_list();
        qx::reset_program_services();
        qx::reset_preferences();
        qx::reset_compile_state();
        qx::reset_meter();
        qx::reset_folder_state();
        qx::Clear_Note_Label();
        plat::scripted_message_boxes().reset();
        plat::scripted_common_dialogs().reset();
        // The file table and the enrich list are windows of the table control.
        installation_.use_built_libraries(built_program_folder_);
        // The table library loads from the build's own program folder, handed to the installation
        // on the line before.
        ASSERT_TRUE(qx::load_table_library(0));
    }
    // Releases the table library loaded in SetUp and clears any pump hook, including one left by a
    // test that stopped before clearing its own.
    void TearDown() override
    {
        qx::release_table_library();
        plat::set_pump_hook(nullptr);
        qx::reset_active_glossary_list();
        qx::reset_open_glossary_pool();
        qx::reset_meter();
        qx::reset_compile_state();
        qx::reset_folder_state();
        qx::reset_program_services();
        qx::reset_preferences();
        qx::reset_installation();
        qx::Clear_Note_Label();
        plat::scripted_message_boxes().reset();
        plat::scripted_common_dialogs().reset();
    }

    // Writes under the installation's data folder and returns the full path written, which tests
    // pass straight to the scripted dialogs.
    std::string file(const std::string& relative, const std::string& bytes)
    {
        return installation_.dir().write("data/" + relative, bytes);
    }
    void start(const std::string& settings = "")
    {
        // The ini points the program directory at the data root, so the Text, Temp and Glossary
        // folders the tests use are looked for under it; `settings` is appended as extra lines.
        installation_.dir().write("config/quillex/Quillex.ini",
                                  "[Directories]\r\nProgram Directory=" + installation_.data_root() + "\r\n" + settings);
        // Preferences and the active glossaries are loaded only after the installation is checked,
        // and in this order.
        ASSERT_TRUE(qx::Check_Installation());
        qx::Load_Preferences();
        qx::Load_Active_Glossaries();
    }
    std::string last_use(const std::string& key) const
    {
        // Returns an empty string when the key is not written.
        return plat::get_profile_string(installation_.main_ini(), "Last Use", key, "");
    }
    static Strings box_texts()
    {
        Strings out;
        // One entry per box shown, caption then text, in the order the boxes appeared.
        for (const auto& call : plat::scripted_message_boxes().calls())
            out.push_back(call.caption + ": " + call.text);
        return out;
    }
    static Strings statuses(const Full_MultiFile_dialog& w)
    {
        Strings out;
        // Rows 0 to last_filled inclusive, each as name|status. The status strings carry their own
        // blanks, and a deselected row shows "*selected ".
        for (int i = 0; i <= w.table().last_filled(); ++i)
            out.push_back(w.table().rows()[static_cast<size_t>(i)].name + "|" + w.table().rows()[static_cast<size_t>(i)].status);
        return out;
    }
    // The installation's Temp folder, where extracted texts and the compiled "$gloss$.glo" are
    // written.
    std::string temp(const std::string& name) const { return installation_.data_root() + "/Temp/" + name; }

    // A document compiled on the single-file road as a person goes: chosen, its text extracted when the wizard
    // asks for it, compiled at the frequency; the compiled glossary ("" when none was compiled).
    std::string compile_single(const std::string& source, const std::string& frequency)
    {
        // The scripted open dialog in Select returns this path.
        plat::scripted_common_dialogs().push_path(source);
        Full_MultiFile_dialog w(view);
        w.Start(qx::kWizardSingleFile);
        w.Select();
        // Only a document that needs its text extracted sets kStepExtract after Select; a plain
        // text goes straight to the compile.
        if (w.mask() & qx::kStepExtract)
            w.Extract_Text();
        w.Compilation();
        w.compile_page().min_frequency = frequency;
        w.Go();
        // The compiled file is read only while a glossary is pending, so a failed compile gives ""
        // and not whatever $gloss$.glo holds.
        return w.Glossary_Pending() ? qxtest::read_file(temp("$gloss$.glo")) : std::string();
    }
    // The documents of a folder of the data root compiled on the folder road: files of the type marked, their
    // text extracted and joined, compiled at the frequency.
    std::string compile_folder(const std::string& name, int type, const std::string& frequency)
    {
        // The folder dialog returns this folder with `name` as its display name; Start opens that
        // dialog at once.
        plat::scripted_common_dialogs().push_path(installation_.data_root() + "/" + name, name);
        Full_MultiFile_dialog w(view);
        w.Start(qx::kWizardMultipleFiles);
        w.table().Choose_Type(type);
        w.Mark_Files();
        w.Extract_Text();
        w.Compilation();
        w.compile_page().min_frequency = frequency;
        w.Go();
        return w.Glossary_Pending() ? qxtest::read_file(temp("$gloss$.glo")) : std::string();
    }

    // The build's program folder, before the installation points QX_PROGRAM_DIR at its own.
    const std::string built_program_folder_ = std::getenv("QX_PROGRAM_DIR");
    // Built after built_program_folder_ because members are built in declaration order.
    qxtest::TempInstallation installation_;
    plat::ManualClock clock;
    // One view is shared by every wizard a test creates.
    PlainWizardView view;
};

TEST_F(CompileWizardTest, ASingleAnsiTextIsCompiledAndSavedAsAnActiveGlossary)
{
    const std::string source = file("Text/notes.txt", prose("cardiology", 20));
    start();
    const std::string target = installation_.data_root() + "/Glossary/notes.glo";
    // Two answers are queued for the two file dialogs in turn: the open dialog of Select, then the
    // save dialog of Save_Glossary.
    plat::scripted_common_dialogs().push_path(source);
    plat::scripted_common_dialogs().push_path(target);

    Full_MultiFile_dialog w(view);
    w.Start(qx::kWizardSingleFile);
    EXPECT_EQ(w.caption(), "Glossary Single File Compilation");
    EXPECT_EQ(w.select_text(), "Select File");
    // Before a file is chosen, only the Select step is enabled.
    EXPECT_EQ(w.mask(), qx::kStepSelect);

    w.Select();
    // 180 is the hint the next test expects for a plain text, with Compile as the next step.
    EXPECT_EQ(w.hint_id(), 180u);
    EXPECT_EQ(w.mask(), qx::kStepSelect | qx::kStepCompile);
    EXPECT_EQ(w.single().format, qx::Document_Format_Name(qx::kFormatAnsiText));
    EXPECT_EQ(w.single().source_text.utf8().rfind("Source File: ", 0), 0u);
    // The path after "Source File: " is shortened to at most 41 characters, the first limit
    // ShortenedPathsKeepTheirFileName uses, and the file name survives whole.
    EXPECT_LE(w.single().source_text.characters(), std::string("Source File: ").size() + 41);
    EXPECT_NE(w.single().source_text.utf8().find("/notes.txt"), std::string::npos) << "the file name stays whole";
    // Select records the chosen type and file under "Last Use".
    EXPECT_EQ(last_use("Single Compile Type"), "*.txt");
    EXPECT_EQ(last_use("Single Text name"), source);
    const auto& open = plat::scripted_common_dialogs().calls().at(0).file;
    EXPECT_EQ(open.title, "Select a Source File");
    EXPECT_EQ(open.filters.size(), 11u);
    // The open dialog starts in the data root's Text folder, where the source was written.
    EXPECT_EQ(open.folder, installation_.data_root() + "/Text");

    w.Compilation();
    EXPECT_EQ(w.page(), Full_MultiFile_dialog::Page::compilation);
    // On the compilation page the mask falls back to Select alone, and the default frequency is "
    // 10", with a leading blank.
    EXPECT_EQ(w.mask(), qx::kStepSelect);
    EXPECT_EQ(w.compile_page().min_frequency, " 10");
    EXPECT_EQ(w.compile_page().caption.utf8().rfind("Compiling Glossary for ", 0), 0u);
    // Go writes the frequency it used back to the ini, where it is checked below.
    w.compile_page().min_frequency = "5";
    w.Go();
    ASSERT_TRUE(w.Glossary_Pending()) << testing::PrintToString(box_texts());
    EXPECT_EQ(w.hint_id(), 176u);
    EXPECT_EQ(w.mask(), qx::kStepSelect | qx::kStepSave);
    // The word count shown on the page is not blank.
    EXPECT_NE(w.compile_page().words.find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(plat::get_profile_string(installation_.main_ini(), "Glossary Compile", "Min Word Frequency", ""), "5");

    // Save copies the temporary glossary to the chosen path, adds it to the active glossaries and
    // records it under "Last Use".
    w.Save_Glossary();
    EXPECT_FALSE(w.Glossary_Pending());
    EXPECT_EQ(w.hint_id(), 178u);
    EXPECT_EQ(w.mask(), qx::kStepSelect);
    EXPECT_EQ(qxtest::read_file(target), qxtest::read_file(temp("$gloss$.glo")));
    EXPECT_GE(qx::Find_Active_By_Path(target), 0);
    const auto& save = plat::scripted_common_dialogs().calls().at(1).file;
    EXPECT_EQ(save.title, "Save the new Glossary");
    // The save dialog proposes the source's name with .glo and asks before overwriting.
    EXPECT_EQ(save.file_name, "notes.glo");
    EXPECT_TRUE(save.options & plat::OFN_OVERWRITEPROMPT);
    EXPECT_EQ(plat::get_profile_string(installation_.main_ini(), "Last Use", "Glossary name", ""), target);
    // With nothing pending, Close asks no question and returns true.
    EXPECT_TRUE(w.Close()) << "nothing pending: no question";
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty()) << testing::PrintToString(box_texts());
}

TEST_F(CompileWizardTest, TheSourceFormatDecidesTheNextStep)
{
    struct Case {
        const char* name;
        std::string bytes;
        unsigned hint;
        int mask;
    };
    // Plain text goes to Compile (hint 180), and RTF and HTML go to Extract (181). 300 bytes of
    // 0x01 followed by 300 NULs are no document: only Select stays on, with hint 179.
    const std::vector<Case> cases = {
        {"plain.txt", prose("renal", 2), 180, qx::kStepSelect | qx::kStepCompile},
        {"letter.rtf", rtf(prose("renal", 3)), 181, qx::kStepSelect | qx::kStepExtract},
        {"page.htm", html(prose("renal", 3)), 181, qx::kStepSelect | qx::kStepExtract},
        {"blob.bin", std::string(300, '\x01') + std::string(300, '\0'), 179, qx::kStepSelect},
    };
    start();
    for (const Case& c : cases) {
        plat::scripted_common_dialogs().push_path(file("Text/" + std::string(c.name), c.bytes));
        Full_MultiFile_dialog w(view);
        w.Start(qx::kWizardSingleFile);
        w.Select();
        EXPECT_EQ(w.hint_id(), c.hint) << c.name;
        EXPECT_EQ(w.mask(), c.mask) << c.name;
        // Only the refused file leaves its size field empty.
        EXPECT_EQ(w.single().size.empty(), c.hint == 179) << c.name;
    }
}

TEST_F(CompileWizardTest, AnExtractedSingleDocumentIsCompiledFromItsTextInTemp)
{
    const std::string source = file("Text/letter.rtf", rtf(prose("renal", 3)));
    start();
    // A stale text of the same name is put in Temp after start; the extraction must replace it.
    file("Temp/letter.txt", "an older text that must not be compiled");
    plat::scripted_common_dialogs().push_path(source);
    Full_MultiFile_dialog w(view);
    w.Start(qx::kWizardSingleFile);
    w.Select();
    w.Extract_Text();
    EXPECT_EQ(w.hint_id(), 172u);
    EXPECT_EQ(w.mask(), qx::kStepSelect | qx::kStepCompile);
    // The extracted text sits in Temp under the source's name with .txt, and the single source now
    // counts as ANSI text, so Compilation reads that file.
    EXPECT_EQ(w.single().current_text, temp("letter.txt"));
    EXPECT_EQ(w.single().format, qx::Document_Format_Name(qx::kFormatAnsiText));
    const std::string text = qxtest::read_file(temp("letter.txt"));
    EXPECT_NE(text.find("The patient was seen in the renal clinic today."), std::string::npos) << text;
    EXPECT_EQ(text.find("older"), std::string::npos);
    w.Compilation();
    EXPECT_EQ(w.compile_page().text_path, temp("letter.txt"));
}

TEST_F(CompileWizardTest, MarkFilesListsTheChosenKindLikeTheFolderListingDid)
{
    start();
    const std::string folder = installation_.data_root() + "/Docs";
    const std::string doc = rtf(prose("renal", 2));
    // The hidden .doc, the empty .doc and the folder named sub.doc sit beside files of every kind.
    for (const char* name : {"b.doc", "A.DOCX", "c.docm", "d.rtf", ".hidden.doc", "p.htm", "q.HTML", "r.xml"})
        file(std::string("Docs/") + name, doc);
    file("Docs/empty.doc", "");
    fs::create_directories(folder + "/sub.doc");

    struct Case {
        int type;
        Strings names;
    };
    // Type 0 takes .doc, .docx and .docm in any case, 1 takes .rtf, 9 takes .htm, .html and .xml,
    // and 10 takes every file. Names come sorted without regard to case, so "A.DOCX" leads
    // "b.doc".
    const std::vector<Case> cases = {
        {0, {"A.DOCX", "b.doc", "c.docm"}},
        {1, {"d.rtf"}},
        {9, {"p.htm", "q.HTML", "r.xml"}},
        {10, {"A.DOCX", "b.doc", "c.docm", "d.rtf", "empty.doc", "p.htm", "q.HTML", "r.xml"}},
    };
    for (const Case& c : cases) {
        qx::Full_FileTable_dialog table;
        // Showing the table gives each file a row and locks the table; Mark_Files unlocks it.
        table.Show_File_Table(0, kTableArea, 0, "Docs", folder);
        EXPECT_TRUE(table.locked());
        // The nine files are the eight named ones plus empty.doc, the hidden file among them,
        // followed by 11 empty rows; the hidden file is dropped only when Mark_Files lists by
        // kind.
        EXPECT_EQ(table.rows().size(), 9u + 11u) << "one row per file (not the folder) and 11 more";
        table.Choose_Type(c.type);
        const int listed = table.Mark_Files();
        Strings names;
        for (int i = 0; i <= table.last_filled(); ++i)
            names.push_back(table.rows()[static_cast<size_t>(i)].name);
        // The empty file is listed by no kind: it is left out even under "All files".
        Strings expected = c.names;
        // The expected names are the case's list without empty.doc, since a zero-byte file is
        // never listed.
        std::erase(expected, "empty.doc");
        EXPECT_EQ(names, expected) << c.type;
        // Mark_Files returns how many rows it listed.
        EXPECT_EQ(listed, static_cast<int>(expected.size()));
        EXPECT_FALSE(table.locked());
    }
}

TEST_F(CompileWizardTest, AFolderIsMarkedExtractedInterruptedAndCompiled)
{
    // The pick list glossary exists before start, so its name is known when a save to that path is
    // tried below.
    file("Glossary/PickList.glo", "[Glossary PickList]\r\n[Phrases]\r\npl\tpick\r\n[end]\r\n");
    start();
    // A folder name with two colons and a parenthesis; the joined text and the proposed glossary
    // name drop the colon before ")" and keep the other.
    const std::string folder = installation_.data_root() + "/Clinic: notes:)";
    const char* topics[] = {"cardiology", "renal", "oncology", "surgical", "dental"};
    // Files a to e alternate: even indices are RTF and odd ones HTML, each holding its topic's
    // prose eight times.
    for (int i = 0; i < 5; ++i)
        file(std::string("Clinic: notes:)/") + char('a' + i) + (i % 2 ? ".htm" : ".rtf"),
             i % 2 ? html(prose(topics[i], 8)) : rtf(prose(topics[i], 8)));
    file("Clinic: notes:)/z.rtf", std::string(40, '\x01'));  // unreadable: control bytes are no document
    plat::scripted_common_dialogs().push_path(folder, "Clinic: notes:)");

    Full_MultiFile_dialog w(view);
    w.Start(qx::kWizardMultipleFiles);  // the folder choice starts at once
    EXPECT_EQ(w.caption(), "Glossary Multiple File Compilation");
    ASSERT_EQ(w.page(), Full_MultiFile_dialog::Page::file_table);
    EXPECT_EQ(w.hint_id(), 162u);
    EXPECT_EQ(w.mask(), qx::kStepSelect | qx::kStepMarkFiles);
    // Joined_Text_Path is already fixed after Start, before anything is marked.
    EXPECT_EQ(w.table().Joined_Text_Path(), temp("Clinic: notes).txt"));
    EXPECT_EQ(w.table().Caption().utf8().rfind("Folder: ", 0), 0u);
    EXPECT_EQ(last_use("Multiple Compile Dir"), folder);
    // Six files, then 11 empty rows.
    EXPECT_EQ(w.table().rows().size(), 6u + 11u);
    // A first choice starts in the person's documents, where the texts to compile are.
    std::vector<std::string> starts;
    for (const plat::DialogCall& call : plat::scripted_common_dialogs().calls())
        if (call.kind == plat::DialogKind::folder)
            starts.push_back(call.folder.start_folder);
    EXPECT_EQ(starts, std::vector<std::string>{plat::documents_folder()});

    // Type 10 lists every file, so z.rtf is listed too but marked rejected.
    w.table().Choose_Type(10);
    w.Mark_Files();
    EXPECT_EQ(w.hint_id(), 166u);
    EXPECT_EQ(w.mask(), qx::kStepSelect | qx::kStepMarkFiles | qx::kStepExtract);
    EXPECT_EQ(statuses(w), (Strings{"a.rtf| selected ", "b.htm| selected ", "c.rtf| selected ", "d.htm| selected ",
                                    "e.rtf| selected ", "z.rtf| rejected "}));
    // The control's colour record holds the row's pair in the opposite order, once for the plain
    // row and once for the highlighted one.
    EXPECT_EQ(w.table().Row_Colours(5), (qx::RowColours{0xFFFFFF, 0x0000FF}));
    // The control draws each row in its state's colours, whether highlighted or not, under a grey header.
    EXPECT_EQ(model_of(w.table()).colors_of_row(5), (plat::dtbl::ColorRecord{0x0000FF, 0xFFFFFF, 0x0000FF, 0xFFFFFF}));
    EXPECT_EQ(model_of(w.table()).colors_of_row(0), (plat::dtbl::ColorRecord{0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000}));
    // Row 6 is the first empty row after the six filled ones.
    EXPECT_EQ(model_of(w.table()).colors_of_row(6).background, 0xDAE2E6u) << "an empty row";
    EXPECT_EQ(model_of(w.table()).header_colors.background, 0xC8D0D4u);
    EXPECT_EQ(model_of(w.table()).cell_text(5, 2), "Not recognized") << "the format column";
    // The boxes shown so far are dropped, so only the extraction's question is counted.
    plat::scripted_message_boxes().reset();

    // A click after the second document stops the extraction.
    int pumps = 0;
    // The hook runs on each message pump during the extraction. On the second pump it clicks row
    // 0, which makes the wizard ask whether to interrupt, and the queued Yes stops it.
    plat::set_pump_hook([&] {
        if (++pumps == 2)
            click_row(w.table(), 0);
    });
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    w.Extract_Text();
    plat::set_pump_hook(nullptr);
    EXPECT_EQ(box_texts(), Strings{"Extracting Multiple Files: Do you want to interrupt \nthe text extraction?"});
    // After the stop, row 4 reads " selected " again.
    EXPECT_EQ(statuses(w).at(4), "e.rtf| selected ");
    EXPECT_EQ(w.table().Count_Included(), 0) << "every row is selected again";
    EXPECT_FALSE(w.table().locked());
    // The joined text keeps what was extracted before the stop: the first two documents only.
    const std::string joined = qxtest::read_file(w.table().Joined_Text_Path());
    EXPECT_NE(joined.find("cardiology"), std::string::npos);
    EXPECT_NE(joined.find("renal"), std::string::npos);
    EXPECT_EQ(joined.find("oncology"), std::string::npos) << "only the first two texts";
    EXPECT_FALSE(fs::exists(temp("$text$.txt")));

    w.Compilation();
    // Compilation refuses with a box while no row is included.
    EXPECT_EQ(box_texts().back(), "Compiling Not Possible: No File Included.");

    // Deselect the last document, then extract everything else.
    click_row(w.table(), 4);
    // The click on row 4 toggled e.rtf out of the selection, shown as "*selected ".
    EXPECT_EQ(statuses(w).at(4), "e.rtf|*selected ");
    // Six rows less e.rtf leaves 5, z.rtf among them although it is never extracted.
    EXPECT_EQ(w.table().Count_Selected(), 5) << "the rejected row counts as selected";
    w.Extract_Text();
    EXPECT_EQ(w.hint_id(), 172u);
    EXPECT_EQ(w.mask(), qx::kStepSelect | qx::kStepMarkFiles | qx::kStepExtract | qx::kStepCompile);
    // Rows a to d are included, since e.rtf is deselected and z.rtf rejected; the table stays
    // locked until the compile starts.
    EXPECT_EQ(w.table().Count_Included(), 4);
    EXPECT_TRUE(w.table().locked());
    const std::string all = qxtest::read_file(w.table().Joined_Text_Path());
    EXPECT_NE(all.find("surgical"), std::string::npos);
    EXPECT_EQ(all.find("dental"), std::string::npos);
    // Each cardiology document repeats its prose eight times, so 8 occurrences mean one copy; 16
    // would mean the interrupted run's text was kept.
    std::size_t first_texts = 0;
    for (std::size_t at = all.find("cardiology"); at != std::string::npos; at = all.find("cardiology", at + 1))
        ++first_texts;
    EXPECT_EQ(first_texts, 8u) << "the joined text starts afresh: the interrupted run's texts are not in it twice";

    w.Compilation();
    // Compilation records the chosen type under "Last Use".
    EXPECT_EQ(last_use("Multiple Compile Type"), "All files  (*.*)");
    w.Go();
    ASSERT_TRUE(w.Glossary_Pending()) << testing::PrintToString(box_texts());
    // Once a glossary is pending, Extract and Compile drop out of the mask and Save comes in.
    EXPECT_EQ(w.mask(), qx::kStepSelect | qx::kStepMarkFiles | qx::kStepSave);
    EXPECT_FALSE(w.table().locked()) << "the compilation has started: the table is free again";

    // The pick list's name is refused.
    plat::scripted_message_boxes().reset();
    const std::string pick_list = installation_.data_root() + "/Glossary/PickList.glo";
    const std::string pick_list_text = qxtest::read_file(pick_list);
    // The save dialog answers with the pick list's own path.
    plat::scripted_common_dialogs().push_path(pick_list);
    w.Save_Glossary();
    EXPECT_EQ(box_texts(), Strings{"Glossary cannot be overwritten: The current file name collides with the name "
                                   "of the pick list glossary."});
    // The pick list keeps its bytes, and the compiled glossary stays pending.
    EXPECT_EQ(qxtest::read_file(pick_list), pick_list_text);
    EXPECT_TRUE(w.Glossary_Pending());
    // The name the save dialog proposed is the folder name with the colon before ")" dropped.
    EXPECT_EQ(plat::scripted_common_dialogs().calls().back().file.file_name, "Clinic: notes).glo");

    // Close asks; No discards the result.
    plat::scripted_message_boxes().reset();
    // No discards the glossary, so Close returns true without saving.
    plat::scripted_message_boxes().push_answer(plat::ID_NO);
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(box_texts(), Strings{"Before Closing: Save Glossary"});
}

TEST_F(CompileWizardTest, ADocumentThatGivesNoTextAddsNothingToTheJoinedText)
{
    start();
    const std::string folder = installation_.data_root() + "/Docs";
    file("Docs/a.rtf", rtf(prose("cardiology", 2)));
    const std::string gone = file("Docs/b.rtf", rtf(prose("renal", 2)));
    qx::Full_FileTable_dialog table;
    table.Show_File_Table(0, kTableArea, 0, "Docs", folder);
    table.Choose_Type(1);
    // Both RTF files are listed before one of them is removed.
    ASSERT_EQ(table.Mark_Files(), 2);
    fs::remove(gone);  // it went between listing and extraction
    // Extract_Marked_Files still returns true when a listed file is gone.
    EXPECT_TRUE(table.Extract_Marked_Files(0));
    const std::string joined = qxtest::read_file(table.Joined_Text_Path());
    std::size_t texts = 0;
    for (std::size_t at = joined.find("cardiology"); at != std::string::npos; at = joined.find("cardiology", at + 1))
        ++texts;
    // The two occurrences are a.rtf's own prose, repeated twice; nothing of b.rtf reaches the
    // joined text.
    EXPECT_EQ(texts, 2u) << "the first document once:\n" << joined;
    EXPECT_EQ(joined.find("renal"), std::string::npos);
}

// A document whose text cannot be written whole (here a file-size limit, its signal set aside, as a full disk
// cuts it) is no shorter text: the extraction stops with a box that says why, and nothing is left to compile.
TEST_F(CompileWizardTest, ATextThatCannotBeWrittenWholeStopsTheExtraction)
{
    start();
    const std::string folder = installation_.data_root() + "/Docs";
    file("Docs/a.rtf", rtf(prose("cardiology", 2)));
    // 400 repetitions make b.rtf's text far larger than the 4096 limit set below, while a.rtf's
    // two repetitions stay under it.
    const std::string big = file("Docs/b.rtf", rtf(prose("renal", 400)));
    qx::Full_FileTable_dialog table;
    table.Show_File_Table(0, kTableArea, 0, "Docs", folder);
    table.Choose_Type(1);
    ASSERT_EQ(table.Mark_Files(), 2);
    // The limit is held only across the extraction call and dropped right after it, so the test's
    // own reads and checks run without it.
    auto limit = std::make_unique<qxtest::FileSizeLimit>(4096);
    ASSERT_TRUE(limit->set());
    const bool done = table.Extract_Marked_Files(0);
    limit.reset();
    EXPECT_FALSE(done);
    const Strings boxes = box_texts();
    // A single box, shown for the failing document.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Extracting Multiple Files: The text of " + big + " could not be written to ", 0), 0u)
        << boxes[0];
    EXPECT_NE(boxes[0].find(": it would pass the largest file size this process may write. The extraction "
                            "stops; nothing is compiled."),
              std::string::npos)
        << boxes[0];
    // The partial joined text is removed, no row stays included and the table is unlocked.
    EXPECT_FALSE(fs::exists(table.Joined_Text_Path()));
    EXPECT_EQ(table.Count_Included(), 0);
    EXPECT_FALSE(table.locked());

    // One document alone: its text is not offered for the compile either.
    plat::scripted_message_boxes().reset();
    // The same large document on the single-file road, under the same limit.
    plat::scripted_common_dialogs().push_path(big);
    Full_MultiFile_dialog w(view);
    w.Start(qx::kWizardSingleFile);
    w.Select();
    limit = std::make_unique<qxtest::FileSizeLimit>(4096);
    ASSERT_TRUE(limit->set());
    w.Extract_Text();
    limit.reset();
    EXPECT_EQ(box_texts(), Strings{"Extract Text: The text of " + big + " could not be written to " + temp("b.txt") +
                                   ": it would pass the largest file size this process may write. Nothing is "
                                   "compiled."});
    // Extract stays on, Compile never comes in, and no partial b.txt is left in Temp.
    EXPECT_EQ(w.mask(), qx::kStepSelect | qx::kStepExtract);
    EXPECT_FALSE(fs::exists(temp("b.txt")));
}

TEST_F(CompileWizardTest, CancellingACompiledGlossaryAsksAndOnlyNoLeavesThePage)
{
    start();
    plat::scripted_common_dialogs().push_path(file("Text/notes.txt", prose("cardiology", 20)));
    Full_MultiFile_dialog w(view);
    w.Start(qx::kWizardSingleFile);
    w.Select();
    w.Compilation();
    w.Go();
    ASSERT_TRUE(w.Glossary_Pending());

    // Yes keeps the compilation page so the glossary can still be saved; No then discards it and
    // returns to the single-file page.
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    w.Cancel_Compilation();
    EXPECT_EQ(w.page(), Full_MultiFile_dialog::Page::compilation);
    plat::scripted_message_boxes().push_answer(plat::ID_NO);
    w.Cancel_Compilation();
    EXPECT_EQ(box_texts(), Strings(2, "Before You Cancel: The last glossary compiled \nhas not been saved. \nDo you "
                                      "want to save it?"));
    EXPECT_EQ(w.page(), Full_MultiFile_dialog::Page::single_file);
    EXPECT_EQ(w.hint_id(), 180u);
    // The page is back in the state Select left it in: a plain text chosen, with Compile next.
    EXPECT_EQ(w.mask(), qx::kStepSelect | qx::kStepCompile);
    EXPECT_TRUE(w.Close());
}

TEST_F(CompileWizardTest, CloseWithAGlossaryPendingSavesOnYesAndStaysWhenTheSaveIsCancelled)
{
    start();
    plat::scripted_common_dialogs().push_path(file("Text/notes.txt", prose("cardiology", 20)));
    Full_MultiFile_dialog w(view);
    w.Start(qx::kWizardSingleFile);
    w.Select();
    w.Compilation();
    w.Go();
    ASSERT_TRUE(w.Glossary_Pending());

    // Yes asks for a save, but the queued cancel stops the save dialog, so Close returns false.
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    plat::scripted_common_dialogs().push_cancel();
    EXPECT_FALSE(w.Close()) << "the save was cancelled: the wizard stays with its glossary";
    const std::string target = installation_.data_root() + "/Glossary/Saved.glo";
    // The second Close answers Yes and gives a path, so the glossary is saved there and made
    // active, and the wizard closes.
    plat::scripted_message_boxes().push_answer(plat::ID_YES);
    plat::scripted_common_dialogs().push_path(target);
    EXPECT_TRUE(w.Close());
    EXPECT_TRUE(fs::exists(target));
    EXPECT_GE(qx::Find_Active_By_Path(target), 0);
}

// A folder or document named beyond ASCII, beyond Windows-1252 too, shows in the captions, the source line and
// the file table as it is written, and a listed document is still read by its own name.
TEST_F(CompileWizardTest, CaptionsAndTheFileListNameAFolderOrDocumentBeyondAsciiAsItIsWritten)
{
    start();
    // Six UTF-8 bytes outside Windows-1252, used in both the folder name and the document name
    // beside Latin letters.
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC";
    const std::string folder = installation_.data_root() + "/Notizen \xC3\xA4 " + japanese;
    file("Notizen \xC3\xA4 " + japanese + "/Brief \xC3\xB6 " + japanese + ".rtf", rtf(prose("renal", 3)));
    plat::scripted_common_dialogs().push_path(folder, "Notizen \xC3\xA4 " + japanese);
    Full_MultiFile_dialog multiple(view);
    multiple.Start(qx::kWizardMultipleFiles);
    ASSERT_EQ(multiple.page(), Full_MultiFile_dialog::Page::file_table);
    EXPECT_NE(multiple.table().Caption().utf8().find("Notizen \xC3\xA4 " + japanese), std::string::npos)
        << multiple.table().Caption().utf8();
    multiple.table().Choose_Type(10);
    multiple.Mark_Files();
    // The control is told that column 0 holds names, which it shows as written.
    EXPECT_TRUE(model_of(multiple.table()).columns[0].names) << "the control shows the names as they are written";
    EXPECT_EQ(model_of(multiple.table()).cell_text(0, 0), "Brief \xC3\xB6 " + japanese + ".rtf");
    EXPECT_EQ(multiple.table().Row(0).name, "Brief \xC3\xB6 " + japanese + ".rtf");
    // "renal" in the joined text shows the document was opened by its UTF-8 name.
    multiple.Extract_Text();
    EXPECT_NE(qxtest::read_file(multiple.table().Joined_Text_Path()).find("renal"), std::string::npos);

    const std::string source = file("Text/Brief \xC3\xA4 " + japanese + ".txt", prose("renal", 3));
    plat::scripted_common_dialogs().push_path(source);
    Full_MultiFile_dialog single(view);
    single.Start(qx::kWizardSingleFile);
    single.Select();
    EXPECT_NE(single.single().source_text.utf8().find("Brief \xC3\xA4 " + japanese + ".txt"), std::string::npos)
        << single.single().source_text.utf8();
    single.Compilation();
    // The compile page's caption names the file as written too.
    EXPECT_NE(single.compile_page().caption.utf8().find("Brief \xC3\xA4 " + japanese + ".txt"), std::string::npos)
        << single.compile_page().caption.utf8();
}

TEST_F(CompileWizardTest, ShortenedPathsKeepTheirFileName)
{
    struct Case {
        std::string path;
        std::size_t limit;
        std::string shortened;
    };
    // A path within the limit is kept whole; otherwise the start and the file name are kept around
    // "...". "/home/me/document" (17) + "..." (3) + "/notes.txt" (10) makes 30. When the
    // 36-character file name alone exceeds a limit of 24, only "..." and its last 21 characters
    // remain.
    const std::vector<Case> cases = {
        {"/home/me/notes.txt", 41, "/home/me/notes.txt"},
        {"/home/me/documents/clinic/2024/cardiology/notes.txt", 30, "/home/me/document.../notes.txt"},
        {"/home/me/a-very-long-document-name-indeed.txt", 24, "...ument-name-indeed.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qx::Shorten_Path(c.path, c.limit).utf8(), c.shortened) << c.path;
        EXPECT_LE(qx::Shorten_Path(c.path, c.limit).characters(), c.limit);
    }
}

}  // namespace

namespace {

// Real documents: Word 97-2003 files whose text is kept as 16-bit characters (with a hyperlink, a page number
// field and a word split across two runs), a Word 2007 document with field codes, RTF written by LibreOffice,
// and a hand-written RTF holding fields and a word split by formatting.
TEST_F(CompileWizardTest, AFolderOfRealDocumentsGivesAGlossaryWithoutFieldCodesHalvesOfWordsOrMojibake)
{
    start();
    const std::string folder = installation_.data_root() + "/Real";
    fs::create_directories(folder);
    // Four fixture documents are copied into the folder beside the hand-written fields.rtf.
    for (const char* name : {"unicode_text.doc", "small_text.doc", "sample.rtf", "fields_runs_table.docx"})
        fs::copy_file(qxtest::data_document(name), folder + "/" + name);
    std::string fields = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 ";
    // Three copies of a paragraph holding a HYPERLINK field whose result is "the results page", a
    // PAGE field showing 3, two hex-escaped letters, and "significant" split across a bold and an
    // italic group.
    for (int i = 0; i < 3; ++i)
        fields += "Please open {\\field{\\*\\fldinst HYPERLINK \"http://example.com/results\"}{\\fldrslt the results "
                  "page}} before page {\\field{\\*\\fldinst PAGE \\\\* MERGEFORMAT}{\\fldrslt 3}}. The r\\'e9sum\\'e9 "
                  "is {\\b sig}{\\i nificant} today.\\par\r\n";
    file("Real/fields.rtf", fields + "}");

    Full_MultiFile_dialog w(view);
    plat::scripted_common_dialogs().push_path(folder, "Real");
    w.Start(qx::kWizardMultipleFiles);
    w.table().Choose_Type(10);
    w.Mark_Files();
    // The folder lists in name order, and every document is recognised.
    EXPECT_EQ(statuses(w), (Strings{"fields.rtf| selected ", "fields_runs_table.docx| selected ",
                                    "sample.rtf| selected ", "small_text.doc| selected ",
                                    "unicode_text.doc| selected "}));
    w.Extract_Text();
    ASSERT_EQ(w.table().Count_Included(), 5);
    const std::string joined = qxtest::read_file(w.table().Joined_Text_Path());
    // Field results, hex-escaped letters as single bytes and words split across runs must come out
    // whole; the strings after the first two come from the copied fixtures.
    for (const char* present : {"the results page", "r\xE9sum\xE9 is significant", "Caf\xE9 na\xEFve",
                                "A split word", "Final paragraph", "Boxed words"})
        EXPECT_NE(joined.find(present), std::string::npos) << present << "\n" << joined;

    w.Compilation();
    // A frequency of 1 with all_words set, so even words seen once are listed and can be checked.
    w.compile_page().min_frequency = "1";
    w.compile_page().all_words = true;
    w.Go();
    ASSERT_TRUE(w.Glossary_Pending()) << testing::PrintToString(box_texts());
    const std::string glossary = qxtest::read_file(temp("$gloss$.glo"));
    // Both the joined text and the glossary must be free of field instructions and markup
    // characters, and of the byte sequences named as mojibake, among them a byte-order mark and
    // NUL.
    for (const std::string& text : {joined, glossary}) {
        for (const char* absent : {"HYPERLINK", "MERGEFORMAT", "fldinst", "http", "PAGE ", "\\", "{", "}"})
            EXPECT_EQ(text.find(absent), std::string::npos) << "field code or markup: " << absent << "\n" << text;
        for (const std::string& mojibake : Strings{"\xC3", "\xE2\x80", "\xEF\xBB\xBF", std::string(1, '\0')})
            EXPECT_EQ(text.find(mojibake), std::string::npos) << "mojibake\n" << text;
    }
    // A [Words] line is the first letter, a tab and the word after a blank.
    for (const char* word : {" significant\r\n", " r\xE9sum\xE9\r\n", " patient\r\n", " split\r\n"})
        EXPECT_NE(glossary.find(word), std::string::npos) << word << "\n" << glossary;
    // "sig", "nificant", "sp" and "lit" would be halves of split words.
    for (const char* half : {" sig\r\n", " nificant\r\n", " sp\r\n", " lit\r\n"})
        EXPECT_EQ(glossary.find(half), std::string::npos) << half << "\n" << glossary;
}

// The lines of one section of a compiled glossary, the blank ones left out.
Strings section_lines(const std::string& glossary, const std::string& header)
{
    // A missing header gives no lines. Otherwise reading starts after the header's CRLF and stops
    // at the end of the text or at a line starting with "[", the next section: "[Words]\r\na\t
    // apple\r\n\r\n[End]" gives {"a\t apple"}.
    Strings out;
    std::size_t at = glossary.find(header + "\r\n");
    if (at == std::string::npos)
        return out;
    at += header.size() + 2;
    while (at < glossary.size() && glossary[at] != '[') {
        std::size_t end = glossary.find("\r\n", at);
        if (end == std::string::npos)
            end = glossary.size();
        // An empty line, with CRLF right at its start, adds nothing; a last line without CRLF runs
        // to the end of the text.
        if (end > at)
            out.push_back(glossary.substr(at, end - at));
        // `at` may step past the end after the last line, and the loop condition ends the reading
        // there.
        at = end + 2;
    }
    return out;
}

std::string lower_ascii(std::string text)
{
    // Only ASCII A to Z changes; bytes above 127 stay as they are.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string upper_ascii(std::string text)
{
    // Only ASCII a to z changes; bytes above 127 stay as they are.
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

TEST_F(CompileWizardTest, ACopyrightFileGivesPhrasesInOneCaseNoAddressWordsAndWordCountsTheViewerAgreesWith)
{
    // A package's copyright file: licences in capitals and in ordinary case, "(C)", e-mail and web addresses.
    start();
    const std::string source = installation_.data_root() + "/Text/lcms2_copyright.txt";
    fs::copy_file(qxtest::data_document("lcms2_copyright.txt"), source);
    const std::string target = installation_.data_root() + "/Glossary/Licence.glo";
    plat::scripted_common_dialogs().push_path(source);
    plat::scripted_common_dialogs().push_path(target);
    Full_MultiFile_dialog w(view);
    w.Start(qx::kWizardSingleFile);
    w.Select();
    w.Compilation();
    w.compile_page().min_frequency = "2";
    w.Go();
    ASSERT_TRUE(w.Glossary_Pending()) << testing::PrintToString(box_texts());
    const std::string glossary = qxtest::read_file(temp("$gloss$.glo"));

    // FOR A PARTICULAR PURPOSE and for a particular purpose are one phrase, in lower case; a capital A stands only
    // among words in capitals, where a phrase only ever shouted keeps them.
    const Strings phrases = section_lines(glossary, "[Phrases]");
    bool found = false;
    for (const std::string& line : phrases) {
        // For each " A " in a phrase, the window runs from after the blank before the previous
        // word to the blank after the next word, taking the A with its two neighbours; all of it
        // must be in capitals.
        for (std::size_t at = line.find(" A "); at != std::string::npos; at = line.find(" A ", at + 1)) {
            const std::size_t before = line.rfind(' ', at - 1);
            const std::string words = line.substr(before + 1, line.find(' ', at + 3) - before - 1);
            EXPECT_EQ(words, upper_ascii(words)) << "a stray capital: " << line;
        }
        // The phrase comes after its short form "fapp" and a tab.
        found = found || line == "fapp\tfor a particular purpose";
    }
    EXPECT_TRUE(found) << glossary;

    // No word of one character (A and a, C and c), none out of an address.
    const Strings words = section_lines(glossary, "[Words]");
    ASSERT_FALSE(words.empty());
    for (const std::string& line : words) {
        // A [Words] line puts a tab and a blank before the word.
        const std::string word = line.substr(line.find("\t ") + 2);
        EXPECT_GE(word.size(), 2u) << line;
        // None of these address pieces may stand as a word.
        for (const char* address : {"com", "org", "www", "http", "https", "littlecms", "marti", "tweber", "malex"})
            EXPECT_NE(word, address) << "a piece of an e-mail or web address";
    }

    // "Words:" counts the word lines; "Words loaded:" what the viewer of the saved glossary counts.
    EXPECT_EQ(std::stoul(w.compile_page().words), words.size());
    w.Save_Glossary();
    ASSERT_FALSE(w.Glossary_Pending());
    // The saved glossary is loaded through the pool, its word count is compared with "Words
    // loaded:", and it is then released.
    qx::glossaryT* saved = qx::Acquire_Glossary(target, qx::kGeneralGlossary);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(std::stoi(w.compile_page().words_loaded), saved->words->Count());
    EXPECT_LT(saved->words->Count(), static_cast<int>(words.size())) << "the short words are written, not loaded";
    qx::Release_Glossary(saved);
}

}  // namespace

namespace {

// The words of a text one blank apart, a comma joined to the word before it, as a phrase line writes them.
std::string as_phrase_words(const std::string& text)
{
    // Runs of blanks, tabs and line ends become one blank, leading ones are dropped and none is
    // kept before a comma: "claim,\r\n whether" becomes "claim, whether", and "a ,b" becomes
    // "a,b".
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            blank = !out.empty();
            continue;
        }
        // A blank is written only before the next character, so trailing whitespace leaves
        // nothing.
        if (blank && c != ',')
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Licences that shout some of their sentences beside ordinary prose: an entry is written as the documents hold
// it, or in lower case where the word rules fold a capital away, never in capitals mixed into a folded phrase.
TEST_F(CompileWizardTest, PhrasesInCapitalsKeepTheFormTheDocumentsHold)
{
    start();
    const std::string folder = installation_.data_root() + "/Licences";
    const std::string shouted =
        "THE SOFTWARE IS PROVIDED AS IS. IN NO EVENT SHALL THE AUTHORS BE LIABLE FOR ANY CLAIM, WHETHER IN AN "
        "ACTION OF CONTRACT, TORT OR OTHERWISE.\r\n";
    const std::string mixed =
        "This program is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; without even "
        "the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.\r\n";
    const std::string ordinary =
        "The quick brown fox signs the contract of sale. A particular tool serves each purpose, and the quick "
        "brown fox asks for any claim in writing.\r\n";
    // Each text appears three times over, so its phrases pass the frequency of 2.
    std::string a, b, c;
    for (int i = 0; i < 3; ++i) {
        a += shouted;
        b += mixed;
        c += ordinary;
    }
    file("Licences/mit.txt", a);
    file("Licences/gpl.txt", b);
    file("Licences/notes.txt", c);

    Full_MultiFile_dialog w(view);
    plat::scripted_common_dialogs().push_path(folder, "Licences");
    w.Start(qx::kWizardMultipleFiles);
    // Type 2 is the text-file kind, the one kTextFiles names further down.
    w.table().Choose_Type(2);
    w.Mark_Files();
    w.Extract_Text();
    ASSERT_EQ(w.table().Count_Included(), 3);
    w.Compilation();
    w.compile_page().min_frequency = "2";
    w.Go();
    ASSERT_TRUE(w.Glossary_Pending()) << testing::PrintToString(box_texts());
    const std::string glossary = qxtest::read_file(temp("$gloss$.glo"));

    // The three texts are joined in phrase spacing; line ends count as blanks here, so the result
    // is one long line.
    const std::string held = as_phrase_words(a + b + c);
    // A form counts as held when it appears as written, or when it is wholly lower case and
    // appears in the lower-cased texts.
    auto held_or_lowered = [&held](const std::string& text) {
        return held.find(text) != std::string::npos ||
               (text == lower_ascii(text) && lower_ascii(held).find(text) != std::string::npos);
    };
    Strings phrases;
    for (const std::string& line : section_lines(glossary, "[Phrases]")) {
        const std::string text = line.substr(line.find('\t') + 1);
        phrases.push_back(text);
        EXPECT_TRUE(held_or_lowered(text)) << "a form no document holds: " << line;
    }
    for (const std::string& line : section_lines(glossary, "[Words]")) {
        const std::string word = line.substr(line.find("\t ") + 2);
        EXPECT_TRUE(held_or_lowered(word)) << "a form no document holds: " << line;
    }
    auto has = [&phrases](const std::string& text) {
        return std::find(phrases.begin(), phrases.end(), text) != phrases.end();
    };
    // Phrases the compile must list, each with the reason the failure message prints.
    const struct {
        const char* phrase;
        const char* why;
    } expected[] = {
        {"ACTION OF CONTRACT", "shouted in every document that has it"},
        {"FITNESS FOR A PARTICULAR PURPOSE", "shouted in every document that has it"},
        {"MERCHANTABILITY or FITNESS", "shouted and ordinary words side by side, as written"},
        {"the quick brown fox", "a sentence start folded into ordinary case"},
    };
    for (const auto& e : expected)
        EXPECT_TRUE(has(e.phrase)) << e.phrase << ": " << e.why << "\n" << glossary;
}

}  // namespace

namespace {

// Whether `form` stands in one line of `text`, its words one blank apart, whole words: as written, or with its
// first letter in capitals (a sentence start, folded by design, since a capital short form gives the capital back).
bool held_in_a_line(const std::string& text, const std::string& form)
{
    // Each line of the text becomes one line of `held`, with blanks collapsed, leading blanks
    // dropped and no blank before a comma. A "\n" at both ends lets the checks look one character
    // before and after any match without running off the string.
    std::string held = "\n";
    bool blank = false;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            held += '\n';
            blank = false;
            continue;
        }
        if (c == ' ' || c == '\t') {
            // Only a blank after some content of the line counts, so a line of `held` never starts
            // with a blank.
            blank = held.back() != '\n';
            continue;
        }
        if (blank && c != ',')
            held += ' ';
        blank = false;
        held += c;
    }
    held += '\n';
    auto letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    // The form is sought as written and with its first letter in upper case, so "the patient is"
    // matches a line starting "The patient is". A match counts only when no letter or digit
    // touches it on either side, so "red" is not found inside "bored".
    for (std::string sought : {form, std::string(1, static_cast<char>(std::toupper(form[0]))) + form.substr(1)})
        for (std::size_t at = held.find(sought); at != std::string::npos; at = held.find(sought, at + 1))
            if (!letter(held[at - 1]) && !letter(held[at + sought.size()]))
                return true;
    return false;
}

// Single documents compiled as a person would: names in Title Case among ordinary words, a starter word that is
// part of a name, shouted headings on lines of their own above ordinary sentences. Every phrase and word of the
// glossary is a form a line of the document holds (its first letter aside).
TEST_F(CompileWizardTest, PhrasesKeepTheCapitalsOfNamesAndNeverRunFromAHeadingIntoTheNextLine)
{
    auto times = [](const std::string& text, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += text;
        return out;
    };
    // In widget.txt "Acme Widget" comes 3 times among 9 lower-case "widget"s, and in hague.txt
    // "The Hague" follows other words. In note.txt the capital headings stand on lines of their
    // own. Each text repeats so that its phrases reach the frequency of 3.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> phrases;
    } cases[] = {
        {"widget.txt",
         times("we sold the Acme Widget today. ", 3) + times("the widget broke again. ", 9) + "\r\n",
         {"the Acme Widget today", "the widget broke again"}},
        {"hague.txt", times("we flew to The Hague today. the court in The Hague ruled. ", 6) + "\r\n",
         {"we flew to The Hague today", "the court in The Hague ruled"}},
        {"note.txt",
         times("HISTORY OF PRESENT ILLNESS\r\nThe patient is a 54-year-old man with chest pain.\r\n"
               "PAST MEDICAL HISTORY\r\nHypertension and diabetes mellitus.\r\n", 3),
         {"HISTORY OF PRESENT ILLNESS", "the patient is a 54-year-old man with chest pain"}},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = file(std::string("Text/") + c.name, c.text);
        plat::scripted_common_dialogs().push_path(source);
        Full_MultiFile_dialog w(view);
        w.Start(qx::kWizardSingleFile);
        w.Select();
        w.Compilation();
        // A frequency of 3: every expected phrase appears at least three times in its text.
        w.compile_page().min_frequency = "3";
        w.Go();
        ASSERT_TRUE(w.Glossary_Pending()) << testing::PrintToString(box_texts());
        const std::string glossary = qxtest::read_file(temp("$gloss$.glo"));
        const Strings phrases = section_lines(glossary, "[Phrases]");
        // Each phrase and word must stand within one line of the source, so none runs from a
        // heading into the sentence below it.
        for (const std::string& line : phrases)
            EXPECT_TRUE(held_in_a_line(c.text, line.substr(line.find('\t') + 1)))
                << "a form no document holds: " << line;
        for (const std::string& line : section_lines(glossary, "[Words]"))
            EXPECT_TRUE(held_in_a_line(c.text, line.substr(line.find("\t ") + 2)))
                << "a form no document holds: " << line;
        for (const std::string& phrase : c.phrases)
            EXPECT_TRUE(std::any_of(phrases.begin(), phrases.end(),
                                    [&](const std::string& line) { return line.substr(line.find('\t') + 1) == phrase; }))
                << phrase << "\n" << glossary;
    }
}

}  // namespace

namespace {

constexpr int kTextFiles = 2;     // "Text files  (*.txt)"
constexpr int kWordFiles = 0;     // "MS Word  (*.doc; *.docx)"

// A compiled glossary's sections after its header line, which names the compiled text.
std::string after_header(const std::string& glossary)
{
    // Everything from the first CRLF on, that CRLF included, or "" when there is none; the header
    // names the compiled text, which differs from road to road.
    const std::size_t line = glossary.find("\r\n");
    return line == std::string::npos ? std::string() : glossary.substr(line);
}

// The texts of the entries of a section: a phrase as it follows its short form, a word after its tab and blank.
Strings entry_texts(const std::string& glossary, const std::string& header)
{
    Strings out;
    for (const std::string& line : section_lines(glossary, header)) {
        const std::size_t tab = line.find('\t');
        // A [Words] entry starts two characters past the tab, after the blank; a phrase entry
        // starts right after the tab.
        out.push_back(header == "[Words]" ? line.substr(tab + 2) : line.substr(tab + 1));
    }
    return out;
}

bool has_entry(const Strings& entries, const std::string& text)
{
    return std::find(entries.begin(), entries.end(), text) != entries.end();
}

// A Windows-1252 text as UTF-8, for the messages of a failed check.
std::string shown(const std::string& text) { return plat::cp1252_to_utf8(text); }

// One text compiled on both roads, as Windows-1252, as UTF-8 with and without its byte-order mark, and as a Word
// document whose parts are stored uncompressed: every road reads each the way the folder road reads a text, so
// the glossaries agree, and a document is never compiled from its package's own bytes.
TEST_F(CompileWizardTest, EveryRoadReadsATextOrDocumentTheSameWay)
{
    start();
    const std::string ansi = qxtest::read_file(qxtest::data_document("case_twins_1252.txt"));
    const std::string utf8 = qxtest::read_file(qxtest::data_document("case_twins_utf8.txt"));
    // The reference is the Windows-1252 text compiled on the single-file road at frequency 2, with
    // its header cut off.
    const std::string reference = after_header(compile_single(file("Text/notes.txt", ansi), "2"));
    ASSERT_FALSE(reference.empty()) << testing::PrintToString(box_texts());
    // The reference must hold a word whose first letter lies outside ASCII, so a misread encoding
    // would show.
    ASSERT_TRUE(has_entry(entry_texts(reference, "[Words]"), "\xFC" "ber")) << shown(reference);

    const struct {
        const char* name;
        std::string bytes;
    } texts[] = {
        {"windows-1252.txt", ansi},
        {"utf-8.txt", utf8},
        {"utf-8 with mark.txt", "\xEF\xBB\xBF" + utf8},
    };
    // Each encoding is compiled on both roads and must give the reference sections byte for byte,
    // so UTF-8, with or without its mark, ends up as the same Windows-1252 text.
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        const std::string single = compile_single(file(std::string("Single/") + t.name, t.bytes), "2");
        EXPECT_EQ(after_header(single), reference) << "the single-file road\n" << shown(single);
        // Each case gets a folder of its own, holding only that text, for the folder road.
        file(std::string("Folder ") + t.name + "/notes.txt", t.bytes);
        const std::string folder = compile_folder(std::string("Folder ") + t.name, kTextFiles, "2");
        EXPECT_EQ(after_header(folder), reference) << "the folder road\n" << shown(folder);
    }

    const std::string stored = qxtest::read_file(qxtest::data_document("case_twins_stored.docx"));
    const std::string single = compile_single(file("Single/stored.docx", stored), "2");
    file("Stored/stored.docx", stored);
    const std::string folder = compile_folder("Stored", kWordFiles, "2");
    // The stored Word document must give the fixture's words on both roads and none of the
    // package's own names or markup.
    for (const std::string& glossary : {single, folder}) {
        const Strings words = entry_texts(glossary, "[Words]");
        for (const char* word : {"McDonald", "\xFC" "ber", "\xE4rztlichen", "patient"})
            EXPECT_TRUE(has_entry(words, word)) << word << "\n" << shown(glossary);
        for (const char* markup : {"PK", "xml", "schemas", "xmlns", "preserve", "Content_Types"})
            EXPECT_FALSE(has_entry(words, markup)) << "the package's own bytes: " << markup;
    }
}

// A word or phrase the text writes wholly in capitals is listed only in the form the text also writes in
// ordinary case, whatever capitals that form has inside; the word the text writes with an accented capital at a
// sentence start joins its lower-case form as one with a plain capital does.
TEST_F(CompileWizardTest, AWordOrPhraseInCapitalsIsListedOnlyAsTheTextWritesItInOrdinaryCase)
{
    start();
    const std::string text = qxtest::read_file(qxtest::data_document("case_twins_1252.txt"));
    file("Twins/notes.txt", text);
    // The same text on the single-file road and, copied into Twins, on the folder road.
    const std::string roads[] = {compile_single(file("Text/notes.txt", text), "2"),
                                 compile_folder("Twins", kTextFiles, "2")};
    for (const std::string& glossary : roads) {
        ASSERT_FALSE(glossary.empty()) << testing::PrintToString(box_texts());
        const Strings phrases = entry_texts(glossary, "[Phrases]");
        const Strings words = entry_texts(glossary, "[Words]");
        // Names such as "McDonald", "iPhone" and "pH" keep their inner capitals, in phrases and in
        // words alike.
        for (const char* phrase : {"and Mr McDonald", "the iPhone app", "pH was low", "the mRNA vaccine",
                                   "type A personality", "des \xE4rztlichen Befundes", "\xE5" "bner butikken"})
            EXPECT_TRUE(has_entry(phrases, phrase)) << shown(phrase) << "\n" << shown(glossary);
        for (const char* word : {"McDonald", "iPhone", "pH", "mRNA", "DeVries", "O'Brien", "\xE4rztlichen"})
            EXPECT_TRUE(has_entry(words, word)) << shown(word) << "\n" << shown(glossary);
        // For each entry with no lower-case letter, no other entry may be the same text in another
        // case.
        for (const Strings* entries : {&phrases, &words})
            for (const std::string& shouted : *entries) {
                if (std::any_of(shouted.begin(), shouted.end(),
                                [](char c) { return qx::is_lower_letter(static_cast<unsigned char>(c)); }))
                    continue;
                for (const std::string& other : *entries)
                    EXPECT_FALSE(other != shouted && qx::same_text_no_case(other, shouted))
                        << "listed beside its ordinary twin: " << shown(shouted) << " / " << shown(other);
            }
    }
}

// A word the text writes once with a capital at a sentence start and nine times in lower case is one word, in
// lower case, whichever letter of Windows-1252 is its capital.
TEST_F(CompileWizardTest, AWordBegunWithAnAccentedCapitalAtASentenceStartJoinsItsLowerCaseForm)
{
    // Pairs of one word, capital-led and lower case, as Windows-1252 bytes.
    const struct {
        std::string capital;
        std::string lower;
    } cases[] = {
        {"Unter", "unter"}, {"\xDC" "ber", "\xFC" "ber"}, {"\xC9" "cole", "\xE9" "cole"},
        {"\xC4" "rzte", "\xE4" "rzte"}, {"\xC5" "bner", "\xE5" "bner"}, {"\xD8" "re", "\xF8" "re"},
        {"\x8C" "uvre", "\x9C" "uvre"}, {"\x8A" "koda", "\x9A" "koda"},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(shown(c.lower));
        // One sentence opens with the capital form and nine use the lower form, so only by joining
        // them does the word reach the frequency of 10: 1 + 9 = 10 in lower case, where the
        // capital form alone would have 1.
        std::string text = c.capital + " den Berg gingen wir. ";
        for (int i = 0; i < 9; ++i)
            text += "Wir gingen " + c.lower + " den Berg. ";
        const std::string glossary = compile_single(file("Text/start.txt", text + "\r\n"), "10");
        const Strings words = entry_texts(glossary, "[Words]");
        EXPECT_TRUE(has_entry(words, c.lower)) << shown(glossary);
        EXPECT_FALSE(has_entry(words, c.capital)) << shown(glossary);
        // The phrase "<lower> den Berg" likewise reaches 10 only when the sentence start joins it.
        EXPECT_TRUE(has_entry(entry_texts(glossary, "[Phrases]"), c.lower + " den Berg"))
            << shown(glossary);
    }
}

// Short notes are texts: a folder of them is compiled without a box for each, and a single one is a text.
TEST_F(CompileWizardTest, ShortNotesAreCompiledWithoutABoxEach)
{
    start();
    // Four short notes, one without a line end and one a single letter; three copies of each make
    // 12 files.
    const std::string notes[] = {"xray yankee zulu.\r\n", "\xC3\xBC" "ber alles", "pH McDonald", "x"};
    for (int copy = 0; copy < 3; ++copy)
        for (std::size_t i = 0; i < std::size(notes); ++i)
            file("Notes/n" + std::to_string(copy) + std::to_string(i) + ".txt", notes[i]);
    file("Notes/empty.txt", "");
    plat::scripted_common_dialogs().push_path(installation_.data_root() + "/Notes", "Notes");
    Full_MultiFile_dialog w(view);
    w.Start(qx::kWizardMultipleFiles);
    w.table().Choose_Type(kTextFiles);
    w.Mark_Files();
    const Strings rows = statuses(w);
    // 12 rows, since empty.txt is not listed.
    EXPECT_EQ(rows.size(), 3 * std::size(notes)) << "an empty file is left out";
    for (const std::string& row : rows)
        EXPECT_NE(row.find("| selected "), std::string::npos) << row;
    w.Extract_Text();
    w.Compilation();
    // A frequency of 3 matches the three copies, so each note's words are listed.
    w.compile_page().min_frequency = "3";
    w.Go();
    ASSERT_TRUE(w.Glossary_Pending());
    EXPECT_EQ(box_texts(), Strings{});
    const Strings words = entry_texts(qxtest::read_file(temp("$gloss$.glo")), "[Words]");
    for (const char* word : {"xray", "yankee", "zulu", "\xFC" "ber", "alles", "pH", "McDonald"})
        EXPECT_TRUE(has_entry(words, word)) << shown(word);

    // A five-letter note chosen alone is still taken as ANSI text with Compile next, and no box is
    // shown.
    plat::scripted_common_dialogs().push_path(file("Text/note.txt", "hello"));
    Full_MultiFile_dialog single(view);
    single.Start(qx::kWizardSingleFile);
    single.Select();
    EXPECT_EQ(single.single().format, qx::Document_Format_Name(qx::kFormatAnsiText));
    EXPECT_EQ(single.mask(), qx::kStepSelect | qx::kStepCompile);
    EXPECT_EQ(box_texts(), Strings{});
}

}  // namespace

namespace {

// Each document of a folder is a text of its own: no phrase runs from the end of one into the start of the next,
// however the one ends.
TEST_F(CompileWizardTest, AFolderRunKeepsEachDocumentsPhrasesToItself)
{
    start();
    // Six copies of four notes, each ending differently: with no line end, with a CRLF, with a
    // word after a name, and with a comma.
    for (int copy = 0; copy < 6; ++copy) {
        file("Notes/a" + std::to_string(copy) + ".txt", "the big red");
        file("Notes/b" + std::to_string(copy) + ".txt", "fox runs away\r\n");
        file("Notes/c" + std::to_string(copy) + ".txt", "Mr Smith writes books");
        file("Notes/d" + std::to_string(copy) + ".txt", "one two three,");
    }
    plat::scripted_common_dialogs().push_path(installation_.data_root() + "/Notes", "Notes");
    Full_MultiFile_dialog w(view);
    w.Start(qx::kWizardMultipleFiles);
    w.table().Choose_Type(kTextFiles);
    w.Mark_Files();
    w.Extract_Text();
    w.Compilation();
    w.compile_page().min_frequency = "3";
    w.Go();
    ASSERT_TRUE(w.Glossary_Pending());
    const std::string glossary = qxtest::read_file(temp("$gloss$.glo"));
    const Strings phrases = entry_texts(glossary, "[Phrases]");
    // Phrases within one note reach the frequency through the six copies.
    for (const char* phrase : {"big red", "runs away", "Smith writes books"})
        EXPECT_TRUE(has_entry(phrases, phrase)) << shown(phrase) << "\n" << shown(glossary);
    for (const std::string& phrase : phrases) {
        bool within = true;
        // These word pairs could only appear in a phrase that runs from one file into the next.
        for (const char* across : {"red the", "red fox", "away fox", "away Mr", "books Mr", "books the", "books one",
                                   "three, one", "three one"})
            within = within && phrase.find(across) == std::string::npos;
        EXPECT_TRUE(within) << shown(phrase);
    }
}

// A FIFO (or any file that is not a regular one) chosen as the single source is refused at once: opening it to
// look at its start would wait for a writer that never comes, and the program with it.
TEST_F(CompileWizardTest, AFifoChosenAsTheSourceIsRefusedWithoutWaiting)
{
    start();
    const std::string fifo = installation_.data_root() + "/Text/pipe.txt";
    std::filesystem::create_directories(installation_.data_root() + "/Text");
    // A FIFO with no writer stands where the source file would be.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    plat::scripted_common_dialogs().push_path(fifo);
    Full_MultiFile_dialog single(view);
    single.Start(qx::kWizardSingleFile);
    single.Select();
    // Select returns, and the FIFO is neither taken as ANSI text nor offered for Compile.
    EXPECT_NE(single.single().format, qx::Document_Format_Name(qx::kFormatAnsiText));
    EXPECT_FALSE(single.mask() & qx::kStepCompile);
}

// A marked document replaced by a FIFO or a folder before its text is extracted is left out, not waited on, in
// each format's reader.
TEST_F(CompileWizardTest, AMarkedDocumentReplacedByAFifoIsLeftOutWithoutWaiting)
{
    start();
    // A text and an RTF each replaced by a FIFO, and an RTF replaced by a folder, each in a folder
    // of its own.
    const struct {
        int type;
        const char* extension;
        const char* text;
        bool folder;
    } cases[] = {
        {kTextFiles, "txt", "the big red fox", false},
        {1, "rtf", "{\\rtf1\\ansi the big red fox\\par}", false},
        {1, "rtf", "{\\rtf1\\ansi the big red fox\\par}", true},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + (c.folder ? " folder" : " fifo"));
        // `run` gives each case its own folder, Notes1 to Notes3.
        const std::string folder = "Notes" + std::to_string(++run);
        for (int copy = 0; copy < 3; ++copy)
            file(folder + "/n" + std::to_string(copy) + "." + c.extension, c.text);
        plat::scripted_common_dialogs().push_path(installation_.data_root() + "/" + folder, folder);
        Full_MultiFile_dialog w(view);
        w.Start(qx::kWizardMultipleFiles);
        w.table().Choose_Type(c.type);
        w.Mark_Files();
        // The middle copy is replaced after marking, so it is still listed when the extraction
        // reaches it.
        const std::string replaced = installation_.data_root() + "/" + folder + "/n1." + c.extension;
        ASSERT_EQ(std::remove(replaced.c_str()), 0);
        if (c.folder)
            std::filesystem::create_directory(replaced);
        else
            ASSERT_EQ(::mkfifo(replaced.c_str(), 0600), 0);
        w.Extract_Text();
        w.Compilation();
        w.compile_page().min_frequency = "2";
        w.Go();
        ASSERT_TRUE(w.Glossary_Pending());
        // The two remaining copies still give "big red fox" twice, enough for the frequency of 2.
        EXPECT_TRUE(has_entry(entry_texts(qxtest::read_file(temp("$gloss$.glo")), "[Phrases]"), "big red fox"));
    }
}

}  // namespace
