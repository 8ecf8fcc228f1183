// The options dialog's Qt view over its object: the tabs in their order, a refused tab change keeping the
// page, the group highlight following the focus, the enable boxes, the marker grid answering the table's
// clicks, and one picture of every page (saved when QX_SCREENSHOT_DIR names a folder).
#include "windows/options/qt/options_view.h"

#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/tables/qt/panel_widget.h"
#include "core/tables/decor.h"
#include "core/tables/panel.h"
#include "core/tables/table_library.h"
#include "engine/advisories/advisory_tables.h"
#include "platform/dialogs/message_box.h"
#include "platform/libs/dtbl32/dtbl32.h"
#include "platform/libs/dtbl32/table_model.h"
#include "platform/settings/profile.h"
#include "platform/window/gdi.h"
#include "platform/window/message_queue.h"
#include "platform/window/qt/widget_window.h"
#include "platform/window/window.h"
#include "support/temp_dir.h"
#include "windows/options/option_samples.h"
#include "windows/program/window_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QAbstractButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

// Writes a PNG only when QX_SCREENSHOT_DIR is set; otherwise the call does nothing, so tests never
// depend on it. With the variable set to "/tmp/s" and name "Keys", the file is
// "/tmp/s/options_Keys.png".
void screenshot(QWidget& widget, const std::string& name)
{
    if (const char* dir = std::getenv("QX_SCREENSHOT_DIR"))
        widget.grab().save(QString::fromUtf8(dir) + "/options_" + QString::fromStdString(name) + ".png");
}

// Every test gets freshly reset global state, a temporary Quillex.ini, and a dialog object with
// its Qt view built over it.
class OptionsViewTest : public ::testing::Test {
protected:
    // Global state is reset first so that nothing left by an earlier test leaks in. The
    // installation paths must point into the temp folder before Load_Preferences runs. The table
    // library and Qt panels must be in place before the dialog is created. FormCreate has to run
    // before the view is built over the dialog.
    void SetUp() override
    {
        plat::reset_window_system();
        plat::scripted_message_boxes().reset();
        qx::reset_installation();
        qx::reset_preferences();
        qx::reset_window_services();
        qx::reset_decor();
        qx::Build_Letter_Tables();
        // Every profile write made by the dialog lands in this temp file, which the tests then
        // read back with get_profile_string.
        qx::installation().Main_Ini = dir_.file("Quillex.ini");
        qx::installation().Glossary_Folder = dir_.file("Glossary");
        // The file exists but is empty when Load_Preferences reads it.
        dir_.write("Quillex.ini", "");
        qx::Load_Preferences();
        qx::Init_Advisory_Colors();
        qx::Init_Advisory_Metrics();
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(qx::load_table_library(0));
        qx::Install_Qt_Panels();
        // The lambda records each help topic in call order, so a test can check what F1 and the
        // Help button asked for.
        qx::window_services().help_topic = [this](int topic) { topics_.push_back(topic); };
        dialog_ = std::make_unique<qx::TOptionDlg>(0);
        dialog_->FormCreate();
        // The view holds the dialog by reference, which is why TearDown destroys the view before
        // the dialog.
        view_ = std::make_unique<qx::OptionsView>(*dialog_);
    }

    void TearDown() override
    {
        view_.reset();
        dialog_.reset();
        qx::reset_option_samples();
        // This undoes Install_Qt_Panels so that the next test installs its own panel maker.
        qx::Set_Panel_Maker(nullptr);
        qx::release_table_library();
        qx::reset_window_services();
        qx::reset_installation();
        plat::scripted_message_boxes().reset();
        plat::reset_window_system();
    }

    // The page is chosen on the dialog object before the view is shown. The view is made active so
    // that focus and key clicks reach it. processEvents lets the pending show and layout events
    // run before the test looks at geometry.
    void show_page(int page)
    {
        dialog_->SelectPage(page);
        view_->show();
        QApplication::setActiveWindow(view_.get());
        QApplication::processEvents();
    }

    qxtest::TempDir dir_;
    std::unique_ptr<qx::TOptionDlg> dialog_;
    std::unique_ptr<qx::OptionsView> view_;
    // Help topics reported through window_services, in the order they were asked.
    std::vector<int> topics_;
};

