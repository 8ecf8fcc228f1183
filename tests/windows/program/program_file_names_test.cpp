// File names beyond ASCII in the running program: with its data root and the home folder holding such characters,
// a name goes as the system's bytes (UTF-8) from the file dialog to the file system and into what the program
// keeps (the file history, the settings, the glossary list), and a Windows-1252 text shows it converted.
#include "windows/program/program_run_fixture.h"

#include "core/glossary/active_glossaries.h"
#include "core/dialogs/file_dialogs.h"
#include "core/history_lists.h"
#include "engine/advisories/advisory_tables.h"
#include "glossary_tools/edits/qt/reorder_list_form.h"
#include "glossary_tools/merge/qt/merge_form.h"
#include "glossary_tools/qt/glossary_merge_window.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/files/files.h"
#include "platform/qt/common_dialogs_qt.h"
#include "platform/settings/profile.h"
#include "platform/text/codepage.h"
#include "platform/window/qt/widget_window.h"
#include "windows/editor/editor.h"
#include "windows/editor/qt/editor_widget.h"
#include "windows/layouts/layouts.h"
#include "windows/program/menu_commands.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cstdlib>

// Failures show a QString as its text.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

class AccentedNamesTest : public ProgramRunTest {
protected:
    AccentedNamesTest() : ProgramRunTest(" \xC3\xBC") {}

    // The person at the next file dialog: it starts in `folder` and lists `listed` there (under the kind
    // `kind`, when given); `name` is typed and the dialog accepted (no name: cancelled).
    static void answer_file_dialog(const std::string& folder, const std::string& listed, const QString& kind,
                                   const std::string& name, const std::string& screenshot = {})
    {
        QTimer::singleShot(0, [=] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no file dialog";
                return;
            }
            EXPECT_EQ(dialog->directory().absolutePath().toStdString(), folder);
            if (!kind.isEmpty())
                for (const QString& filter : dialog->nameFilters())
                    if (filter.startsWith(kind))
                        dialog->selectNameFilter(filter);
            auto* model = dialog->findChild<QFileSystemModel*>();
            if (model && !listed.empty()) {
                QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
                if (model->rowCount(model->index(QString::fromStdString(folder))) == 0)
                    loaded.wait();
                QCoreApplication::processEvents();
                EXPECT_TRUE(model->index(QString::fromStdString(folder + "/" + listed)).isValid())
                    << listed << " is not listed";
            }
            if (const char* shots = std::getenv("QX_SCREENSHOT_DIR"); shots && !screenshot.empty())
                dialog->grab().save(QString::fromLocal8Bit(shots) + "/" + QString::fromStdString(screenshot));
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); edit && !name.empty()) {
                edit->setText(QString::fromStdString(name));
                static_cast<QDialog*>(dialog)->accept();  // as the Open or Save button does
                if (dialog->isVisible())
                    ADD_FAILURE() << "the dialog does not take the name";
            }
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    // The File menu's newest history item, as the menu drops down.
    static QAction* newest_file_item(qx::TQXMainForm& form)
    {
        auto* file_menu = plat::widget_of(form.Handle())->findChild<QMenu*>("FileItem");
        if (!file_menu)
            return nullptr;
        Q_EMIT file_menu->aboutToShow();
        for (QAction* action : file_menu->actions())
            if (action->objectName() == "FileHistory1Item")
                return action;
        return nullptr;
    }

    struct BoxRoad {
        const char* road;
        std::function<void()> take;
        std::string named;
    };
    // Takes each road: one of the boxes it raises names the file as `named` in the text `text_of` reads of it.
    void expect_boxes_naming(const std::vector<BoxRoad>& roads,
                             const std::function<std::string(const plat::MessageBoxCall&)>& text_of)
    {
        for (const BoxRoad& c : roads) {
            SCOPED_TRACE(c.road);
            plat::scripted_message_boxes().reset();
            c.take();
            plat::run_until_idle();
            ASSERT_FALSE(boxes().empty());
            bool named = false;
            for (const plat::MessageBoxCall& box : boxes())
                named = text_of(box).find(c.named) != std::string::npos || named;
            EXPECT_TRUE(named) << boxes().front().shown_text();
        }
    }

    qxtest::TempDir home_{" \xC3\xA9"};
    qxtest::ScopedEnv home_env_{"HOME", home_.str()};
};

