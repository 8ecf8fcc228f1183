// The import buttons of the main window on small sources: the dialogs and questions in their order, the
// glossary written; a cancelled dialog writes nothing.
#include "importer/foreign_formats.h"
#include "importer/kernel/build_short_form.h"
#include "importer/kernel/import_state.h"
#include "main_form_fixture.h"
#include "platform/dialogs/message_box.h"

#include <filesystem>

namespace qxtest {
namespace {

using namespace qx::imp;
namespace fs = std::filesystem;

struct ImportCase {
    const char* name;
    ImportButton button;
    int kind;                  // the source's file kind
    std::string source_name;
    std::string bytes;
    std::vector<int> answers;  // the questions' answers, in order
    std::vector<std::string> captions;  // of the boxes shown, the completion message last
    bool keep;                 // Keep_Abbreviations when the converter ran
    bool blocks_browser = false;  // Smartype without a BLOCKS folder: the folder browser comes after the save
};

const std::vector<ImportCase>& import_cases()
{
    using namespace formats;
    static const std::vector<ImportCase> cases{
        {"PRD+", ImportButton::PRD, 5, "list.pp2", PRD().add("bp", "blood pressure").end().bytes, {plat::ID_YES},
         {"Importing a PRD File", "Importer"}, true},
        {"Text File", ImportButton::TextFile, 7, "words.txt", "aorta\r\nheart rate\r\n", {}, {"Importer"}, false},
        {"Formulas", ImportButton::Formulas, 11, "f.txt", "bp=blood pressure\r\n", {plat::ID_NO},
         {"Importing Formulas", "Importer"}, false},
        {"QuickCorrect", ImportButton::QuickCorrect, 10, "qc.uwl", QuickCorrect().add("bp", "blood pressure").bytes,
         {plat::ID_YES}, {"Importing QuickCorrect Entries", "Importer"}, true},
        {"Flash Forward", ImportButton::FlashForward, 8, "ff.ff1", FlashForward().add("bp", "blood pressure").bytes,
         {plat::ID_YES}, {"Importing a Flash Forward File", "Importer"}, true},
        {"ShortCut", ImportButton::ShortCut, 12, "s.sc", ShortCutSequential().add("bp", "blood pressure").bytes,
         {plat::ID_NO}, {"Importing Shortcut Entries", "Importer"}, false},
        {"Abbreviate", ImportButton::Abbreviate, 13, "a.abr", "Abbreviate Data File\r\n\"bp\" \"blood pressure\"\r\n",
         {plat::ID_YES}, {"Importing Abbreviate Entries", "Importer"}, true},
        {"ShortHand", ImportButton::ShortHand, 14, "h.spf", ShortHand().add("bp", "blood pressure").bytes, {},
         {"Importer"}, true},
        {"QuickScript", ImportButton::QuickScript, 18, "q.at1", FlashForward().add("bp", "blood pressure").bytes,
         {plat::ID_YES}, {"Importing a QuickScript File", "Importer"}, true},
        {"Dictaphone", ImportButton::Dictaphone, 21, "d.esp", Dictaphone().add("bp", "blood pressure").bytes,
         {plat::ID_YES}, {"Importing a Dictaphone File", "Importer"}, true},
        {"DocQscribe", ImportButton::DocQscribe, 22, "d.aco", "0 \"bp\",\"blood pressure\"\r\n", {plat::ID_YES},
         {"Importing a DocQscribe File", "Importer"}, true},
        {"ChartScript", ImportButton::ChartScript, 23, "c.abr", "bp blood pressure\r\n", {plat::ID_YES},
         {"Importing a SoftMed File", "Importer"}, true},
        // A vocabulary not named ".vcb" gets no plain-text question; without a BLOCKS folder the browser asks, and
        // when none is chosen, the conversion says that its blocks were not found.
        {"Smartype text", ImportButton::Smartype, 6, "med.txt", "+ sig<=>Signature\r\n", {plat::ID_YES, plat::ID_NO},
         {"Importing a Smartype File", "Importing the Blocks Folder", "Converting Smartype File: ", "Importer"}, true,
         true},
        {"Smartype .VCB", ImportButton::Smartype, 6, "med.VCB", "+ sig<=>Signature\r\n",
         {plat::ID_YES, plat::ID_NO, plat::ID_YES},
         {"Importing a Smartype File", "Importing the Blocks Folder", "Importing the Blocks Folder",
          "Converting Smartype File: ", "Importer"},
         true, true},
    };
    return cases;
}

class MainFormImportsTest : public MainFormTest {
protected:
    MainFormImportsTest() { scripted_short_forms().reset(); }
    ~MainFormImportsTest() override { scripted_short_forms().reset(); }

