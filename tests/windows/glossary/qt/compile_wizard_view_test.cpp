// The compile wizard opened by the Glossary menu's two compile commands over a test installation, and worked
// through its buttons as a person would, with scripted file dialogs and boxes.
#include "core/glossary/active_glossaries.h"
#include "core/dialogs/folder.h"
#include "core/glossary/glossary_pool.h"
#include "core/hints/note_label.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "glossary_tools/compile/compile_state.h"
#include "glossary_tools/wizard/progress_meter.h"
#include "glossary_tools/wizard/qt/compile_wizard_form.h"
#include "glossary_tools/wizard/qt/glossary_meter.h"
#include "platform/dialogs/common_dialogs.h"
#include "core/tables/table_library.h"
#include "platform/dialogs/message_box.h"
#include "platform/libs/dtbl32/table_model.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/common_dialogs_qt.h"
#include "platform/window/gdi.h"
#include "platform/window/window.h"
#include "platform/window/clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/qt/widget_window.h"
#include "support/temp_installation.h"
#include "windows/program/menu_commands.h"
#include "windows/glossary/qt/glossary_windows.h"
#include "windows/program/window_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace {

// Builds compilation source text from `times` copies of one two-sentence line ending in CR LF,
// with `topic` placed inside it. For example, prose("cardiology", 20) gives twenty identical
// lines, so each phrase occurs twenty times, which is more than the minimum frequency of 10 that
// the compile page shows later.
std::string prose(const std::string& topic, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += "The patient was seen in the " + topic + " clinic today. Blood pressure remained stable overnight.\r\n";
    return text;
}

// Saves a picture of the widget when QX_SCREENSHOT_DIR names a folder (the developer looks at them).
void screenshot(QWidget* widget, const char* name)
{
    // Nothing is saved when the variable is unset. The picture goes to the folder as `name` plus
    // ".png", and the result of save() is not checked, so a failed write goes unnoticed.
    if (const char* folder = std::getenv("QX_SCREENSHOT_DIR"))
        widget->grab().save(QString::fromLocal8Bit(folder) + "/" + QString::fromLatin1(name) + ".png");
}

std::string text_of(const QLabel* label) { return plat::from_qstring(label->text()); }

// The wizard's file table: its widget on the page and what the control holds.
struct FileTable {
    // Keeps only the table control's window handle, reached through the form's controller. Every
    // later query goes through that handle, so the struct holds no pointer into the form.
    explicit FileTable(qx::TThe_MultiFile_Form* form) : handle(form->controller()->table().Control().handle) {}
    const plat::dtbl::TableModel& model() const
    {
        // Asks the control for its model with kInspectModel and casts the message result back to a
        // model pointer. The reference is fetched on every call instead of being cached, so it
        // always reflects the control as it is now.
        return *reinterpret_cast<const plat::dtbl::TableModel*>(
            plat::send_message(handle, plat::dtbl::kInspectModel, 0, 0));
    }
    QWidget* widget() const { return plat::widget_of(handle); }
    // Row and column are zero-based, as the model stores them. The column is cast only to match
    // the model's index type.
    QString cell(int row, int col) const { return plat::to_qstring(model().cell_text(row, static_cast<std::size_t>(col))); }
    // Clicks 30 pixels in from the left, at the vertical middle of `row` as laid out on screen:
    // below the header, shifted up by the rows scrolled past. With header 20, row height 16,
    // top_row 0 and row 1, y is 20 + 16 + 8 = 44. A row above top_row gives a point above the
    // header.
    void click(int row) const
    {
        const plat::dtbl::TableModel& m = model();
        QTest::mouseClick(widget(), Qt::LeftButton, {},
                          QPoint(30, m.header_height + (row - m.top_row) * m.row_height + m.row_height / 2));
    }
    plat::Hwnd handle;
};