// Checks the tab captions in order. A page whose contents fail validation keeps itself in front
// and shows a message. Once the value is valid, the tab change goes through and the value is
// written.
TEST_F(OptionsViewTest, TabsStandInTheirOrderAndARefusedChangeKeepsThePage)
{
    QTabWidget* tabs = view_->tabs();
    ASSERT_EQ(tabs->count(), qx::kOptionPageCount);
    const char* order[] = {"Advisories", "Colors", "Fonts", "Details", "Usage", "Elements", "Layout",
                           "Markers", "Automatic", "Continuations", "Singles", "Keys", "Compilation"};
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_EQ(tabs->tabText(i).toStdString(), order[i]);

    show_page(qx::kPageAdvisories);
    auto* rows = view_->find<QLineEdit>("id_Word_SA_rows");
    ASSERT_NE(rows, nullptr);
    // The rows field starts at "6".
    EXPECT_EQ(rows->text(), "6");
    rows->setFocus();
    rows->selectAll();
    // After selectAll, the typed "0" replaces the whole text, putting it outside the allowed 1 to
    // 20.
    QTest::keyClicks(rows, "0");
    // A click on the Keys tab: the Advisories page refuses and stays in front.
    const int keys_tab = qx::OptionsView::tab_of(qx::kPageKeys);
    QTest::mouseClick(view_->tab_button(qx::kPageKeys), Qt::LeftButton);
    EXPECT_EQ(tabs->currentIndex(), qx::OptionsView::tab_of(qx::kPageAdvisories));
    EXPECT_TRUE(view_->tab_button(qx::kPageAdvisories)->isChecked());
    EXPECT_FALSE(view_->tab_button(qx::kPageKeys)->isChecked());
    // Message boxes are scripted, so the refusal is recorded as a call instead of blocking the
    // test.
    ASSERT_EQ(plat::scripted_message_boxes().calls().size(), 1u);
    EXPECT_EQ(plat::scripted_message_boxes().calls()[0].text, "All numbers of lines \nmust be between 1 and 20.");

    QTest::keyClicks(rows, "5");  // "05"
    QTest::mouseClick(view_->tab_button(qx::kPageKeys), Qt::LeftButton);
    EXPECT_EQ(tabs->currentIndex(), keys_tab);
    EXPECT_TRUE(view_->tab_button(qx::kPageKeys)->isChecked());
    // Leaving the page stores the value, with "05" written as "5". "###" is returned only when the
    // key is missing, so a missing write shows up as "###".
    EXPECT_EQ(plat::get_profile_string(qx::installation().Main_Ini, "Advisory", "SA Word Lines", "###"), "5");

    QTest::keyClick(view_.get(), Qt::Key_F1);
    QTest::mouseClick(view_->help_button(), Qt::LeftButton);
    // F1 and the Help button each report the same topic once, giving two entries.
    EXPECT_EQ(topics_, (std::vector<int>{2730, 2730}));
}

// The label of the group holding the focused control is highlighted, and only that one.
TEST_F(OptionsViewTest, TheFocusedGroupHasItsLabelHighlighted)
{
    show_page(qx::kPageElements);
    QLabel* elements = view_->panel_label("Visible_elements_panel");
    QLabel* top = view_->panel_label("OnTop_Panel");
    ASSERT_TRUE(elements && top);
    view_->find<QCheckBox>("id_Phrase_visible")->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(qx::OptionsView::highlighted(elements));
    EXPECT_FALSE(qx::OptionsView::highlighted(top));
    view_->find<QCheckBox>("AlwaysOnTop_checkbox")->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(qx::OptionsView::highlighted(elements));
    EXPECT_TRUE(qx::OptionsView::highlighted(top));
    // The highlight marks the caption, not a band across the page, and its text stays where it stood.
    const QRect before = elements->geometry();
    view_->find<QCheckBox>("id_Phrase_visible")->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(qx::OptionsView::highlighted(elements));
    // The geometry must not change, and the width must not exceed sizeHint. A label stretched
    // across the page would fail this check.
    EXPECT_EQ(elements->geometry(), before);
    EXPECT_LE(elements->width(), elements->sizeHint().width()) << "a band " << elements->width() << " wide";
}

