// The counting command through the program's window services on a test installation: the name asked of an
// untitled client in the input dialog, the statistics window over the counted document with its four pages,
// the mirror combo, Log, a wrong line length, the gross-lines dialog and the log question on closing; the
// controls' hints, the Shift+right-click boxes, the names lists' Edit buttons and Print.
#include "core/dialogs/dialogs_module.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "glossary_tools/counting/count_config.h"
#include "glossary_tools/counting/count_engine.h"
#include "glossary_tools/wizard/progress_meter.h"
#include "glossary_tools/counting/qt/count_form.h"
#include "core/strings/string_table.h"
#include "engine/client/client_context.h"
#include "glossary_tools/counting/qt/edit_entry_form.h"
#include "platform/clipboard/clipboard.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/dialogs/message_box.h"
#include "platform/locale/local_clock.h"
#include "platform/locale/locale_formats.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/common_dialogs_qt.h"
#include "platform/settings/profile.h"
#include "platform/window/clock.h"
#include "support/command_output.h"
#include "support/temp_dir.h"
#include "support/temp_installation.h"
#include "windows/glossary/qt/glossary_windows.h"
#include "windows/program/window_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <type_traits>
#include <unistd.h>

namespace {

// The default clipboard document: a plain paragraph, then one with bold on and off and a tab. With
// it the first test expects 43 in the first count field, 2 lines at the "base" length of 25 and 1
// line at the "Office" length of 40.
const char* const kDocumentRtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\plain\\f0 Hello, world.\\par"
                                 "\\pard\\plain\\f0\\b Minutes\\b0  of the meeting.\\tab Done.\\par}";

// Creates the parent folders first, so files can go into a fresh log folder. Writing in binary
// mode keeps the "\r\n" endings exactly as given, which the list and ini contents rely on.
void write_file(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// A missing file reads as an empty string, so a test can compare a list file's contents without
// first checking that the file exists.
std::string read_file(const std::string& path)
{
    return std::filesystem::exists(path) ? qxtest::read_file(path) : std::string();
}

// Every test starts from reset global state: installation, services, preferences, count settings,
// scripted message boxes and dialogs, clipboard and locale. The local clock is fixed at 2009-01-31
// 14:05:09, and the log file names ("2009-01-31 ...") and the report time "2:05:09 PM" depend on
// it.
class CountView : public ::testing::Test {
protected:
    void SetUp() override
    {
        qx::reset_installation();
        qx::reset_program_services();
        qx::reset_window_services();
        qx::reset_preferences();
        qx::reset_count_config();
        qx::reset_count_totals();
        qx::reset_meter();
        plat::scripted_message_boxes().reset();
        plat::scripted_common_dialogs().reset();
        plat::set_clipboard_snapshot({});
        plat::reset_locale_formats();
        // A fixed "now", so the date in log names and the counted time are the same in every run.
        plat::set_local_now({2009, 1, 31, 14, 5, 9});
    }
    void TearDown() override
    {
        // Clears the count runners before the services and installation they may use are reset.
        // The full-RTF switch is put back because some tests turn it on. Free_Dialogs_Module pairs
        // with the Create_Dialogs_Module call in the print test.
        qx::Set_Count_Runners(nullptr, nullptr);
        qx::reset_meter();
        qx::reset_window_services();
        qx::reset_program_services();
        qx::reset_preferences();
        qx::reset_installation();
        plat::clear_local_now();
        plat::reset_locale_formats();
        plat::scripted_message_boxes().reset();
        plat::scripted_common_dialogs().reset();
        plat::set_clipboard_snapshot({});
        qx::Set_Count_Full_Rtf(false);
        qx::Free_Dialogs_Module();
        qx::reset_client_context();
        plat::reset_desktop();
    }
    // The installation with two configurations ("base" counts lines of 25, "Office" of 40), a report template,
    // three names lists and `document` on the clipboard.
    void install(const std::string& document = kDocumentRtf)
    {
        // Points Program Directory at the temporary data root, so Check_Installation resolves
        // every path inside the temporary installation and none in the real one.
        installation_.dir().write("config/quillex/Quillex.ini",
                                  "[Directories]\r\nProgram Directory=" + installation_.data_root() + "\r\n");
        // A fatal assertion in a helper returns only from install(); the calling test goes on
        // after a failure here.
        ASSERT_TRUE(qx::Check_Installation());
        qx::Load_Preferences();
        const qx::InstallPaths& paths = qx::installation();
        // "base" is the selected configuration. Its lines of 25 characters count the default
        // document as 2 lines; "Office" with lines of 40 counts it as 1.
        write_file(paths.Stats_Ini, "[Config Section]\r\nConfig name=base\r\n"
                                    "[base]\r\nLineLength=25\r\nTemplateName=Report.rtf\r\n"
                                    "[Office]\r\nLineLength=40\r\nTemplateName=Report.rtf\r\n");
        // The names lists hold one entry per line with CRLF endings, in sorted order. Later tests
        // expect additions to be inserted in that order, so "Baker" goes between "Adams" and
        // "Cole".
        write_file(log("$Template.txt"), "Report.rtf\r\n");
        write_file(log("$config.txt"), "base\r\nOffice\r\n");
        write_file(log("$Client.txt"), "Adams\r\nCole\r\n");
        write_file(log("$Company.txt"), "Harbour Ltd\r\n");
        write_file(log("$Typist.txt"), "Ann\r\n");
        // The report template fills in the document name and the line count. The default document
        // named "Minutes" gives the plain text "Minutes: 2 lines".
        write_file(log("Report.rtf"), "{\\rtf1\\ansi\\pard \\b #doc\\b0 : #lines lines\\par}\r\n");
        // The document to count is placed on the clipboard under the rich-text format, which is
        // where the count reads it from.
        plat::set_clipboard_snapshot({{plat::register_clipboard_format(plat::kRichTextFormatName), document}});
    }
    // Builds a path to a file in the installation's log folder, where the lists, templates,
    // journal and saved logs live.
    static std::string log(const std::string& name) { return qx::installation().Log_Folder + "/" + name; }
    // Counts the clipboard's document in the window and runs `script` in it; the window is cancelled after.
    void count(const std::function<void(qx::TCount_Form*)>& script)
    {
        // The callback passed here does nothing.
        qx::Install_Count_Windows([](int) {});
        bool ran = false;
        // A zero timer fires only inside an event loop. So `ran` can be true after Show_Count_Form
        // returns only if that call ran a loop while the statistics window was open;
        // EXPECT_TRUE(ran) catches a window that never appeared.
        QTimer::singleShot(0, [&] {
            qx::TCount_Form* form = qx::Count_Form_Window();
            if (!form) {
                ADD_FAILURE() << "no statistics window";
                return;
            }
            ran = true;
            QApplication::setActiveWindow(form);
            script(form);
            // Cancels only if the window is still open, so a script may close it itself. Otherwise
            // Show_Count_Form would stay blocked.
            if (qx::Count_Form_Window())
                form->cancel_button->click();
        });
        qx::Show_Count_Form(-1, true);
        EXPECT_TRUE(ran);
    }
    // Saves a picture of the widget only when QX_SCREENSHOT_DIR is set; otherwise it has no effect
    // on the test.
    void shot(QWidget* w, const char* name)
    {
        if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
            w->grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
    }
    // Types into the input dialog that is open and presses OK.
    static qx::TDetail_Form* detail_form()
    {
        // Returns the active modal widget as an input dialog. The result is nullptr when no modal
        // is open or the modal is of another kind; it types nothing and presses no button.
        return qobject_cast<qx::TDetail_Form*>(QApplication::activeModalWidget());
    }

    // A temporary installation that the fixture owns for the length of one test; install() writes
    // its files into it.
    qxtest::TempInstallation installation_;
    plat::ManualClock clock;
};

TEST_F(CountView, TheCommandAsksANameCountsTheDocumentAndTheWindowLogsSwitchesAndAsksOnClosing)
{
    // The help callback records each topic asked, so the F1 press below can be checked after the
    // window closes.
    install();
    const qx::InstallPaths& paths = qx::installation();
    qx::Fill_Glossary_Window_Services();
    std::vector<int> help_topics;
    qx::window_services().help_topic = [&](int topic) { help_topics.push_back(topic); };

    bool counted = false;
    // document_statistics() below blocks in the name dialog. This timer runs inside it and,
    // through the nested timers, drives the dialog, the statistics window and the gross-lines
    // dialog in turn.
    QTimer::singleShot(0, [&] {
        // The client has no title: the document name is asked, and a name starting with "." is refused.
        qx::TDetail_Form* name = detail_form();
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->windowTitle(), QStringLiteral("Document Name"));
        // The name field starts with "$Rep ". The same text stays as the document name when the
        // name is never changed, as in the time test's log file name.
        EXPECT_EQ(name->entry->text(), QStringLiteral("$Rep "));
        shot(name, "count_name_dialog");
        name->entry->setText(QStringLiteral(".hidden"));
        name->ok_button->click();
        // The refusal shows exactly one message box captioned "Document Name". The dialog stays
        // open with the "." at offset 0 selected, so typing replaces it.
        ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
        EXPECT_EQ(plat::scripted_message_boxes().calls()[0].caption, "Document Name");
        EXPECT_TRUE(name->isVisible());
        EXPECT_EQ(name->entry->selectionStart(), 0);
        EXPECT_EQ(name->entry->selectedText(), QStringLiteral("."));
        name->entry->setText(QStringLiteral("Minutes"));

        // Queued before OK is pressed, so it fires once the statistics window's event loop is
        // running.
        QTimer::singleShot(0, [&] {
            qx::TCount_Form* form = qx::Count_Form_Window();
            ASSERT_NE(form, nullptr);
            counted = true;
            QApplication::setActiveWindow(form);
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Statistics"));
            EXPECT_EQ(form->report_editor->toPlainText(), QStringLiteral("Minutes: 2 lines"));
            // With the default document, the first count field shows 43 and the line count is 2 at
            // 25 characters a line.
            EXPECT_EQ(form->details[0]->text(), QStringLiteral("43"));
            EXPECT_EQ(form->line_count->text(), QStringLiteral("2"));
            EXPECT_EQ(form->document_name->text(), QStringLiteral("Minutes"));
            const char* names[] = {"count_report_page", "count_detail_page", "count_options_page",
                                   "count_report_options_page"};
            // Each of the four page indexes can be selected in turn; a screenshot is saved per
            // page when enabled.
            for (int p = 0; p < 4; ++p) {
                form->pages->setCurrentIndex(p);
                EXPECT_EQ(form->pages->currentIndex(), p);
                shot(form, names[p]);
            }

            // The mirror at the bottom switches the configuration and the report follows.
            form->mirror_combo->setCurrentIndex(1);
            EXPECT_EQ(form->config_combo->currentText(), QStringLiteral("Office"));
            EXPECT_EQ(form->line_count->text(), QStringLiteral("1"));
            EXPECT_EQ(form->report_editor->toPlainText(), QStringLiteral("Minutes: 1 lines"));

            // A line length of 101 keeps the count options page.
            form->pages->setCurrentIndex(qx::kCountOptionsPage);
            // 101 is refused. The page change is cancelled, so the count options page stays
            // current, and the field is reset to 65 rather than keeping 101. After that, moving to
            // the detail page works.
            form->line_length->setText(QStringLiteral("101"));
            form->pages->setCurrentIndex(qx::kReportPage);
            EXPECT_EQ(form->pages->currentIndex(), qx::kCountOptionsPage);
            EXPECT_EQ(form->line_length->text(), QStringLiteral("65"));
            form->pages->setCurrentIndex(qx::kDetailPage);
            EXPECT_EQ(form->pages->currentIndex(), qx::kDetailPage);

            // The gross-lines dialog refuses "12a" with the "a" selected.
            QTimer::singleShot(0, [&] {
                qx::TDetail_Form* gross = detail_form();
                ASSERT_NE(gross, nullptr);
                EXPECT_EQ(gross->windowTitle(), QStringLiteral("Gross Lines"));
                gross->entry->setText(QStringLiteral("12a"));
                const std::size_t before = plat::scripted_message_boxes().calls().size();
                gross->ok_button->click();
                EXPECT_EQ(plat::scripted_message_boxes().calls().size(), before + 1);
                EXPECT_EQ(gross->entry->selectionStart(), 2);
                EXPECT_EQ(gross->entry->selectedText(), QStringLiteral("a"));
                gross->cancel_button->click();
            });
            form->gross_button->click();
            EXPECT_EQ(form->line_count->text(), QStringLiteral("1"));

            QTest::keyClick(form, Qt::Key_F1);
            // Closing without a log asks; Cancel keeps the window.
            plat::scripted_message_boxes().push_answer(plat::ID_CANCEL);
            form->close_button->click();
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(plat::scripted_message_boxes().calls().back().caption, "Closing Line Count");
            form->log_button->click();
            form->log_button->click();
            const std::size_t before = plat::scripted_message_boxes().calls().size();
            // Once a log has been written, closing asks nothing, so the number of message boxes is
            // unchanged.
            form->close_button->click();
            EXPECT_EQ(plat::scripted_message_boxes().calls().size(), before) << "after a log nothing is asked";
        });
        name->ok_button->click();
    });
    // Runs the whole command and returns only after the name dialog and the statistics window have
    // closed.
    qx::window_services().document_statistics();
    ASSERT_TRUE(counted);
    EXPECT_EQ(qx::Count_Form_Window(), nullptr);
    EXPECT_EQ(help_topics, std::vector<int>{2160});
    const std::string logs = paths.Log_Folder + "/logs/";
    EXPECT_TRUE(std::filesystem::exists(logs + "2009-01-31 Minutes.rtf"));
    EXPECT_TRUE(std::filesystem::exists(logs + "2009-01-31 Minutes-1.rtf"));
    // The count reads the clipboard but does not replace its one format.
    EXPECT_EQ(plat::clipboard_snapshot().size(), 1u) << "the counted copy is only read";
}

// The child of `form` of type T whose caption is `text` (a label's text, a button's, a group's title).
template <class T>
QWidget* captioned(QWidget* form, const char* text)
{
    // Searches linearly and returns the first child of type T whose caption matches exactly,
    // leading spaces included. It returns nullptr when none matches. Group boxes are compared by
    // title, other widgets by text().
    for (T* child : form->findChildren<T*>()) {
        QString caption;
        if constexpr (std::is_same_v<T, QGroupBox>)
            caption = child->title();
        else
            caption = child->text();
        if (caption == QString::fromLatin1(text))
            return child;
    }
    return nullptr;
}

TEST_F(CountView, EveryControlOfThePagesCarriesItsHint)
{
    // Builds the window directly, without running a count, so only the controls and their tooltips
    // are tested.
    qx::CountForm rules(false);
    qx::TCount_Form form(nullptr, rules, {});
    // A count's label and editor share its hint.
    const struct {
        const char* label;
        unsigned id;
    } details[] = {{"Characters:", 2500},   {"Alphanumeric:", 2501}, {"Symbols:", 2502},     {"Spaces:", 2503},
                   {"Hard returns:", 2504}, {"Page breaks:", 2505},  {"Words:", 2506},       {"Tabs:", 2507},
                   {"Bullets:", 2508},      {"Bold, etc:", 2509},    {"Indents,etc:", 2510}, {"Font changes:", 2511},
                   {"Footer characters:", 2512}, {"Footer words:", 2513}};
    struct Control {
        std::string name;
        std::function<QWidget*()> find;
        unsigned id;
    };
    std::vector<Control> controls;
    for (std::size_t i = 0; i < std::size(details); ++i) {
        // Each lambda copies its index and refers to the `details` array and `form`. It is called
        // later in the same test, while both are still alive. Each label and its editor are
        // checked against the same hint id.
        controls.push_back({details[i].label, [&, i] { return captioned<QLabel>(&form, details[i].label); }, details[i].id});
        controls.push_back({std::string(details[i].label) + " editor", [&, i] { return form.details[i]; }, details[i].id});
    }
    const struct {
        const char* caption;
        unsigned id;
    } boxes[] = {{" Alphanumeric", 2501}, {"Symbols", 2502},    {"Spaces", 2503},
                 {"Hard returns", 2504},  {"Page breaks", 2505}, {"Tabs", 2507},
                 {"Bullets", 2508},       {"Bold, Italic, Underline", 2509},
                 {"Indents, Left, Center, Right", 2510},         {"Font Change", 2511},
                 {"Footers, Headers", 2512}};
    for (const auto& box : boxes)
        controls.push_back({box.caption, [&] { return captioned<QCheckBox>(&form, box.caption); }, box.id});
    const Control others[] = {
        {"Line Count:", [&] { return form.line_count; }, 2514},
        {"Enter Gross Line Count", [&] { return form.gross_button; }, 2515},
        {"Document Name:", [&] { return form.document_name; }, 2516},
        {"Enter Document Name", [&] { return form.name_button; }, 2517},
        {"How to count:", [&] { return captioned<QGroupBox>(&form, "How to count:"); }, 2519},
        {"Line Length:", [&] { return form.line_length; }, 2520},
        {"characters.", [&] { return captioned<QLabel>(&form, "characters."); }, 2520},
        {"Footers and Headers:", [&] { return captioned<QGroupBox>(&form, "Footers and Headers:"); }, 2522},
        {"Reports include:", [&] { return captioned<QGroupBox>(&form, "Reports include:"); }, 2523},
        {"Unit costs:", [&] { return captioned<QGroupBox>(&form, "Unit costs:"); }, 2524},
        {"Client:", [&] { return captioned<QLabel>(&form, "Client:"); }, 2525},
        {"Client combo", [&] { return form.name_lists[0]; }, 2525},
        {"Company:", [&] { return captioned<QLabel>(&form, "Company:"); }, 2526},
        {"Company combo", [&] { return form.name_lists[1]; }, 2526},
        {"Typist:", [&] { return captioned<QLabel>(&form, "Typist:"); }, 2527},
        {"Typist combo", [&] { return form.name_lists[2]; }, 2527},
        {"Template:", [&] { return captioned<QLabel>(&form, "Template:"); }, 2528},
        {"Template combo", [&] { return form.name_lists[3]; }, 2528},
        {"Configuration name:", [&] { return form.config_combo; }, 2529},
        {"the mirror", [&] { return form.mirror_combo; }, 2529},
        {"&Log", [&] { return form.log_button; }, 2530},
        {"&Print", [&] { return form.print_button; }, 2531},
        {"client's Edit", [&] { return form.edit_buttons[0]; }, 2532},
        {"company's Edit", [&] { return form.edit_buttons[1]; }, 2533},
        {"typist's Edit", [&] { return form.edit_buttons[2]; }, 2534},
        {"template's Edit", [&] { return form.edit_buttons[3]; }, 2535},
        {"configuration's Edit", [&] { return form.edit_buttons[4]; }, 2536},
        {"Save", [&] { return form.save_button; }, 2537},
    };
    controls.insert(controls.end(), std::begin(others), std::end(others));
    // For each control, the tooltip must equal the string-table text for its id, and that text
    // must not be empty. The first control that cannot be found ends the test through ASSERT_NE.
    for (const Control& control : controls) {
        QWidget* widget = control.find();
        ASSERT_NE(widget, nullptr) << control.name;
        const std::string hint = qx::res_string(control.id);
        EXPECT_FALSE(hint.empty()) << control.name << ": no text " << control.id;
        EXPECT_EQ(widget->toolTip(), plat::to_qstring(hint)) << control.name;
    }
}

TEST_F(CountView, ShiftAndTheRightButtonOnPrintAndLogShowTheTextAndTheRtfCodeCut)
{
    // A paragraph longer than the boxes show.
    std::string paragraph;
    // Adds 10 characters at a time until the size reaches 1200. So the paragraph is exactly 1200
    // characters, more than the 995 the boxes show.
    while (paragraph.size() < 1200)
        paragraph += "abcdefghi ";
    const std::string document = std::string("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\plain\\f0 ") +
                                 paragraph + "\\par}";
    // Print shows the plain text in both modes. Log shows RTF: the rich edit's own RTF when the
    // client's RTF is off, and the client's document when it is on. Each box's text is cut to its
    // first 995 characters.
    const struct {
        bool full_rtf;
        bool on_print;
        const char* caption;
        std::string text;  // empty: the rich edit's own RTF, checked by its start
    } cases[] = {
        {false, true, "Text", paragraph.substr(0, 995)},
        {true, true, "Text", paragraph.substr(0, 995)},
        {false, false, "Simple RTF Code", ""},
        {true, false, "Full RTF Code", document.substr(0, 995)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption + std::string(c.full_rtf ? " with the client's RTF" : ""));
        // A fresh installation per case puts this long document on the clipboard and removes any
        // log from the case before.
        install(document);
        qx::Set_Count_Full_Rtf(c.full_rtf);
        plat::scripted_message_boxes().reset();
        count([&](qx::TCount_Form* form) {
            QPushButton* button = c.on_print ? form->print_button : form->log_button;
            // A right click without Shift must not open any box.
            QTest::mouseClick(button, Qt::RightButton);  // without Shift: nothing
            EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
            QTest::mouseClick(button, Qt::RightButton, Qt::ShiftModifier);
            ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
            const plat::MessageBoxCall& box = plat::scripted_message_boxes().calls()[0];
            EXPECT_EQ(box.caption, c.caption);
            if (!c.text.empty()) {
                EXPECT_EQ(box.text, c.text);
            } else {
                // For the rich edit's own RTF only its length and its "{\rtf1" start are checked.
                // It must also differ from the client's RTF, which shows the other source was
                // used.
                EXPECT_EQ(box.text.size(), 995u);
                EXPECT_EQ(box.text.rfind("{\\rtf1", 0), 0u) << box.text;
                EXPECT_NE(box.text, document.substr(0, 995)) << "the rich edit's RTF, not the client's";
            }
            EXPECT_TRUE(form->isVisible());
            EXPECT_TRUE(plat::scripted_common_dialogs().calls().empty()) << "no print dialog";
        });
        // Showing the boxes writes no log: the logs folder is never created.
        EXPECT_FALSE(std::filesystem::exists(log("logs"))) << "no log saved";
    }
}

TEST_F(CountView, EachNamesListEditButtonEditsItsListAndTheChoiceLandsInTheConfiguration)
{
    // Adding inserts the typed name in sorted order and selects it; a template name gets ".rtf"
    // appended. Deleting "Adams" from "Adams, Cole" leaves "Cole" selected. The chosen entry is
    // also written under the "base" section.
    const struct {
        int list;
        bool add;
        const char* label;
        const char* typed;
        const char* file;
        const char* key;
        const char* chosen;         // the combo's entry afterwards and the configuration's key
        const char* listed;         // the list file afterwards
    } cases[] = {
        {0, true, "Current Client:", "Baker", "$Client.txt", "ClientName", "Baker", "Adams\r\nBaker\r\nCole\r\n"},
        {1, true, "Current Company:", "Acme", "$Company.txt", "CompanyName", "Acme", "Acme\r\nHarbour Ltd\r\n"},
        {2, true, "Current Typist:", "Zoe", "$Typist.txt", "TypistName", "Zoe", "Ann\r\nZoe\r\n"},
        {3, true, "Current Template:", "Letter", "$Template.txt", "TemplateName", "Letter.rtf",
         "Letter.rtf\r\nReport.rtf\r\n"},
        {0, false, "Current Client:", "Adams", "$Client.txt", "ClientName", "Cole", "Cole\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.typed);
        install();
        // Written so the template chosen in the fourth case exists in the log folder.
        write_file(log("Letter.rtf"), "{\\rtf1\\ansi\\pard #doc\\par}\r\n");
        count([&](qx::TCount_Form* form) {
            form->pages->setCurrentIndex(qx::kReportOptionsPage);
            bool edited = false;
            // Queued before the Edit button is pressed, so it runs while the names-list editor is
            // open. It types the name, presses New or Delete, and rejects the editor if it is
            // still open so the click can return.
            QTimer::singleShot(0, [&] {
                qx::TEditEntryForm* editor = qx::Edit_Entry_Form();
                if (!editor) {
                    ADD_FAILURE() << "no names-list editor";
                    return;
                }
                edited = true;
                EXPECT_EQ(editor->entry_label()->text(), QString::fromLatin1(c.label));
                editor->editor()->setText(QString::fromLatin1(c.typed));
                (c.add ? editor->new_button() : editor->delete_button())->click();
                if (qx::Edit_Entry_Form())
                    editor->reject();
            });
            form->edit_buttons[c.list]->click();
            ASSERT_TRUE(edited);
            EXPECT_EQ(form->name_lists[c.list]->currentText(), QString::fromLatin1(c.chosen));
        });
        EXPECT_EQ(read_file(log(c.file)), c.listed);
        // The choice lands in the "base" configuration, the one selected at install.
        EXPECT_EQ(plat::get_profile_string(qx::installation().Stats_Ini, "base", c.key, ""), c.chosen);
    }
}

TEST_F(CountView, PrintAsksThePrintDialogAndPrintsTheReportTitledReportSummary)
{
    install();
    // Stores "Minutes" as the last count name, so the report reads "Minutes: 2 lines" without the
    // name dialog.
    plat::write_profile_string(qx::installation().Main_Ini, "Last Use", "Count Name", "Minutes");
    qxtest::TempDir out;
    const std::string pdf = out.file("report.pdf");
    // The application's shared printer is sent to a PDF in a temporary folder, so printing makes a
    // file that can be checked.
    QPrinter& printer = plat::application_printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    qx::Create_Dialogs_Module(0);
    count([&](qx::TCount_Form* form) {
        // With the print dialog cancelled, one dialog is asked for and no PDF is written; the
        // second press with OK prints.
        plat::scripted_common_dialogs().push_cancel();
        form->print_button->click();
        EXPECT_EQ(plat::scripted_common_dialogs().calls().size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(pdf)) << "cancelled: nothing printed";
        plat::scripted_common_dialogs().push_ok();
        form->print_button->click();
        EXPECT_TRUE(form->isVisible());
    });
    // The shared printer's output file name is cleared before the PDF is read.
    printer.setOutputFileName(QString());
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // Runs poppler's pdftotext and pdfinfo. The report text must appear in the page content, and
    // "Report Summary:" must appear in the document info pdfinfo prints.
    const std::string text = qxtest::command_output("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    EXPECT_NE(text.find("Minutes: 2 lines"), std::string::npos) << text;
    EXPECT_NE(qxtest::command_output("pdfinfo '" + pdf + "' 2>/dev/null").find("Report Summary:"), std::string::npos);
}

TEST_F(CountView, TheMethodAndCostButtonsEnableTheirEditorsAndSaveWritesWhatIsShown)
{
    install();
    // "Office" prices nothing.
    write_file(qx::installation().Stats_Ini,
               "[Config Section]\r\nConfig name=base\r\n[base]\r\nLineLength=25\r\nTemplateName=Report.rtf\r\n"
               "[Office]\r\nLineLength=40\r\nTemplateName=Report.rtf\r\nPerLine=N\r\nPerWord=N\r\nPerChar=N\r\n");
    auto value = [](const char* section, const char* key) {
        return plat::get_profile_string(qx::installation().Stats_Ini, section, key, "");
    };
    count([&](qx::TCount_Form* form) {
        form->pages->setCurrentIndex(qx::kCountOptionsPage);
        // Method button 1 disables the line-length field and method button 0 enables it again. The
        // symbols box is toggled while the method is 0, then method 1 is chosen again.
        form->method_buttons[1]->click();
        EXPECT_FALSE(form->line_length->isEnabled()) << "simplified: lines of 55";
        form->method_buttons[0]->click();
        EXPECT_TRUE(form->line_length->isEnabled());
        form->count_boxes[qx::kCountSymbols]->click();
        form->method_buttons[1]->click();
        // Leaving the page saves its options: Symbols becomes "N" after its box was toggled, and
        // CountLines is "Y" for the method chosen last.
        form->pages->setCurrentIndex(qx::kReportOptionsPage);  // leaving the page saves its options
        EXPECT_EQ(value("base", "Symbols"), "N");
        EXPECT_EQ(value("base", "AAMT"), "N");
        EXPECT_EQ(value("base", "CountLines"), "Y");

        // Cost button 1 enables only price field 1. Saving writes PerWord "Y" with WordCost "2.50"
        // and PerLine "N". Report box 9 is toggled, and Cost is saved as "N".
        form->cost_buttons[1]->click();
        EXPECT_TRUE(form->prices[1]->isEnabled());
        EXPECT_FALSE(form->prices[0]->isEnabled());
        EXPECT_FALSE(form->prices[2]->isEnabled());
        form->prices[1]->setText(QStringLiteral("2.50"));
        form->report_boxes[9]->click();  // "Cost"
        form->save_button->click();
        EXPECT_EQ(value("base", "PerLine"), "N");
        EXPECT_EQ(value("base", "PerWord"), "Y");
        EXPECT_EQ(value("base", "WordCost"), "2.50");
        EXPECT_EQ(value("base", "Cost"), "N");

        // A configuration without a pricing method shows none of the three chosen, and saving keeps it so.
        form->mirror_combo->setCurrentIndex(1);
        ASSERT_EQ(form->config_combo->currentText(), QStringLiteral("Office"));
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(form->cost_buttons[i]->isChecked()) << i;
            EXPECT_FALSE(form->prices[i]->isEnabled()) << i;
        }
        form->save_button->click();
        EXPECT_EQ(value("Office", "PerLine"), "N");
        EXPECT_EQ(value("Office", "PerWord"), "N");
        // Back on "base", its own choice shows again.
        form->mirror_combo->setCurrentIndex(0);
        EXPECT_TRUE(form->cost_buttons[1]->isChecked());
        EXPECT_TRUE(form->prices[1]->isEnabled());
    });
}

TEST_F(CountView, EnterOnAPageRunsNoButton)
{
    install();
    count([&](qx::TCount_Form* form) {
        form->pages->setCurrentIndex(qx::kDetailPage);
        form->line_count->setFocus();
        // Queued before Enter is pressed. Any modal other than the statistics window means Enter
        // started a button's action; it is reported and closed so the test can go on.
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog != qx::Count_Form_Window()) {
                ADD_FAILURE() << "Enter opened " << dialog->windowTitle().toStdString();
                dialog->close();
            }
        });
        QTest::keyClick(form->line_count, Qt::Key_Return);
        EXPECT_TRUE(form->isVisible());
        // No push button of the window may be the default, so Enter on a page starts nothing.
        for (QPushButton* button : form->findChildren<QPushButton*>())
            EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
    });
}