// The scripted dialogs, noting whether the wizard was on the screen when its folder choice opened, and where it
// stood then. `then` runs once the choice is answered and the wizard's own loop has the thread again.
struct FolderWatch : plat::CommonDialogBackend {
    // Installs itself as the backend while alive and clears it on destruction. Every dialog in its
    // lifetime passes through here, and a second live watch would replace this one, with either
    // destructor clearing the backend for both.
    FolderWatch() { plat::set_common_dialog_backend(this); }
    ~FolderWatch() override { plat::set_common_dialog_backend(nullptr); }
    // Every dialog kind except the folder browser goes straight to the scripted answers, so queued
    // paths are used in the same order as without the watch.
    plat::DialogAnswer open_file(const plat::FileDialogRequest& r) override { return scripted().open_file(r); }
    plat::DialogAnswer save_file(const plat::FileDialogRequest& r) override { return scripted().save_file(r); }
    plat::DialogAnswer choose_font(const plat::FontDialogRequest& r) override { return scripted().choose_font(r); }
    plat::DialogAnswer print_setup(const plat::PrintDialogRequest& r) override { return scripted().print_setup(r); }
    plat::DialogAnswer browse_folder(const plat::FolderDialogRequest& r) override
    {
        const qx::TThe_MultiFile_Form* form = qx::Compile_Wizard_Form();
        // The wizard counts as shown only if the form exists, is visible, has a native window and
        // that window is exposed. A form that is built but not yet mapped therefore counts as not
        // shown.
        wizard_shown = form && form->isVisible() && form->windowHandle() && form->windowHandle()->isExposed();
        if (form)
            wizard = plat::window_rect(form->Handle());
        // std::exchange empties `then` before posting it, so the script is queued at most once,
        // even if a second folder choice opens. The zero-delay timer fires only after this answer
        // is returned and the wizard's own loop runs again.
        if (then)
            QTimer::singleShot(0, std::exchange(then, nullptr));
        // Answers come from the scripted queue. With nothing queued, the browser answers Cancel,
        // which the cancelled-choice test depends on.
        return scripted().browse_folder(r);
    }
    static plat::ScriptedCommonDialogs& scripted() { return plat::scripted_common_dialogs(); }

    bool wizard_shown = false;
    plat::Rect wizard{};
    std::function<void()> then;
};

class CompileWizardView : public ::testing::Test {
protected:
    // Resets every global the wizard reads, so state left by an earlier test cannot leak in. The
    // meter factory is set so that compiling opens the Qt meter that the pump hook watches for.
    void SetUp() override
    {
        qx::reset_installation();
        qx::reset_open_glossary_pool();
        qx::reset_active_glossary_list();
        qx::reset_program_services();
        qx::reset_window_services();
        qx::reset_preferences();
        qx::reset_compile_state();
        qx::reset_meter();
        qx::reset_folder_state();
        plat::scripted_message_boxes().reset();
        plat::scripted_common_dialogs().reset();
        qx::Set_Meter_View_Factory(&qx::Make_Glossary_Meter);
        // The file table and the enrich list are windows of the table control.
        installation_.use_built_libraries(built_program_folder_);
        // The file table and enrich list cannot be built without this library, so the assertion
        // stops the test early.
        ASSERT_TRUE(qx::load_table_library(0));
    }
    void TearDown() override
    {
        qx::release_table_library();
        // Clears the pump hook so a lambda holding a finished test's locals is never called again.
        plat::set_pump_hook(nullptr);
        qx::reset_meter();
        qx::reset_compile_state();
        qx::reset_active_glossary_list();
        qx::reset_open_glossary_pool();
        qx::reset_window_services();
        qx::reset_program_services();
        qx::reset_preferences();
        qx::reset_folder_state();
        qx::reset_installation();
        plat::scripted_message_boxes().reset();
        plat::scripted_common_dialogs().reset();
    }

    // `relative` is taken under the installation's data folder. The written file's full path is
    // returned.
    std::string file(const std::string& relative, const std::string& bytes)
    {
        return installation_.dir().write("data/" + relative, bytes);
    }
    // Must run after the test's files are written and before any wizard command. The ini points
    // the program directory at the data root, then installation, preferences, active glossaries
    // and window services are loaded in turn. Help requests are recorded in help_topics instead of
    // opening help.
    void start()
    {
        installation_.dir().write("config/quillex/Quillex.ini",
                                  "[Directories]\r\nProgram Directory=" + installation_.data_root() + "\r\n");
        ASSERT_TRUE(qx::Check_Installation());
        qx::Load_Preferences();
        qx::Load_Active_Glossaries();
        qx::Fill_Glossary_Window_Services();
        qx::window_services().help_topic = [this](int topic) { help_topics.push_back(topic); };
    }
    // The multiple-file wizard from its menu command on `folder` (shown as `shown` in the choice), `script`
    // running in it once the folder choice is answered.
    static void on_folder(const std::string& folder, const std::string& shown,
                          const std::function<void(qx::TThe_MultiFile_Form*, const FolderWatch&)>& script)
    {
        // The folder answer is queued before the command runs, because the command opens the
        // folder choice itself.
        plat::scripted_common_dialogs().push_path(folder, shown);
        FolderWatch dialogs;
        bool ran = false;
        dialogs.then = [&] {
            ran = true;
            qx::TThe_MultiFile_Form* form = qx::Compile_Wizard_Form();
            ASSERT_NE(form, nullptr);
            script(form, dialogs);
        };
        // The command returns only once the wizard has closed, so `script` must close it. `ran`
        // confirms the folder choice really opened and posted the script.
        qx::Cmd_Compile_Multiple();
        EXPECT_TRUE(ran);
    }
    static void run(const std::function<void()>& open, const std::function<void()>& script)
    {
        bool ran = false;
        // The script is posted before `open` so that it fires inside the loop `open` runs. If
        // `open` returns without processing events, `ran` stays false and the test fails.
        QTimer::singleShot(0, [&] {
            ran = true;
            script();
        });
        open();
        EXPECT_TRUE(ran);
    }

