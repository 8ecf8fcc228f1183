/*
 * These tests drive the report preview form against a view that only records requests, so no
 * browser runs. MakePreview writes an HTML page in the report folder's html subfolder and sends
 * the view there. Every test starts from the wizard fixture with its first report applied. The
 * preview's refresh action calls Make, so each accepted setting change writes the page again and
 * adds one path to the view's shown list. The tests also check how the characters box is parsed,
 * what the width status reports, the record counts and stored defaults, what closing saves, and
 * where printing goes.
 */
#include "report_fixture.h"

#include "platform/files/files.h"
#include "reporter/report/report_preview.h"

#include <filesystem>

using Items = std::vector<std::string>;

namespace {

// A browser that remembers what it was asked to do.
class RecordingView : public qx::PreviewView {
public:
    // Only the path is kept; the column argument is ignored, so tests can check which page was
    // shown and how often.
    void navigate(const std::string& path, const qx::LongColumns&) override { shown.push_back(path); }
    void print(const std::string& target) override { printed.push_back(target); }
    Items shown;
    Items printed;
};

class PreviewTest : public qxtest::WizardTest {
protected:
    // The order matters: Apply filters the journal before the preview reads it. The view is
    // attached before any Make, so every navigation is recorded.
    void SetUp() override
    {
        WizardTest::SetUp();
        make_wizard();
        wizard->Button_Apply_Click();
        preview.Form_Create({"DejaVu Sans", "Tahoma"});
        preview.Set_View(&view);
        preview.Set_Refresh_Action([this] { Make(); });
    }

    // Returns false when the HTML file cannot be written, as the unwritable-folder test shows.
    bool Make() { return preview.MakePreview(journal, wizard->Report_Layout(), "Standard Report"); }