TEST_F(CountView, TheConfigurationEditButtonAddsACopyOfTheScreenAndDeletingFallsBackToBase)
{
    install();
    // Drives the configuration list's editor (Edit button 4) the same way as the names-list test:
    // type, press New or Delete, then reject if the editor is still open.
    auto edit = [](qx::TCount_Form* form, const char* name, bool add) {
        bool edited = false;
        QTimer::singleShot(0, [&] {
            qx::TEditEntryForm* editor = qx::Edit_Entry_Form();
            if (!editor) {
                ADD_FAILURE() << "no names-list editor";
                return;
            }
            edited = true;
            EXPECT_EQ(editor->entry_label()->text(), QStringLiteral("Current Configuration:"));
            editor->editor()->setText(QString::fromLatin1(name));
            (add ? editor->new_button() : editor->delete_button())->click();
            if (qx::Edit_Entry_Form())
                editor->reject();
        });
        form->edit_buttons[4]->click();
        EXPECT_TRUE(edited);
    };
    auto value = [](const char* section, const char* key) {
        return plat::get_profile_string(qx::installation().Stats_Ini, section, key, "");
    };
    count([&](qx::TCount_Form* form) {
        form->pages->setCurrentIndex(qx::kCountOptionsPage);
        // The line length of 30 is saved when the page is left. The new configuration copies what
        // the screen shows, so "Home" gets LineLength 30.
        form->line_length->setText(QStringLiteral("30"));
        form->pages->setCurrentIndex(qx::kReportOptionsPage);
        // Adding "Home" selects it in both combos, makes it the saved current configuration, and
        // inserts it between "base" and "Office" in $config.txt. The mirror then lists 3 names.
        edit(form, "Home", true);
        EXPECT_EQ(form->config_combo->currentText(), QStringLiteral("Home"));
        EXPECT_EQ(form->mirror_combo->currentText(), QStringLiteral("Home"));
        EXPECT_EQ(form->mirror_combo->count(), 3);
        EXPECT_EQ(value("Config Section", "Config name"), "Home");
        EXPECT_EQ(value("Home", "LineLength"), "30");
        EXPECT_EQ(read_file(log("$config.txt")), "base\r\nHome\r\nOffice\r\n");

        // Deleting the current configuration falls back to "base", removes the "Home" section's
        // LineLength, and removes "Home" from the list file.
        edit(form, "Home", false);
        EXPECT_EQ(form->config_combo->currentText(), QStringLiteral("base"));
        EXPECT_EQ(form->mirror_combo->currentText(), QStringLiteral("base"));
        EXPECT_EQ(value("Config Section", "Config name"), "base");
        EXPECT_EQ(value("Home", "LineLength"), "");
        EXPECT_EQ(read_file(log("$config.txt")), "base\r\nOffice\r\n");
    });
}