    // The build's program folder, before the installation points QX_PROGRAM_DIR at its own.
    const std::string built_program_folder_ = std::getenv("QX_PROGRAM_DIR");
    qxtest::TempInstallation installation_;
    plat::ManualClock clock;
    // Topic numbers in the order they were requested.
    std::vector<int> help_topics;
};

TEST_F(CompileWizardView, SingleFileCompilationFromTheMenuSavesAnActiveGlossary)
{
    const std::string source = file("Text/notes.txt", prose("cardiology", 20));
    const std::string target = installation_.data_root() + "/Glossary/notes.glo";
    start();
    // The first queued path answers the source-file choice and the second answers the save choice,
    // matching the order the wizard opens them.
    plat::scripted_common_dialogs().push_path(source);
    plat::scripted_common_dialogs().push_path(target);

    run([] { qx::Cmd_Compile_Single(); }, [&] {
        qx::TThe_MultiFile_Form* form = qx::Compile_Wizard_Form();
        ASSERT_NE(form, nullptr);
        QApplication::setActiveWindow(form);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Glossary Single File Compilation"));
        EXPECT_EQ(form->select_button->text(), QStringLiteral("Select File"));
        EXPECT_FALSE(form->mark_button->isVisible());
        EXPECT_FALSE(form->compile_button->isEnabled());
        // A second single-file command while the wizard is open must keep the same form rather
        // than building another.
        qx::Cmd_Compile_Single();  // a second one does nothing
        EXPECT_EQ(qx::Compile_Wizard_Form(), form);

        form->select_button->click();
        EXPECT_EQ(text_of(form->hint_line), "  Source file format is Ansi text. \n   Press Compilation.");
        EXPECT_TRUE(form->single_page->isVisible());
        EXPECT_TRUE(form->compile_button->isEnabled());
        EXPECT_FALSE(form->extract_button->isEnabled());
        screenshot(form, "wizard_single_file");

        form->compile_button->click();
        ASSERT_TRUE(form->compile_page->isVisible());
        EXPECT_EQ(form->compile_page->min_frequency->text(), QStringLiteral(" 10"));
        // This F1 is the only help request, so help_topics ends up with exactly one entry.
        QTest::keyClick(form, Qt::Key_F1);
        bool meter_seen = false;
        // The hook runs on every pump pass during compilation. It checks the close button only the
        // first time the meter is open, because the meter has closed by the time go_button's click
        // returns.
        plat::set_pump_hook([&] {
            if (!meter_seen && qx::Meter_Is_Open()) {
                meter_seen = true;
                EXPECT_FALSE(form->close_button->isEnabled()) << "busy";
                screenshot(form, "wizard_meter");
            }
        });
        form->compile_page->go_button->click();
        plat::set_pump_hook(nullptr);
        EXPECT_TRUE(meter_seen);
        EXPECT_EQ(text_of(form->hint_line),
                  "  Compilation successful. \n   Press Save Glossary to save resulting glossary.");
        EXPECT_FALSE(form->compile_page->words_field->text().trimmed().isEmpty());
        EXPECT_TRUE(form->save_button->isEnabled());
        screenshot(form, "wizard_compiled");

        form->save_button->click();
        EXPECT_FALSE(form->save_button->isEnabled());

        // Both file dialogs stand beside the button column, inside the wizard and above its hint line, and
        // the dialog built there keeps that place.
        const auto& calls = plat::scripted_common_dialogs().calls();
        ASSERT_EQ(calls.size(), 2u);
        const plat::Rect wizard = plat::window_rect(form->Handle());
        const plat::Rect column = form->Button_Column();
        // The window top plus caption and border heights gives the client top. Adding the hint
        // line's client-relative top gives its screen top, and each dialog must end above that.
        const int client_top = wizard.top + plat::caption_height() + plat::border_height();
        for (const plat::DialogCall& call : calls) {
            ASSERT_TRUE(call.file.fitted.has_value()) << call.file.title;
            const plat::Rect r = call.file.fitted->dialog;
            EXPECT_GT(r.left, wizard.left + column.right) << call.file.title;
            EXPECT_LE(r.right, wizard.right) << call.file.title;
            EXPECT_GT(r.top, wizard.top) << call.file.title;
            EXPECT_LT(r.bottom, client_top + form->hint_line->geometry().top()) << call.file.title;
            EXPECT_GT(r.width(), 300) << call.file.title;
        }
        // Builds a real Qt save dialog from the recorded request to check that the fitted
        // rectangle becomes its geometry. It is then rejected, so no file is written.
        std::unique_ptr<QFileDialog> save(plat::make_file_dialog(calls[1].file, true));
        save->show();
        const plat::Rect r = calls[1].file.fitted->dialog;
        EXPECT_EQ(save->geometry(), QRect(r.left, r.top, r.width(), r.height()));
        screenshot(save.get(), "wizard_save_dialog");
        save->reject();
        form->close_button->click();
    });

    EXPECT_EQ(qx::Compile_Wizard_Form(), nullptr);
    EXPECT_EQ(help_topics, std::vector<int>{1370});
    // The saved glossary must match the compile's temporary output byte for byte, and it must now
    // be found among the active glossaries.
    EXPECT_EQ(qxtest::read_file(target), qxtest::read_file(installation_.data_root() + "/Temp/$gloss$.glo"));
    EXPECT_GE(qx::Find_Active_By_Path(target), 0);
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
}