TEST_F(OptionsViewTest, TheDetailsSampleDropsItsLineNumbersWhenTheyAreCleared)
{
    show_page(qx::kPageDetails);
    const auto numbers_shown = [] {
        const auto& table = qx::option_samples().table;
        // Reads the table's option bits through kGetOptions and tests only the kOptionRowNumbers
        // bit.
        return (plat::send_message(table->handle, plat::dtbl::kGetOptions, 0, 0) & plat::dtbl::kOptionRowNumbers) != 0;
    };
    ASSERT_TRUE(qx::option_samples().table);
    auto* numbers = view_->find<QCheckBox>("PhraseLineNums_checkbox");
    ASSERT_NE(numbers, nullptr);
    // The box is forced to checked first, so the test starts the same way whatever the preferences
    // hold.
    if (!numbers->isChecked())
        numbers->click();
    ASSERT_TRUE(numbers->isChecked());
    EXPECT_TRUE(numbers_shown());
    numbers->click();
    EXPECT_FALSE(numbers->isChecked());
    EXPECT_FALSE(numbers_shown()) << "the sample keeps its line numbers";
    numbers->click();
    // Each click toggles the box, and the sample table follows every time.
    EXPECT_TRUE(numbers_shown());
}

TEST_F(OptionsViewTest, TheColorSamplesShowTheirWholeText)
{
    show_page(qx::kPageColors);
    for (const char* name : {"Highlight_editor", "EvenRow_editor", "OddRow_editor"}) {
        SCOPED_TRACE(name);
        auto* sample = view_->find<QLineEdit>(name);
        ASSERT_NE(sample, nullptr);
        ASSERT_FALSE(sample->text().isEmpty());
        const int frame = sample->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, sample);
        // The text's advance plus both frame widths plus 4 must fit the editor. For example, an
        // advance of 80 and a frame of 2 need a width of at least 88.
        EXPECT_LE(sample->fontMetrics().horizontalAdvance(sample->text()) + 2 * frame + 4, sample->width())
            << sample->text().toStdString() << " cut off";
        const QRect on_page(sample->mapTo(sample->window(), QPoint(0, 0)), sample->size());
        // The editor's rectangle, mapped into window coordinates, must lie wholly inside the
        // window.
        EXPECT_TRUE(sample->window()->rect().contains(on_page));
    }
}

// The sample table of the colour and font pages shows each sample phrase whole: its columns end inside the
// panel, and each text fits its column in the table's own font.
TEST_F(OptionsViewTest, TheSampleTableShowsItsPhrasesWhole)
{
    for (const int page : {qx::kPageColors, qx::kPageFonts}) {
        SCOPED_TRACE(page);
        show_page(page);
        const qx::expansionTableT* table = qx::option_samples().table.get();
        ASSERT_TRUE(table && table->handle);
        QWidget* widget = plat::widget_of(table->handle);
        ASSERT_NE(widget, nullptr);
        // kInspectModel returns the model's address as the message result, and it is cast back
        // here.
        const auto* model = reinterpret_cast<const plat::dtbl::TableModel*>(
            plat::send_message(table->handle, plat::dtbl::kInspectModel, 0, 0));
        ASSERT_NE(model, nullptr);
        QFont font = widget->font();
        if (!model->cell_font.face().empty())
            font.setFamily(QString::fromStdString(model->cell_font.face()));
        if (model->cell_font.height != 0)
            font.setPixelSize(std::abs(model->cell_font.height));
        // The font is rebuilt as the table draws it. The face is used only when non-empty, the
        // pixel size comes from the absolute height so a negative height also counts, and the font
        // is bold from weight 700.
        font.setBold(model->cell_font.weight >= 700);
        const QFontMetrics metrics(font);
        // Only the first three rows of each visible column are measured, skipping the row-number
        // column.
        for (const auto& [column, width] : model->visible_columns()) {
            if (column == plat::dtbl::kRowNumberColumn)
                continue;
            for (int row = 0; row < 3; ++row) {
                const QString text = QString::fromStdString(model->cell_text(row, column));
                EXPECT_LE(metrics.horizontalAdvance(text), width) << text.toStdString() << " cut by its column";
            }
        }
        // The phrase column's own room may stay partly unused, but the phrases' column has to be on the panel
        // up to its longest text.
        const auto columns = model->visible_columns();
        // text_left sums the widths of every column other than the last one listed. For example,
        // columns of 40 and 60 followed by a longest phrase of 120 need a widget at least 220
        // wide.
        int text_left = 0;
        for (const auto& [column, width] : columns)
            if (column != columns.back().first)
                text_left += width;
        int longest = 0;
        for (int row = 0; row < 3; ++row)
            longest = std::max(longest, metrics.horizontalAdvance(
                                            QString::fromStdString(model->cell_text(row, columns.back().first))));
        EXPECT_LE(text_left + longest, widget->width())
            << "the longest phrase runs past the panel (" << text_left << " + " << longest << ")";
        // Nothing of the page stands over it.
        const QRect on_page(widget->mapTo(view_.get(), QPoint(0, 0)), widget->size());
        // Widgets that are absent or hidden are skipped; only visible ones are tested for overlap.
        for (const char* name : {"HighlightColor_button", "Highlight_editor", "OddRow_editor"})
            if (auto* other = view_->find<QWidget>(name); other && other->isVisible()) {
                EXPECT_FALSE(on_page.intersects(QRect(other->mapTo(view_.get(), QPoint(0, 0)), other->size())))
                    << name << " stands over the sample table";
            }
        screenshot(*view_, "sample_table_" + std::to_string(page));
    }
}