TEST_F(CountView, TheWindowAndTheCommandsDialogsOpenInTheScreensCentreAndTheWindowsDialogsOverIt)
{
    // The main window off in a corner of the screen.
    QWidget owner;
    // Places the owner near the screen's top-left corner, so "centred on the owner" and "centred
    // on the screen" give different points.
    owner.setGeometry(20, 40, 200, 120);
    owner.show();
    const QPoint screen = owner.screen()->availableGeometry().center();
    // Two points count as the same when they are within 2 pixels in summed x and y distance.
    auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 2; };

    qx::CountForm rules(false);
    qx::TCount_Form form(&owner, rules, {});
    form.show();
    // The statistics window is centred on the screen's available area, not on its owner.
    EXPECT_TRUE(near(form.frameGeometry().center(), screen)) << form.frameGeometry().center().x();
    for (bool name : {false, true}) {
        // Both input dialogs built with setup argument false, owned by the main window, also open
        // at the screen's centre.
        qx::TDetail_Form asked(&owner, name ? qx::Document_Name_Setup(false) : qx::Gross_Lines_Setup(false), "");
        asked.show();
        EXPECT_TRUE(near(asked.frameGeometry().center(), screen)) << name;
    }
    // Moves the statistics window off centre. Dialogs built with setup argument true and owned by
    // it must then be centred on the window, not on the screen.
    form.move(0, 0);
    for (bool name : {false, true}) {
        qx::TDetail_Form asked(&form, name ? qx::Document_Name_Setup(true) : qx::Gross_Lines_Setup(true), "");
        asked.show();
        EXPECT_TRUE(near(asked.frameGeometry().center(), form.frameGeometry().center())) << name;
    }
}