TEST_F(AccentedNamesTest, NamesGoAsTheSystemsBytesFromTheDialogToTheFileSystemAndBack)
{
    const std::string root = installation_.data_root();
    ASSERT_NE(root.find("\xC3\xBC"), std::string::npos);
    const std::string texts = root + "/Text";
    const std::string opened_name = "name with spaces \xC3\xBC \xC3\xA9.txt";
    const std::string opened = installation_.dir().write("data/Text/" + opened_name, "Gr\xC3\xBC\xC3\x9F" "e\n");
    const std::string glossary_name = "My Glossary \xC3\xBC.glo";
    const std::string glossary = installation_.dir().write(
        "data/Glossary/" + glossary_name, "[Glossary Mine]\r\n[Words]\r\nmg\tmy glossary\r\n[end]\r\n");
    const std::string documents = home_.file("Documents");
    std::filesystem::create_directories(documents);
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        plat::install_qt_common_dialogs();
        const std::string ini = qx::installation().Main_Ini;

        // File > Open: the file is listed in the data root's text folder and opened.
        answer_file_dialog(texts, opened_name, QStringLiteral("Text Only"), opened_name, "program_open_in_accented_root.png");
        qx::Cmd_File_Open();
        ASSERT_NE(qx::Editor_Rich_Edit(), nullptr);
        EXPECT_EQ(qx::Editor_Rich_Edit()->file_name, opened);
        EXPECT_EQ(qx::Editor_Text_Edit()->toPlainText().toStdString(), "Gr\xC3\xBC\xC3\x9F" "e\n");
        EXPECT_EQ(plat::widget_of(form.Handle())->windowTitle().toStdString(), "Quillex - " + opened_name);
        EXPECT_EQ(qx::Read_File_History().front(), opened);
        EXPECT_EQ(plat::get_profile_string(ini, "Last Use", "Text Name", "###"), opened);
        EXPECT_EQ(plat::get_profile_string(ini, "Directories", "Text Directory", "###"), texts);

        // File > New, a word, Save As "saved notes ä": the name on the disk is UTF-8, and the next Open lists it.
        qx::Cmd_File_New();
        QTest::keyClicks(qx::Editor_Text_Edit(), "x");
        plat::run_until_idle();
        const std::string saved = texts + "/saved notes \xC3\xA4.rtf";
        answer_file_dialog(texts, "", {}, "saved notes \xC3\xA4");
        qx::Cmd_File_Save_As();
        EXPECT_TRUE(plat::file_exists(saved));
        EXPECT_EQ(qx::Read_File_History().front(), saved);
        answer_file_dialog(texts, "saved notes \xC3\xA4.rtf", {}, "saved notes \xC3\xA4.rtf");
        qx::Cmd_File_Open();
        EXPECT_EQ(qx::Editor_Rich_Edit()->file_name, saved);

        // The file history names it in the File menu and opens it again.
        qx::Cmd_File_New();
        QAction* newest = newest_file_item(form);
        ASSERT_NE(newest, nullptr);
        EXPECT_NE(newest->text().toStdString().find("saved notes \xC3\xA4.rtf"), std::string::npos)
            << newest->text().toStdString();
        EXPECT_EQ(newest->toolTip().toStdString(), saved);
        newest->trigger();
        plat::run_until_idle();
        EXPECT_EQ(qx::Editor_Rich_Edit()->file_name, saved);

        // Glossary > Open: the glossary opens, is kept in the list by its name, and its name shows in the combo.
        answer_file_dialog(root + "/Glossary", glossary_name, {}, glossary_name);
        qx::Cmd_Open_Glossary();
        const auto& entries = qx::active_glossary_list().entries;
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const qx::ActiveGlossary& g) { return g.path == glossary; });
        ASSERT_NE(found, entries.end()) << "the glossary is not open";
        EXPECT_NE(found->glossary, nullptr);
        bool kept = false;
        for (int n = 0; n < qx::kMaxActiveGlossaries; ++n)
            kept = kept || qx::Read_Active_Glossary_Key(n) == glossary;
        EXPECT_TRUE(kept) << "the settings do not keep the glossary's name";
        bool shown = false;
        for (const QComboBox* combo : plat::widget_of(form.Handle())->findChildren<QComboBox*>())
            for (int i = 0; i < combo->count(); ++i)
                shown = shown || combo->itemText(i).toStdString() == "My Glossary \xC3\xBC";
        EXPECT_TRUE(shown) << "the combo does not show the glossary's name";

        // A file to launch: the dialog starts in the home folder's documents.
        std::string launched;
        answer_file_dialog(documents, "", {}, "");
        EXPECT_FALSE(qx::Select_Launch_File(form.Handle(), "", launched));

        EXPECT_TRUE(boxes().empty()) << boxes().front().text;
        plat::set_common_dialog_backend(nullptr);
        qx::preferences().save_expansion = false;
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