// A plain test with no fixture: the dialog is built straight from a System, Regular, size 10
// choice.
TEST(AdvisoryFontDialog, CaptionsAreMnemonicsAndAFaceNotListedStaysChosen)
{
    const qx::AdvisoryFontChoice system{"System", "Regular", 10};
    qx::AdvisoryFontDialog dialog(system);
    int captions = 0;
    // Every label whose text contains '&' counts as a caption and needs a buddy, so the ampersand
    // works as a mnemonic instead of showing. Exactly three such labels are expected.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().contains('&'))
            continue;
        ++captions;
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString() << " shows its ampersand";
    }
    EXPECT_EQ(captions, 3);
    // An OK without a pick keeps the face the user has.
    EXPECT_EQ(dialog.choice().name, "System");
    EXPECT_EQ(dialog.choice().size, 10);
}

TEST_F(OptionsViewTest, EnableBoxesSwitchTheirControlsOnTheScreen)
{
    show_page(qx::kPageAutomatic);
    auto* spacing = view_->find<QCheckBox>("Auto_space_Checkbox");
    auto* comma = view_->find<QLineEdit>("id_SpaceAfterComma");
    auto* optimize = view_->find<QCheckBox>("OptimizeSpace_checkbox");
    ASSERT_TRUE(spacing && comma && optimize);
    EXPECT_TRUE(comma->isEnabled());
    // Clicks near the left edge at mid height rather than at the widget's centre.
    const auto click = [](QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); };
    // The test relies on spacing starting checked. The first click unchecks it and disables both
    // dependent controls; the second click enables them again.
    click(spacing);
    EXPECT_FALSE(spacing->isChecked());
    EXPECT_FALSE(comma->isEnabled());
    EXPECT_FALSE(optimize->isEnabled());
    click(spacing);
    EXPECT_TRUE(comma->isEnabled());

    auto* caps = view_->find<QCheckBox>("Auto_Capitalize_Checkbox");
    // The test relies on capitalizing starting checked; unchecking it disables the after-colon
    // box.
    click(caps);
    EXPECT_FALSE(view_->find<QCheckBox>("Caps_after_Colon_Checkbox")->isEnabled());
}