TEST_F(CountView, InFullScreenTheEditorsDocumentNamesTheCountAndAnUntitledTextIsAskedFor)
{
    // The editor: titled "Quillex - readonly.txt", its document readonly.txt. In the lower layout the
    // client's title names the count (an untitled one asks); in full screen the editor's document does.
    install();
    qx::Fill_Glossary_Window_Services();
    struct Case {
        int layout;
        const char* document;  // the editor's
        const char* expected;  // the name in the window; "?" when the name dialog is asked (and cancelled)
    } cases[] = {
        {qx::kFullScreenLayout, "readonly.txt", "readonly.txt"},
        // The file's name is the system's bytes; the count's name is Windows-1252 text, as the journal keeps it.
        {qx::kFullScreenLayout, "Befund f\xC3\xBCr M\xC3\xBCller.rtf", "Befund f\xFCr M\xFCller.rtf"},
        {qx::kFullScreenLayout, "", "?"},
        {qx::kLowerLayout, "readonly.txt", "?"},
    };
    for (const Case& c : cases) {
        // Each case sets the layout and what the editor reports, then reinstalls so the clipboard
        // and files are fresh.
        qx::program_services().layout = [&c] { return c.layout; };
        qx::window_services().editor_exists = [] { return true; };
        qx::window_services().editor_document_name = [&c] { return std::string(c.document); };
        install();
        plat::scripted_message_boxes().reset();
        std::string shown;
        bool asked = false;
        QTimer::singleShot(0, [&] {
            // If the name dialog opens, the case records "?" and cancels. A cancelled name opens
            // no statistics window and, as checked below, shows no message box.
            if (qx::TDetail_Form* name = detail_form()) {
                asked = true;
                EXPECT_EQ(name->entry->text(), QStringLiteral("$Rep "));
                name->cancel_button->click();
                return;
            }
            qx::TCount_Form* form = qx::Count_Form_Window();
            ASSERT_NE(form, nullptr);
            shown = plat::from_qstring(form->document_name->text());
            shot(form, "count_named_after_editor");
            form->cancel_button->click();
        });
        qx::window_services().document_statistics();
        // The shown name must match the expected one, with "?" standing for the dialog having been
        // asked.
        EXPECT_EQ(asked ? std::string("?") : shown, c.expected) << c.layout << " " << c.document;
        // A cancelled name says nothing afterwards.
        EXPECT_TRUE(plat::scripted_message_boxes().calls().empty()) << c.layout << " " << c.document;
    }
}