    qx::TBrowser_form preview;
    RecordingView view;
};

TEST_F(PreviewTest, MakePreviewWritesTheFileInTheHtmlFolderAndShowsIt)
{
    const std::string html = qx::installation().Report_Folder + "/html";
    // The folder does not exist beforehand, so the first MakePreview has to create it.
    ASSERT_FALSE(plat::folder_exists(html));
    // -1 means no page has been made yet; after the first page it holds the default limit of 100.
    EXPECT_EQ(preview.last_limit(), -1);
    ASSERT_TRUE(Make());
    EXPECT_EQ(view.shown, (Items{html + "/html_preview.htm"}));
    const std::string page = qxtest::read_file(html + "/html_preview.htm");
    EXPECT_NE(page.find("<span class=\"reporttitle\">\r\nLine Count Report\r\n"), std::string::npos);
    EXPECT_NE(page.find("Cobalt"), std::string::npos);
    EXPECT_EQ(preview.last_limit(), 100);
    EXPECT_EQ(preview.status_report(), "Standard Report");
    // The journal holds four counts and Standard Report excludes none of them.
    EXPECT_EQ(preview.status_count(), "4 Records");
}

TEST_F(PreviewTest, AnUnwritableHtmlFolderGivesTheErrorBoxAndKeepsThePage)
{
    ASSERT_TRUE(Make());
    const std::string html = qx::installation().Report_Folder + "/html";
    std::filesystem::remove_all(html);
    // A plain file at the folder's path makes creating the folder fail.
    install->dir().write("data/Report/html", "a file where the folder belongs");
    EXPECT_FALSE(Make());
    EXPECT_EQ(box_texts(),
              (Items{"An error was encountered while attempting\r\nto create the HTML output for the currrent report."}));
    EXPECT_EQ(view.shown.size(), 1u) << "the browser is not sent anywhere";
}

TEST_F(PreviewTest, CharactersAreAppliedOnlyAsAWholeNumber)
{
    // The first Make accounts for the one page already shown. Text that is not a whole number is
    // refused: the limit stays, the box shows the current limit again and no page is made. For
    // example, "12.5" leaves 40 and two pages.
    ASSERT_TRUE(Make());
    struct Case {
        const char* typed;
        int limit;
        const char* edit_after;
        std::size_t previews;  // files shown so far
    } cases[] = {
        {"abc", 100, "100", 1},
        {"40", 40, nullptr, 2},
        {"", 40, "40", 2},
        {"12.5", 40, "40", 2},
        {"200", 200, nullptr, 3},
    };
    for (const Case& c : cases) {
        preview.Set_Characters_Text(c.typed);
        preview.Apply_buttonClick();
        EXPECT_EQ(preview.settings().max_characters, c.limit) << c.typed;
        if (c.edit_after) {
            EXPECT_EQ(preview.characters_text(), c.edit_after) << c.typed;
        }
        EXPECT_EQ(view.shown.size(), c.previews) << c.typed;
    }
    // The default button restores the limit of 100.
    preview.Default_buttonClick();
    EXPECT_EQ(preview.settings().max_characters, 100);
}

TEST_F(PreviewTest, TheWidthResultSaysWhatTheFittingReached)
{
    // The four columns' cells: Client 6, Doc 5, Date 9, Lines 3, Cost 6, Typist 3: 32 characters in all.
    struct Case {
        const char* typed;
        const char* status;
        const char* edit_after;
    } cases[] = {
        {"40", "Width adjusted to maximum: 32", "32"},
        {"32", "Width adjusted: 32", "32"},
        {"20", "Width adjusted to minimum: 32", "32"},
    };
    // Whatever is typed, the fitting ends at the cells' 32 characters. The status says whether the
    // request was above or below that width, and the box is rewritten to 32.
    for (const Case& c : cases) {
        preview.Set_Characters_Text(c.typed);
        preview.Apply_buttonClick();
        EXPECT_EQ(preview.status_width(), c.status) << c.typed;
        EXPECT_EQ(preview.characters_text(), c.edit_after) << c.typed;
    }
}

TEST_F(PreviewTest, RecordCountsAndSettingDefaults)
{
    // A title size of 0 and an empty MaxCharacters fall back to 14 and 100 in the new form.
    plat::write_profile_string(qx::installation().Reporter_Ini, "BROWSER", "TitleFontSize", "0");
    plat::write_profile_string(qx::installation().Reporter_Ini, "BROWSER", "MaxCharacters", "");
    qx::TBrowser_form fresh;
    fresh.Form_Create({"DejaVu Sans"});
    EXPECT_EQ(fresh.size(qx::PreviewSize::Title), 14);
    EXPECT_EQ(fresh.settings().report_font, "Tahoma");
    // Tahoma comes first even though only DejaVu Sans was offered.
    EXPECT_EQ(fresh.font_choices(), (Items{"Tahoma", "DejaVu Sans"}));
    EXPECT_EQ(fresh.characters_text(), "100");
    EXPECT_EQ(qx::TBrowser_form::Size_Choices(qx::PreviewSize::Title).back(), 30);
    EXPECT_EQ(qx::TBrowser_form::Size_Choices(qx::PreviewSize::Table).back(), 16);

    // Taking back the second and third clients leaves Acme's two counts. The Day period then keeps
    // one count, and the singular "Record" is used for it.
    wizard->clients().Highlight_Selected({1, 2});
    wizard->clients().Back();
    wizard->Button_Apply_Click();
    ASSERT_TRUE(Make());
    preview.FormShow();
    EXPECT_EQ(preview.status_count(), "2 Records");
    wizard->Period_Radio_Click(qx::kPeriodDay);
    wizard->Button_Apply_Click();
    ASSERT_TRUE(Make());
    EXPECT_EQ(preview.status_count(), "1 Record") << "the journal's first day holds one count";
    wizard->clients().Highlight_Selected({0});
    wizard->clients().Back();
    wizard->Button_Apply_Click();
    // Taking back the last client leaves no names, so the next page counts 0 records.
    ASSERT_FALSE(wizard->clients().All_Names());
    // Every client taken back: nothing passes.
    ASSERT_TRUE(Make());
    EXPECT_EQ(preview.status_count(), "0 Records");
}

TEST_F(PreviewTest, ClosingDeletesThePreviewFileAndWritesTheSettings)
{
    preview.FormShow();
    // The rectangle is left, top, right, bottom. For example, {10, 20, 710, 520} is saved as Left
    // 10, Top 20, Width 700, Height 500.
    EXPECT_EQ(preview.geometry(), (plat::Rect{0, 0, 600, 400}));
    ASSERT_TRUE(Make());
    preview.Size_Change(qx::PreviewSize::Title, 18);
    preview.Font_Change("DejaVu Sans");
    preview.Set_Geometry(plat::Rect{10, 20, 710, 520});
    preview.FormClose();
    EXPECT_FALSE(preview.visible());
    EXPECT_FALSE(plat::file_exists(preview.Preview_Path()));
    const Items expected[] = {{"Top", "20"},          {"Left", "10"},          {"Width", "700"},
                              {"Height", "500"},      {"TitleFontSize", "18"}, {"ReportFont", "DejaVu Sans"},
                              {"MaxCharacters", "100"}, {"TableFontSize", "10"}};
    for (const Items& key : expected)
        EXPECT_EQ(reporter_value("BROWSER", key[0]), key[1]) << key[0];
    // One page comes from Make, then one each from the size change and the font change.
    EXPECT_EQ(view.shown.size(), 3u) << "each setting refreshed the preview";
}

TEST_F(PreviewTest, PrintGoesToTheTargetThePrintDialogChose)
{
    // A cancelled print dialog prints nothing. The next call prints to the path the dialog
    // returns.
    plat::scripted_common_dialogs().push_cancel();
    preview.Print_actionExecute();
    EXPECT_TRUE(view.printed.empty());
    plat::scripted_common_dialogs().push_path("/tmp/report.pdf");
    preview.Print_actionExecute();
    EXPECT_EQ(view.printed, (Items{"/tmp/report.pdf"}));
    ASSERT_EQ(plat::scripted_common_dialogs().calls().size(), 2u);
    EXPECT_EQ(plat::scripted_common_dialogs().calls()[1].kind, plat::DialogKind::print);
}

}  // namespace