TEST_F(CompileWizardView, MultipleFileCompilationListsTheFolderAndTakesClicksOnRows)
{
    const std::string folder = installation_.data_root() + "/Clinic";
    // Three RTF files, each holding eight repetitions of prose that names the file.
    for (const char* name : {"a.rtf", "b.rtf", "c.rtf"})
        file(std::string("Clinic/") + name,
             "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 " + prose(name, 8) + "\\par}");
    start();
    // The folder choice opens once the wizard is on the screen, beside its buttons, and the wizard works on
    // after it.
    on_folder(folder, "Clinic", [&](qx::TThe_MultiFile_Form* form, const FolderWatch& dialogs) {
        QApplication::setActiveWindow(form);
        EXPECT_TRUE(dialogs.wizard_shown) << "the folder choice opened before the wizard was shown";
        const auto& calls = plat::scripted_common_dialogs().calls();
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_TRUE(calls[0].folder.fitted.has_value());
        const plat::Rect r = calls[0].folder.fitted->dialog;
        // The rectangle recorded when the choice opened must equal the current one, so the choice
        // did not move the wizard.
        EXPECT_EQ(dialogs.wizard, plat::window_rect(form->Handle())) << "the wizard moved after the choice";
        EXPECT_GT(r.left, dialogs.wizard.left + form->Button_Column().right);
        EXPECT_LE(r.right, dialogs.wizard.right);
        EXPECT_GT(r.top, dialogs.wizard.top);
        EXPECT_LT(r.bottom, dialogs.wizard.bottom);
        // Its OK and Cancel stand inside it.
        const plat::Rect inside{0, 0, r.width(), r.height()};
        for (const plat::Rect& button : {calls[0].folder.fitted->ok, calls[0].folder.fitted->cancel}) {
            EXPECT_GT(button.width(), 0);
            EXPECT_GE(button.left, inside.left);
            EXPECT_GE(button.top, inside.top);
            EXPECT_LE(button.right, inside.right);
            EXPECT_LE(button.bottom, inside.bottom);
        }
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Glossary Multiple File Compilation"));
        EXPECT_EQ(form->select_button->text(), QStringLiteral("Select Folder"));
        ASSERT_TRUE(form->table_page->isVisible());
        const FileTable table(form);
        ASSERT_NE(table.widget(), nullptr) << "the table control is on the page";
        EXPECT_TRUE(form->table_page->isAncestorOf(table.widget()));
        EXPECT_EQ(table.model().rows.size(), 14u) << "3 files and 11 empty rows";
        EXPECT_EQ(form->table_page->type_combo->currentText(), QStringLiteral("Rich Text Format (*.rtf)"));
        EXPECT_FALSE(form->table_page->all_button->isEnabled()) << "locked until the first listing";

        // The status cells keep their padding, so they are compared including the leading space or
        // the star that a click on row 1 adds.
        form->mark_button->click();
        EXPECT_EQ(table.cell(0, 0), QStringLiteral("a.rtf"));
        EXPECT_EQ(table.cell(2, 1), QStringLiteral(" selected "));
        table.click(1);
        EXPECT_EQ(table.cell(1, 1), QStringLiteral("*selected "));
        screenshot(form, "wizard_file_table");
        form->table_page->all_button->click();
        EXPECT_EQ(table.cell(1, 1), QStringLiteral(" selected "));
        form->table_page->none_button->click();
        // With every file deselected, Extract shows one box and extracts nothing. After All,
        // extracting marks the rows as included and enables Compile.
        form->extract_button->click();
        EXPECT_EQ(plat::scripted_message_boxes().calls().size(), 1u) << "no file selected";
        form->table_page->all_button->click();
        form->extract_button->click();
        EXPECT_EQ(table.cell(2, 1), QStringLiteral(" included "));
        EXPECT_TRUE(form->compile_button->isEnabled());
        screenshot(form, "wizard_extracted");
        // The page's help button gives the only topic recorded in this test.
        form->table_page->help_button->click();
        form->close_button->click();
    });
    EXPECT_EQ(qx::Compile_Wizard_Form(), nullptr);
    EXPECT_EQ(help_topics, std::vector<int>{2210});
}