    std::vector<std::string> captions() const
    {
        std::vector<std::string> out;
        for (const auto& call : plat::scripted_message_boxes().calls())
            out.push_back(call.caption);
        return out;
    }
    std::string out_folder() const { return inst.dir().file("out"); }
    // The case's button clicked, the source and the target chosen and the questions answered as the case says.
    void import(const ImportCase& c, const std::string& source, const std::string& target)
    {
        plat::scripted_common_dialogs().push_path(source);
        plat::scripted_common_dialogs().push_path(target);
        if (c.blocks_browser)
            plat::scripted_common_dialogs().push_cancel();
        for (int answer : c.answers)
            answer_next_box(answer);
        form->Import_Click(c.button);
    }
};

TEST_F(MainFormImportsTest, EachButtonAsksInOrderAndWritesItsGlossary)
{
    for (const auto& c : import_cases()) {
        forget_boxes_and_dialogs();
        fs::remove_all(out_folder());
        fs::create_directories(out_folder());
        const std::string source = inst.dir().write("in/" + c.source_name, c.bytes);
        const std::string target = out_folder() + "/Result.glo";
        state().Keep_Abbreviations = !c.keep;
        import(c, source, target);

        std::vector<std::string> titles{form->file_kind(c.kind).Open_Title(), form->file_kind(1).Save_As_Title()};
        if (c.blocks_browser)
            titles.push_back("folder: Choose a Folder");
        EXPECT_EQ(dialog_titles(), titles) << c.name;
        const auto& calls = plat::scripted_common_dialogs().calls();
        ASSERT_GE(calls.size(), 2U) << c.name;
        // The target proposed is the source's name with ".glo".
        EXPECT_EQ(calls[1].file.file_name, fs::path(c.source_name).stem().string() + ".glo") << c.name;
        // A converter's caption ends with the source, which the table leaves out.
        std::vector<std::string> shown = captions();
        for (std::string& caption : shown)
            if (caption.ends_with(": " + source))
                caption.resize(caption.size() - source.size());
        EXPECT_EQ(shown, c.captions) << c.name << ": " << (boxes().empty() ? "" : boxes().back());
        EXPECT_TRUE(fs::exists(target)) << c.name;
        EXPECT_EQ(state().Keep_Abbreviations, c.keep) << c.name;
    }
}

TEST_F(MainFormImportsTest, CancelAtEachDialogWritesNothing)
{
    for (const auto& c : import_cases()) {
        fs::remove_all(out_folder());
        fs::create_directories(out_folder());
        const std::string source = inst.dir().write("in/" + c.source_name, c.bytes);
        // Cancel at the open dialog, then at the save dialog.
        for (int cancel_at = 0; cancel_at < 2; ++cancel_at) {
            forget_boxes_and_dialogs();
            if (cancel_at == 1)
                plat::scripted_common_dialogs().push_path(source);
            plat::scripted_common_dialogs().push_cancel();
            form->Import_Click(c.button);
            EXPECT_EQ(plat::scripted_common_dialogs().calls().size(), static_cast<std::size_t>(cancel_at + 1))
                << c.name;
            EXPECT_TRUE(boxes().empty()) << c.name << " " << cancel_at;
            EXPECT_TRUE(fs::is_empty(out_folder())) << c.name;
        }
    }
}

// The source chosen again as the glossary to write is refused: the source keeps its bytes.
TEST_F(MainFormImportsTest, TheSourceIsNeverTheGlossaryWritten)
{
    for (const auto& c : import_cases()) {
        forget_boxes_and_dialogs();
        const std::string source = inst.dir().write("in/" + c.source_name, c.bytes);
        import(c, source, source);
        EXPECT_EQ(read_file(source), c.bytes) << c.name;
        ASSERT_FALSE(boxes().empty()) << c.name;
        EXPECT_EQ(boxes().back(), "Save the file|File " + source + " could not be written: this conversion reads it. "
                                  "Nothing was written.")
            << c.name;
    }
}

TEST_F(MainFormImportsTest, AutoCorrectFromAFileOrFromWord)
{
    const std::string source = inst.dir().write("in/list.acl", formats::Acl8().add("bp", "blood pressure").bytes);
    const std::string target = inst.dir().file("out/Auto.glo");
    fs::create_directories(inst.dir().file("out"));
    answer_next_box(plat::ID_YES);
    plat::scripted_common_dialogs().push_path(source);
    plat::scripted_common_dialogs().push_path(target);
    answer_next_box(plat::ID_NO);
    form->Import_Click(ImportButton::AutoCorrect);
    EXPECT_EQ(captions(), (std::vector<std::string>{"Importing AutoCorrect Entries", "Importing AutoCorrect Entries",
                                                    "Importer"}));
    EXPECT_EQ(dialog_titles(), (std::vector<std::string>{form->file_kind(9).Open_Title(),
                                                         form->file_kind(1).Save_As_Title()}));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_FALSE(state().Ignore_Spelling_Entries);

    // No: the save dialog without a proposal, then the Word folder's lists.
    forget_boxes_and_dialogs();
    answer_next_box(plat::ID_NO);
    plat::scripted_common_dialogs().push_cancel();
    form->Import_Click(ImportButton::AutoCorrect);
    ASSERT_EQ(plat::scripted_common_dialogs().calls().size(), 1U);
    EXPECT_EQ(plat::scripted_common_dialogs().calls()[0].file.file_name, "*.glo");

    // Cancel: nothing at all.
    forget_boxes_and_dialogs();
    answer_next_box(plat::ID_CANCEL);
    form->Import_Click(ImportButton::AutoCorrect);
    EXPECT_TRUE(plat::scripted_common_dialogs().calls().empty());
}

TEST_F(MainFormImportsTest, AddressesByTheirLowerCasedExtension)
{
    fs::create_directories(inst.dir().file("out"));
    const std::string addresses = "Dr. John Smith\r\n1 Main Street\r\n\r\nAnn Lee\r\n2 High Road\r\n";
    // ".TXT" is a text file: the short-form dialog, then the target.
    const std::string text = inst.dir().write("in/People.TXT", addresses);
    plat::scripted_common_dialogs().push_path(text);
    scripted_short_forms().push_answer(ShortFormAnswer{});
    plat::scripted_common_dialogs().push_path(inst.dir().file("out/People.glo"));
    form->Import_Click(ImportButton::Addresses);
    EXPECT_EQ(scripted_short_forms().calls().size(), 1U);
    EXPECT_TRUE(fs::exists(inst.dir().file("out/People.glo")));

    // ".doc" does nothing after the open dialog.
    forget_boxes_and_dialogs();
    scripted_short_forms().reset();
    plat::scripted_common_dialogs().push_path(inst.dir().write("in/People.doc", addresses));
    form->Import_Click(ImportButton::Addresses);
    EXPECT_EQ(plat::scripted_common_dialogs().calls().size(), 1U);
    EXPECT_TRUE(scripted_short_forms().calls().empty());
    EXPECT_TRUE(boxes().empty());

    // A ".txt" file that looks like CSV asks; No reads it as text.
    forget_boxes_and_dialogs();
    plat::scripted_common_dialogs().push_path(inst.dir().write("in/table.txt", "First,Last\r\nAnn,Lee\r\n"));
    answer_next_box(plat::ID_NO);
    form->Import_Click(ImportButton::Addresses);
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(captions()[0], "Importing an Address File");
    EXPECT_EQ(scripted_short_forms().calls().size(), 1U) << "read as text";
}

}  // namespace
}  // namespace qxtest