// A name beyond ASCII takes more bytes than characters: the file history keeps a path of up to 254 characters
// whole, so the File menu still lists it, named as it is written.
TEST_F(AccentedNamesTest, TheFileHistoryKeepsALongNameWhole)
{
    std::string name;
    for (int i = 0; i < 110; ++i)
        name += "\xC3\xA9";
    const std::string path = installation_.dir().write("data/Text/" + name + ".txt", "long\n");
    ASSERT_GT(path.size(), 254u);
    ASSERT_LT(QString::fromStdString(path).size(), 254);
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        qx::Cmd_File_Open_Named(path);
        plat::run_until_idle();
        EXPECT_EQ(qx::Read_File_History().front(), path);
        qx::Cmd_File_New();
        QAction* newest = newest_file_item(form);
        ASSERT_NE(newest, nullptr);
        EXPECT_TRUE(newest->isVisible());
        EXPECT_EQ(newest->toolTip().toStdString(), path);
        EXPECT_TRUE(boxes().empty()) << boxes().front().text;
        qx::preferences().save_expansion = false;
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

// Where a box, a status bar or a list names a file, it shows the name as it is written: a Windows-1252 text gets
// it converted, a Qt list the system's text, and neither shows its UTF-8 bytes as characters of their own.
TEST_F(AccentedNamesTest, BoxesStatusBarsAndListsNameAFileAsItIsWritten)
{
    const std::string root = installation_.data_root();
    const std::string shown_root = plat::path_for_display(root);
    ASSERT_NE(shown_root, root);
    const std::string mine = installation_.dir().write("data/Glossary/Mine \xC3\xA4.glo",
                                                       "[Glossary Mine]\r\n[Words]\r\nmi\tmine\r\n[end]\r\n");
    const std::string damaged = installation_.dir().write(  // a line longer than a glossary line may be
        "data/Glossary/Damaged \xC3\xA4.glo", "[Glossary Damaged]\r\n[Words]\r\nd\t" + std::string(20000, 'x'));
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        qx::Cmd_Open_Glossary_File(mine);
        plat::run_until_idle();
        ASSERT_EQ(qx::Current_Glossary_Path(), mine);

        expect_boxes_naming(
            {
                {"Glossary > Condense", [] { qx::Cmd_Condense_Glossary(); }, plat::path_for_display(mine)},
                {"opening a damaged glossary", [&] { qx::Cmd_Open_Glossary_File(damaged); },
                 plat::path_for_display(damaged)},
            },
            [](const plat::MessageBoxCall& box) {
                EXPECT_EQ((box.text + box.caption).find("\xC3"), std::string::npos) << box.text;
                return box.text;
            });

        // Glossary > Merge: the glossaries of the folder by their names, the folder in the status bar.
        plat::write_profile_string(qx::installation().Main_Ini, "Directories", "Glossary Directory",
                                   root + "/Glossary");
        bool ran = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            qx::TMergeForm* form = qx::Merge_Glossaries_Form();
            ASSERT_NE(form, nullptr);
            QStringList names;
            for (int i = 0; i < form->input_list()->count(); ++i)
                names << form->input_list()->item(i)->text();
            EXPECT_TRUE(names.contains(QString::fromUtf8("Mine \xC3\xA4"))) << names.join('|').toStdString();
            EXPECT_TRUE(form->status_text(0).contains(QString::fromUtf8(root.c_str())))
                << form->status_text(0).toStdString();
            if (const char* shots = std::getenv("QX_SCREENSHOT_DIR"))
                form->grab().save(QString::fromLocal8Bit(shots) + "/program_merge_accented_names.png");
            form->close_button()->click();
        });
        qx::Cmd_Merge_Glossaries();
        EXPECT_TRUE(ran);

        plat::scripted_message_boxes().reset();
        qx::preferences().save_expansion = false;
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