TEST_F(CompileWizardView, TheFileListShowsLongDocumentNamesAndTheirFormatWhole)
{
    // The sample document is read from the source tree, and the same bytes are written under each
    // long name.
    const char* source = std::getenv("QX_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string folder = installation_.data_root() + "/Letters";
    const std::string document = qxtest::read_file(std::string(source) + "/tests/data/documents/small_text.doc");
    const std::vector<std::string> names = {"Discharge summary for the cardiology clinic, March 2024.doc",
                                            "Referral letter to the orthopaedic surgeon, final.doc"};
    for (const std::string& name : names)
        file("Letters/" + name, document);
    start();
    on_folder(folder, "Letters", [&](qx::TThe_MultiFile_Form* form, const FolderWatch&) {
        // setCurrentIndex does not emit `activated`, so the signal is emitted by hand to make the
        // wizard switch the file type before listing.
        form->table_page->type_combo->setCurrentIndex(0);
        Q_EMIT form->table_page->type_combo->activated(0);
        form->mark_button->click();
        const FileTable table(form);
        const plat::dtbl::TableModel& m = table.model();
        // Measures with a font matching the model's cell font. The stored height can be negative,
        // so its absolute value is used as the pixel size.
        QFont cells = table.widget()->font();
        cells.setFamily(plat::to_qstring(m.cell_font.face()));
        cells.setPixelSize(std::abs(m.cell_font.height));
        const QFontMetrics metrics(cells);
        const auto columns = m.visible_columns();
        ASSERT_EQ(columns.size(), 3u);
        for (int row = 0; row < 2; ++row) {
            for (int col : {0, 2}) {
                const QString text = table.cell(row, col).trimmed();
                ASSERT_FALSE(text.isEmpty()) << row << " " << col;
                // Each filled name and format cell must fit its column with at least 4 pixels to
                // spare. Column 1 is not checked. The `.second` of each visible column is its
                // width.
                EXPECT_GE(columns[static_cast<std::size_t>(col)].second, metrics.horizontalAdvance(text) + 4)
                    << text.toStdString();
            }
        }
        EXPECT_EQ(table.cell(0, 2).trimmed(), QStringLiteral("Word 97-2003 Document"));
        // The column widths added together must fit inside the table's width minus a vertical
        // scroll bar.
        int right = 0;
        for (const auto& column : columns)
            right += column.second;
        EXPECT_LE(right, table.widget()->width() - plat::vertical_scroll_bar_width()) << "no column past the edge";
        screenshot(form, "wizard_long_names");
        form->close_button->click();
    });
}

TEST_F(CompileWizardView, ACancelledFolderChoiceClosesTheWizard)
{
    start();
    FolderWatch dialogs;
    // No folder path is queued here, so the scripted browser cancels. The wizard must still have
    // been shown before the choice opened, and it must have closed afterwards.
    qx::Cmd_Compile_Multiple();  // the scripted folder browser answers Cancel
    EXPECT_TRUE(dialogs.wizard_shown);
    EXPECT_EQ(qx::Compile_Wizard_Form(), nullptr);
    ASSERT_EQ(plat::scripted_common_dialogs().calls().size(), 1u);
    EXPECT_EQ(plat::scripted_common_dialogs().calls()[0].kind, plat::DialogKind::folder);
}

}  // namespace