TEST_F(OptionsViewTest, TheMarkerGridToggleFollowsTheTablesDoubleClick)
{
    show_page(qx::kPageMarkers);
    qx::Marker_Table* grid = dialog_->marker_table();
    ASSERT_TRUE(grid && grid->table().handle);
    ASSERT_NE(plat::widget_of(grid->panel()), nullptr);  // the grid stands on the page
    auto* model = reinterpret_cast<plat::dtbl::TableModel*>(
        plat::send_message(grid->table().handle, plat::dtbl::kInspectModel, 0, 0));
    ASSERT_NE(model, nullptr);
    // The grid holds one model row per marker row.
    EXPECT_EQ(model->rows.size(), static_cast<std::size_t>(qx::kMarkerRows));
    // The model's own routines live in the control's library: the test reads its fields.
    const auto text = [model](int row) { return std::string(model->rows[static_cast<std::size_t>(row)].fields[0].c_str()); };
    const auto background = [model](int row) { return model->row_colors.at(row).background; };
    EXPECT_EQ(text(0), "space");
    EXPECT_EQ(text(28), "?");
    // "[" is a word marker by default: its check mark stands in the first column, on white.
    EXPECT_EQ(model->cell_picture.at({3, 1}), plat::dtbl::kPictureCheckMark);
    EXPECT_EQ(background(3), 0xFFFFFFu);
    // Before the click, the space row carries the unused-marker background.
    EXPECT_EQ(background(0), qx::kMarkerUnusedColor);

    // A double click on the space row's phrase-marker cell makes space a phrase key.
    const auto pixels = [model](int col) {
        // Converts a column width in dialog units to pixels. A width of 40 with a base unit of 8
        // gives 40 * 8 / 4 = 80.
        return model->columns[static_cast<std::size_t>(col)].width * plat::dialog_base_unit_x() / 4;
    };
    // x is the middle of column 2 and y the middle of the first data row. Pixel widths of 80 and
    // 40 before a 40-wide column 2 give x = 80 + 40 + 20 = 140.
    const int x = pixels(0) + pixels(1) + pixels(2) / 2;
    const int y = model->header_height + model->row_height / 2;
    // The message goes straight to the table handle with y in the high 16 bits and x in the low
    // ones. For x = 140 and y = 30, the value is (30 << 16) | 140.
    plat::send_message(grid->table().handle, plat::WM_LBUTTONDBLCLK, 0,
                       static_cast<plat::LParam>((y << 16) | x));
    EXPECT_EQ(dialog_->Marker_Row_Letter(0), 'X');
    EXPECT_EQ(model->cell_picture.at({0, 3}), plat::dtbl::kPictureCheckMark);
    // After the click, the space row is marked 'X', shows its check at {0, 3}, and turns white.
    EXPECT_EQ(background(0), 0xFFFFFFu);

    // Each activation replaces the grid.
    ASSERT_TRUE(view_->click_tab(qx::kPageKeys));
    ASSERT_TRUE(view_->click_tab(qx::kPageMarkers));
    EXPECT_NE(dialog_->marker_table(), nullptr);
    EXPECT_EQ(plat::get_profile_string(qx::installation().Main_Ini, "Markers", "Space for Phrases", "###"), "Y");
}

// Visits every tab from first to last through page_of. Each page grabs at the view's own size, and
// no page may raise a message on the way.
TEST_F(OptionsViewTest, EveryPageHasItsPicture)
{
    show_page(qx::kPageAdvisories);
    for (int tab = 0; tab < qx::kOptionPageCount; ++tab) {
        const int page = qx::OptionsView::page_of(tab);
        SCOPED_TRACE(qx::Option_Page_Caption(page));
        ASSERT_TRUE(view_->click_tab(page));
        view_->show();
        QApplication::processEvents();
        const QImage image = view_->grab().toImage();
        EXPECT_EQ(image.size(), view_->size());
        screenshot(*view_, qx::Option_Page_Caption(page));
    }
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
}

TEST_F(OptionsViewTest, TheOptionsCommandOpensItsPageAndLeavingAPageStoresItForGood)
{
    // The fixture's view and dialog are dropped so that the options command builds its own dialog
    // through Connect_Options_Dialog.
    view_.reset();
    dialog_.reset();
    qx::Connect_Options_Dialog();
    // The exact file text before the command, compared byte for byte after Cancel.
    const std::string before = qxtest::read_file(qx::installation().Main_Ini);
    // The Special Keys command: Keys, then Cancel, writes nothing.
    int shown_page = 0;
    // The runner stands in for running the dialog: it gets the dialog and the requested page,
    // shows a local view, toggles a box, and cancels.
    qx::Set_Options_Runner([&](qx::TOptionDlg& dialog, int page) {
        qx::OptionsView view(dialog);
        dialog.SelectPage(page);
        view.show();
        QApplication::processEvents();
        shown_page = qx::OptionsView::page_of(view.tabs()->currentIndex());
        view.find<QCheckBox>("BrasilianKeyboard_checkbox")->click();
        QTest::mouseClick(view.cancel_button(), Qt::LeftButton);
        EXPECT_FALSE(view.isVisible());
    });
    // With Cancel on the first page, the command returns -1 and the ini file is unchanged.
    EXPECT_EQ(qx::window_services().show_options_page(qx::kPageKeys), -1);
    EXPECT_EQ(shown_page, qx::kPageKeys);
    EXPECT_EQ(qxtest::read_file(qx::installation().Main_Ini), before);

    // Keys, then Layout, then Cancel: [Special Keys] stays written.
    qx::Set_Options_Runner([&](qx::TOptionDlg& dialog, int page) {
        qx::OptionsView view(dialog);
        dialog.SelectPage(page);
        view.show();
        QApplication::processEvents();
        view.find<QCheckBox>("BrasilianKeyboard_checkbox")->click();
        // Switching to Layout leaves Keys, which stores its change before the Cancel that follows.
        QTest::mouseClick(view.tab_button(qx::kPageLayout), Qt::LeftButton);
        QTest::mouseClick(view.cancel_button(), Qt::LeftButton);
    });
    qx::window_services().show_options_page(qx::kPageKeys);
    // Clears the runner, since the earlier lambda captured shown_page by reference.
    qx::Set_Options_Runner({});
    EXPECT_EQ(plat::get_profile_string(qx::installation().Main_Ini, "Special Keys", "Brasilian", "###"), "Y");
    // Besides the file, the in-memory preference is set as well.
    EXPECT_TRUE(qx::preferences().brasilian);
}

}  // namespace