// What the glossary pane's table shows in a row's name column.
QString pane_name(int row)
{
    QWidget* table = plat::widget_of(qx::advisory_tables().glossaries->handle);
    QString shown;
    if (!table || !QMetaObject::invokeMethod(table, "shown_text", Q_RETURN_ARG(QString, shown), Q_ARG(int, row),
                                             Q_ARG(int, 1)))
        ADD_FAILURE() << "the pane's table does not say what it shows";
    return shown;
}

// The text of the newest history item of a menu of the main window, as the menu drops down.
QString newest_item(qx::TQXMainForm& form, const char* menu_name, const char* item_name)
{
    auto* menu = plat::widget_of(form.Handle())->findChild<QMenu*>(menu_name);
    if (!menu)
        return {};
    Q_EMIT menu->aboutToShow();
    for (QAction* action : menu->actions())
        if (action->objectName() == item_name)
            return action->text();
    return {};
}

void save_shot(QWidget* widget, const std::string& name)
{
    if (const char* shots = std::getenv("QX_SCREENSHOT_DIR"))
        widget->grab().save(QString::fromLocal8Bit(shots) + "/" + QString::fromStdString(name));
}

// A File history item shows its file's name on one line in the item's own column: a TAB would start the shortcut
// column, and an "&" would mark the item's key.
TEST_F(AccentedNamesTest, AFileHistoryItemShowsAControlCharacterAsASpace)
{
    const struct {
        const char* name;
        const char* item;
    } cases[] = {
        {"tab\there.txt", "tab here.txt"},
        {"a & b\tc.txt", "a && b c.txt"},
        {"bell\x07.txt", "bell .txt"},
    };
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        for (const auto& c : cases) {
            const std::string path = installation_.dir().write(c.name, "one\n");
            qx::Cmd_File_Open_Named(path);
            plat::run_until_idle();
            qx::Cmd_File_New();
            EXPECT_EQ(newest_item(form, "FileItem", "FileHistory1Item"), QString::fromUtf8(c.item)) << c.name;
        }
        EXPECT_TRUE(boxes().empty()) << boxes().front().text;
        qx::preferences().save_expansion = false;
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

// A glossary created under a name beyond ASCII (and beyond Windows-1252), and one opened from disk, show their
// names as written in the glossary pane, the reorder list and the Glossary history, before and after a restart;
// a text file so named shows in the title bar and the File history. The new glossary's title is Windows-1252
// text of the glossary, '?' standing for what the code page lacks.
TEST_F(AccentedNamesTest, GlossariesAndFilesNamedBeyondAsciiShowTheirNamesInThePaneTheListsAndTheHistories)
{
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC";
    const std::string root = installation_.data_root();
    const std::string created = root + "/Glossary/Derm \xC3\xA9 " + japanese + ".glo";
    const std::string opened = installation_.dir().write("data/Glossary/Cardio \xC3\xBC.glo",
                                                        "[Glossary Cardio]\r\n[Words]\r\nc\tcardiac\r\n[end]\r\n");
    const std::string text = installation_.dir().write("data/Text/neu \xC3\xBC " + japanese + ".rtf",
                                                       "{\\rtf1\\ansi Befund\\par}");
    const QString derm = QString::fromUtf8("Derm \xC3\xA9 " + japanese);
    const QString cardio = QString::fromUtf8("Cardio \xC3\xBC");
    auto pane_names = [] {
        QStringList names;
        for (int row = 0; row < qx::Active_Glossary_Count(); ++row)
            names << pane_name(row);
        return names;
    };

    int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        plat::install_qt_common_dialogs();

        answer_file_dialog(root + "/Glossary", "", {}, "Derm \xC3\xA9 " + japanese + ".glo");
        qx::Cmd_New_Glossary();
        ASSERT_TRUE(plat::file_exists(created));
        EXPECT_EQ(qxtest::read_file(created).substr(0, 20), "[Glossary Derm \xE9 ??]");
        qx::Cmd_Open_Glossary_File(opened);
        plat::run_until_idle();
        EXPECT_EQ(pane_names(), (QStringList{"General", derm, cardio}));
        save_shot(plat::widget_of(form.Handle()), "names_pane.png");

        bool listed = false;
        QTimer::singleShot(0, [&] {
            qx::TReorderListForm* reorder = qx::Reorder_List_Form();
            ASSERT_NE(reorder, nullptr);
            QStringList rows;
            for (int i = 0; i < reorder->list()->count(); ++i)
                rows << reorder->list()->item(i)->text();
            EXPECT_EQ(rows, (QStringList{QString::fromStdString(general_), QString::fromUtf8(created),
                                         QString::fromUtf8(opened)}));
            save_shot(reorder, "names_reorder_list.png");
            listed = true;
            reorder->cancel_button()->click();
        });
        qx::Cmd_Reorder_Glossaries();
        EXPECT_TRUE(listed);

        qx::Cmd_Close_Glossary();
        EXPECT_EQ(newest_item(form, "GlossaryItem", "GlossaryHistory1Item"), QString::fromUtf8("Cardio \xC3\xBC.glo"));

        qx::Cmd_File_Open_Named(text);
        plat::run_until_idle();
        EXPECT_EQ(plat::widget_of(form.Handle())->windowTitle(),
                  QString::fromUtf8("Quillex - neu \xC3\xBC " + japanese + ".rtf"));
        qx::Cmd_File_New();
        EXPECT_EQ(newest_item(form, "FileItem", "FileHistory1Item"),
                  QString::fromUtf8("neu \xC3\xBC " + japanese + ".rtf"));

        EXPECT_TRUE(boxes().empty()) << boxes().front().text;
        qx::preferences().save_expansion = false;
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);

    code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        EXPECT_EQ(pane_names(), (QStringList{"General", derm}));
        EXPECT_EQ(newest_item(form, "GlossaryItem", "GlossaryHistory1Item"), QString::fromUtf8("Cardio \xC3\xBC.glo"));
        EXPECT_EQ(newest_item(form, "FileItem", "FileHistory1Item"),
                  QString::fromUtf8("neu \xC3\xBC " + japanese + ".rtf"));
        EXPECT_TRUE(boxes().empty()) << boxes().front().text;
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

// A glossary whose name holds a byte that is not UTF-8 (written on a file system of another code page) shows one
// name everywhere: the pane, the boxes that name it and the box of one that is gone give that byte as U+FFFD and the
// rest of the name as it is written, never the whole name read as Windows-1252.
TEST_F(AccentedNamesTest, ANameWithAByteThatIsNotUtf8ShowsTheSameInThePaneAndTheBoxes)
{
    const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC";
    const std::string bad = installation_.dir().write("data/Glossary/Bad " + japanese + " \xC3\xA9 \xFF.glo",
                                                     "[Glossary Bad]\r\n[Words]\r\nba\tbad\r\n[end]\r\n");
    const std::string gone = installation_.data_root() + "/Glossary/Gone " + japanese + " \xFF.glo";
    const std::string shown_bad = "Bad " + japanese + " \xC3\xA9 \xEF\xBF\xBD";
    const int code = run_program({}, [&](qx::TQXMainForm& form) {
        qx::Set_Full_Screen();
        plat::run_until_idle();
        qx::Cmd_Open_Glossary_File(bad);
        plat::run_until_idle();
        ASSERT_EQ(qx::Current_Glossary_Path(), bad);
        EXPECT_EQ(pane_name(1), QString::fromUtf8(shown_bad.c_str()));

        expect_boxes_naming(
            {
                {"Glossary > Condense", [] { qx::Cmd_Condense_Glossary(); }, shown_bad + ".glo"},
                {"opening a glossary that is gone", [&] { qx::Cmd_Open_Glossary_File(gone); },
                 "Gone " + japanese + " \xEF\xBF\xBD.glo"},
            },
            [](const plat::MessageBoxCall& box) { return box.shown_text(); });
        plat::scripted_message_boxes().reset();
        qx::preferences().save_expansion = false;
        EXPECT_TRUE(form.Close());
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