TEST_F(CountView, PageBreaksShowTheBreaksOfTheDocumentNotItsPages)
{
    // One page, then a client's own RTF with two \page words.
    for (const bool full : {false, true}) {
        // Without the client's RTF the default document gives 0 page breaks. With it, the two
        // \page words give 2 in field 5, the "Page breaks:" field.
        install(full ? "{\\rtf1\\ansi One.\\page Two.\\page Three.\\par}" : kDocumentRtf);
        qx::Set_Count_Full_Rtf(full);
        count([&](qx::TCount_Form* form) {
            form->pages->setCurrentIndex(qx::kDetailPage);
            EXPECT_EQ(form->details[5]->text(), full ? QStringLiteral("2") : QStringLiteral("0"));
            if (!full)
                shot(form, "count_page_breaks");
        });
    }
}

TEST_F(CountView, TheCountsTimeIsOneValueOnTheScreenAndInTheLogAfterPageChanges)
{
    install();
    // A template with the date and time field, so the counted time appears in the report text.
    write_file(log("Report.rtf"), "{\\rtf1\\ansi\\pard #doc counted #datetime\\par}\r\n");
    // Counted at 14:05:09; the window is looked at, logged and looked at again minutes later.
    count([&](qx::TCount_Form* form) {
        const QString counted = form->report_editor->toPlainText();
        EXPECT_TRUE(counted.endsWith(QStringLiteral("2:05:09 PM"))) << counted.toStdString();
        // Later clock times must not change the report: page changes and the log keep the time
        // taken at the count.
        plat::set_local_now({2009, 1, 31, 14, 7, 30});
        form->pages->setCurrentIndex(qx::kDetailPage);
        form->pages->setCurrentIndex(qx::kReportPage);
        EXPECT_EQ(form->report_editor->toPlainText(), counted);
        form->log_button->click();
        plat::set_local_now({2009, 1, 31, 14, 9, 45});
        form->pages->setCurrentIndex(qx::kCountOptionsPage);
        form->pages->setCurrentIndex(qx::kReportPage);
        EXPECT_EQ(form->report_editor->toPlainText(), counted) << "after the log too";
    });
    const std::string journal = read_file(log("Journal.txt"));
    // The journal line holds the count's date and time as tab-separated fields. The log file is
    // named with the date and the default name "$Rep ", since no name was typed.
    EXPECT_NE(journal.find("\t1/31/2009\t2:05:09 PM\t"), std::string::npos) << journal;
    const std::string logged = read_file(log("logs/2009-01-31 $Rep .rtf"));
    EXPECT_NE(logged.find("2:05:09 PM"), std::string::npos) << logged;
}