namespace {

// A table of the dialog is on the screen: its widget and every parent up to the dialog shown, inside the page.
bool table_on_screen(qx::OptionsView& view, plat::Hwnd table)
{
    QWidget* widget = plat::widget_of(table);
    // No widget, a hidden widget, or an empty size all count as off screen.
    if (!widget || !widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
        return false;
    const QRect on_dialog(widget->mapTo(&view, QPoint(0, 0)), widget->size());
    // Partial overlap with the view is enough; the table does not have to lie fully inside.
    return view.rect().intersects(on_dialog);
}

}  // namespace

// A page the person comes back to shows its grid or sample table again, and what is changed on it then is kept.
TEST_F(OptionsViewTest, APageComeBackToShowsItsTableAndKeepsItsChanges)
{
    // Across three visits, each table page is entered and left for Advisories, so every return
    // rebuilds its table.
    show_page(qx::kPageAdvisories);
    const auto click = [this](int page) {
        QTest::mouseClick(view_->tab_button(page), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(view_->tabs()->currentIndex(), qx::OptionsView::tab_of(page));
    };
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        for (const int page : {qx::kPageMarkers, qx::kPageColors, qx::kPageFonts, qx::kPageDetails}) {
            SCOPED_TRACE(qx::Option_Page_Caption(page));
            click(page);
            // The Markers page uses the dialog's marker grid; the other three pages use the shared
            // sample table.
            const plat::Hwnd table = page == qx::kPageMarkers ? dialog_->marker_table()->table().handle
                                                              : qx::option_samples().table->handle;
            EXPECT_TRUE(table_on_screen(*view_, table)) << "the table is gone";
            // Pictures are taken only on the second visit.
            if (visit == 2)
                screenshot(*view_, std::string("second_visit_") + qx::Option_Page_Caption(page));
            click(qx::kPageAdvisories);
        }
    }
    // Markers on a later visit: a double click on the space row's phrase-expander cell, then OK, stores it.
    click(qx::kPageMarkers);
    qx::Marker_Table* grid = dialog_->marker_table();
    auto* model = reinterpret_cast<plat::dtbl::TableModel*>(
        plat::send_message(grid->table().handle, plat::dtbl::kInspectModel, 0, 0));
    ASSERT_NE(model, nullptr);
    const auto pixels = [model](int col) {
        return model->columns[static_cast<std::size_t>(col)].width * plat::dialog_base_unit_x() / 4;
    };
    QWidget* widget = plat::widget_of(grid->table().handle);
    ASSERT_NE(widget, nullptr);
    // Unlike the earlier test, this is a real Qt double click on the widget, in the middle of
    // column 3 of the space row.
    QTest::mouseDClick(widget, Qt::LeftButton, {},
                       QPoint(pixels(0) + pixels(1) + pixels(2) + pixels(3) / 2,
                              model->header_height + model->row_height / 2));
    QApplication::processEvents();
    EXPECT_EQ(model->cell_picture.at({0, 3}), plat::dtbl::kPictureCheckMark);
    EXPECT_EQ(dialog_->Marker_Row_Letter(0), 'X');
    // OK stores the marker change, and no message box may appear.
    QTest::mouseClick(view_->ok_button(), Qt::LeftButton);
    EXPECT_EQ(plat::get_profile_string(qx::installation().Main_Ini, "Markers", "Space for Phrases", "###"), "Y");
    EXPECT_TRUE(plat::scripted_message_boxes().calls().empty());
}