TEST_F(CountView, DocumentStatisticsInAClientTitledMinutesEditorNamesTheDocumentMinutesWithoutAsking)
{
    install();
    // Maps the client program and window class to the product label "Editor", so the title
    // "Minutes - Editor" yields the document name "Minutes".
    write_file(qx::installation().TechPref_Ini, "[editor.exe::EditorMain]\r\nProductLabel=Editor\r\n");
    // The shared map name includes the process id, so test runs in parallel do not share one map.
    ASSERT_TRUE(qx::Open_Client_Context_Map("QxTest.CountView." + std::to_string(getpid())));
    plat::ProgramSpec spec;
    spec.exe_path = "C:\\Apps\\editor.exe";
    spec.top_class = "EditorMain";
    spec.focus_class = "EditorText";
    spec.title = "Minutes - Editor";
    const plat::ProgramWindow client = plat::create_program_window(spec);
    // Makes the created window the current client's top and focus windows, so the command reads
    // its title.
    qx::Set_Top_Context(client.top, client.process, client.thread);
    qx::Set_Focus_Context(client.focus, client.process, client.thread);
    qx::Fill_Glossary_Window_Services();

    bool counted = false;
    QTimer::singleShot(0, [&] {
        qx::TCount_Form* form = qx::Count_Form_Window();
        ASSERT_NE(form, nullptr) << "the title names the document: no name is asked";
        counted = true;
        EXPECT_EQ(form->document_name->text(), QStringLiteral("Minutes"));
        EXPECT_EQ(form->report_editor->toPlainText(), QStringLiteral("Minutes: 2 lines"));
        // While the window is open, the name is stored as the last count name. After the window
        // closes the key is gone, so the "gone" default is returned.
        EXPECT_EQ(plat::get_profile_string(qx::installation().Main_Ini, "Last Use", "Count Name", ""), "Minutes");
        form->cancel_button->click();
    });
    qx::window_services().document_statistics();
    EXPECT_TRUE(counted);
    EXPECT_EQ(plat::get_profile_string(qx::installation().Main_Ini, "Last Use", "Count Name", "gone"), "gone");
}

}  // namespace
