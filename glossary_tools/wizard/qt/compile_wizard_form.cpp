/*
 * Builds the compile wizard's Qt dialog: a column of step buttons, three caption-less pages beside
 * it and a hint line below, all driven by a Full_MultiFile_dialog controller made when the wizard
 * runs. Clicks and field edits are forwarded to the controller, and do nothing while there is
 * none. Refresh copies the controller's caption, step mask, page choice and texts back into the
 * widgets. Closing goes through closeEvent so the controller may refuse, which Close_Wizard
 * bypasses. Run_Compile_Wizard keeps one wizard at a time, runs it modally and restores the hint
 * pauses afterwards.
 */
#include "glossary_tools/wizard/qt/compile_wizard_form.h"

#include "core/hints/hint_pauses.h"
#include "core/program_services.h"
#include "core/hints/qt/hint_from_res.h"
#include "core/tables/qt/panel_widget.h"
#include "glossary_tools/wizard/progress_meter.h"
#include "platform/input/vk.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/screen_placement.h"
#include "platform/window/qt/widget_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

#include <utility>

namespace qx {

namespace {

// The wizard's design: the button column at the left, the pages beside it, the hint line under them.
// Wide enough for the file list to show long document names beside their status and format.
constexpr int kWizardWidth = 800;
constexpr int kWizardHeight = 340;
constexpr int kColumnLeft = 8;
constexpr int kColumnWidth = 112;
// Step buttons stand 38 pixels apart: Select at y 8, then 46, 84, 122 and 160.
constexpr int kButtonHeight = 30;
constexpr int kButtonGap = 8;
constexpr int kHintHeight = 40;
constexpr int kPageWidth = 660;
constexpr int kPageHeight = 280;

TThe_MultiFile_Form*& open_form()
{
    // Points at the wizard on Run_Compile_Wizard's stack while it runs and is null otherwise; this
    // is what keeps a second wizard from opening.
    static TThe_MultiFile_Form* form = nullptr;
    return form;
}

// Where a control of the wizard stands, in the wizard's client coordinates.
plat::Rect client_rect_of(const QWidget* control)
{
    const QRect r = control->geometry();
    // QRect's right and bottom are inclusive, so one is added to get edges one past the control.
    // For example, a control at x 8 that is 112 wide gives left 8 and right 120.
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

void set_text(QLabel* label, const std::string& text)
{
    const QString q = plat::to_qstring(text);
    // Text that has not changed is not set again, so Refresh only updates labels whose text
    // differs.
    if (label->text() != q)
        label->setText(q);
}

void set_text(QLabel* label, const plat::ScreenText& text)
{
    const QString q = plat::to_qstring(text);
    if (label->text() != q)
        label->setText(q);
}

void set_text(QLineEdit* edit, const std::string& text)
{
    // For a line edit this also keeps the cursor and undo history, which setText resets, when
    // Refresh runs between keystrokes.
    const QString q = plat::to_qstring(text);
    if (edit->text() != q)
        edit->setText(q);
}

// Puts a caption at x 290 and a read-only, right-aligned field at x 404 on the same row, gives
// both the same resource hint, and returns the field for Refresh to fill.
QLineEdit* statistic(QWidget* page, const char* caption, int y, unsigned hint)
{
    auto* label = new QLabel(QString::fromLatin1(caption), page);
    label->setGeometry(290, y, 110, 22);
    auto* field = new QLineEdit(page);
    field->setReadOnly(true);
    field->setGeometry(404, y, 88, 22);
    field->setAlignment(Qt::AlignRight);
    Set_Hint_From_Res(label, hint);
    Set_Hint_From_Res(field, hint);
    return field;
}

}  // namespace

TSingle_File_Form::TSingle_File_Form(QWidget* owner) : TCapless_Form(owner, QSize(kPageWidth, 120))
{
    source_label = new QLabel(this);
    source_label->setGeometry(12, 12, kPageWidth - 24, 22);
    auto* format = new QLabel(QStringLiteral("Format:"), this);
    format->setGeometry(12, 46, 60, 22);
    format_field = new QLabel(this);
    format_field->setGeometry(80, 46, 200, 22);
    auto* size = new QLabel(QStringLiteral("Size:"), this);
    size->setGeometry(12, 76, 60, 22);
    size_field = new QLabel(this);
    size_field->setGeometry(80, 76, 200, 22);
}

TFileTable_Form::TFileTable_Form(QWidget* owner) : TCapless_Form(owner, QSize(kPageWidth, kPageHeight))
{
    type_combo = new QComboBox(this);
    type_combo->setGeometry(8, 8, 240, 26);
    // Items follow the order of Source_File_Types, so a combo index is the same index that
    // Choose_Type and type_index use.
    for (const SourceFileType& type : Source_File_Types())
        type_combo->addItem(plat::to_qstring(type.description));
    all_button = new QPushButton(QStringLiteral("all"), this);
    all_button->setGeometry(256, 8, 60, 26);
    none_button = new QPushButton(QStringLiteral("none"), this);
    none_button->setGeometry(322, 8, 60, 26);
    help_button = new QPushButton(QStringLiteral("Help"), this);
    help_button->setGeometry(kPageWidth - 78, 8, 70, 26);
    caption_line = new QLabel(this);
    caption_line->setGeometry(8, 40, kPageWidth - 16, 20);
    Set_Hint_From_Res(type_combo, 2420);
    Set_Hint_From_Res(all_button, 2421);
    Set_Hint_From_Res(none_button, 2422);
}

// The table fills the page below the caption line, which ends at y 60, with an 8-pixel margin;
// right and bottom are edges, not sizes.
plat::Rect TFileTable_Form::Table_Area() const { return {8, 64, width() - 8, height() - 8}; }

TCompilation_Form::TCompilation_Form(QWidget* owner) : TCapless_Form(owner, QSize(kPageWidth, kPageHeight))
{
    caption_line = new QLabel(this);
    caption_line->setGeometry(8, 8, kPageWidth - 16, 20);
    auto* min_label = new QLabel(QStringLiteral("Min Word Frequency:"), this);
    min_label->setGeometry(12, 44, 150, 22);
    min_frequency = new QLineEdit(this);
    min_frequency->setGeometry(170, 44, 60, 22);
    min_frequency->setMaxLength(5);
    auto* max_label = new QLabel(QStringLiteral("Max Glossary Phrase:"), this);
    max_label->setGeometry(12, 76, 150, 22);
    max_phrase = new QLineEdit(this);
    max_phrase->setGeometry(170, 76, 60, 22);
    max_phrase->setMaxLength(5);
    all_words = new QCheckBox(QStringLiteral("Word section Includes all words"), this);
    all_words->setGeometry(12, 112, 270, 24);
    go_button = new QPushButton(QStringLiteral("Go"), this);
    go_button->setGeometry(12, 160, 80, 30);
    cancel_button = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_button->setGeometry(100, 160, 80, 30);
    help_button = new QPushButton(QStringLiteral("Help"), this);
    help_button->setGeometry(188, 160, 80, 30);
    // The statistics form one column, 30 pixels apart from y 44 to y 194, to the right of the
    // settings.
    size_field = statistic(this, "Size:", 44, 2447);
    words_field = statistic(this, "Words:", 74, 2448);
    words_loaded_field = statistic(this, "Words loaded:", 104, 2452);
    phrases_field = statistic(this, "Phrases:", 134, 2449);
    groups_field = statistic(this, "Groups:", 164, 2450);
    average_field = statistic(this, "Average:", 194, 2451);
    Set_Hint_From_Res(min_label, 2440);
    Set_Hint_From_Res(min_frequency, 2441);
    Set_Hint_From_Res(max_label, 2442);
    Set_Hint_From_Res(max_phrase, 2443);
    Set_Hint_From_Res(go_button, 2444);
    Set_Hint_From_Res(cancel_button, 2445);
    Set_Hint_From_Res(all_words, 2446);
}

TThe_MultiFile_Form::TThe_MultiFile_Form(QWidget* owner, HelpCallback help)
    : QDialog(owner), help_(std::move(help))
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(kWizardWidth, kWizardHeight);
    setMinimumSize(kWizardWidth, kWizardHeight);
    // The column must be set before the pages are placed, because Place_In_Wizard reads it. With
    // the 800-wide client, each page goes to x 127 with width 659 on a screen wider than 640
    // pixels.
    Set_Wizard_Column(kColumnLeft, kColumnWidth);
    const char* captions[] = {"Select", "Mark Files", "Extract Text", "Compilation", "Save Glossary"};
    QPushButton** buttons[] = {&select_button, &mark_button, &extract_button, &compile_button, &save_button};
    for (int i = 0; i < 5; ++i) {
        *buttons[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        (*buttons[i])->setGeometry(kColumnLeft, 8 + i * (kButtonHeight + kButtonGap), kColumnWidth, kButtonHeight);
        // The five step buttons take resource hints 2470 to 2474, in column order.
        Set_Hint_From_Res(*buttons[i], 2470 + static_cast<unsigned>(i));
    }
    close_button = new QPushButton(QStringLiteral("Close"), this);
    // Close sits 16 pixels below the last step button, at y 214.
    close_button->setGeometry(kColumnLeft, 8 + 5 * (kButtonHeight + kButtonGap) + 16, kColumnWidth, kButtonHeight);
    hint_line = new QLabel(this);
    // The hint line spans the width less 8 pixels on each side and sits 6 pixels above the bottom
    // edge, at y 294.
    hint_line->setGeometry(kColumnLeft, kWizardHeight - kHintHeight - 6, kWizardWidth - 2 * kColumnLeft, kHintHeight);
    hint_line->setFrameShape(QFrame::StyledPanel);
    hint_line->setStyleSheet(QStringLiteral("QLabel { background: #E6E2DA; color: #000080; }"));

    single_page = new TSingle_File_Form(this);
    table_page = new TFileTable_Form(this);
    compile_page = new TCompilation_Form(this);
    for (QWidget* page : {static_cast<QWidget*>(single_page), static_cast<QWidget*>(table_page),
                          static_cast<QWidget*>(compile_page)})
        Place_In_Wizard(this, page);

    // Wraps a controller step so that a click before RunCompileWizard, or after the controller is
    // gone, does nothing.
    auto step = [this](void (Full_MultiFile_dialog::*action)()) {
        return [this, action] {
            if (controller_)
                (controller_.get()->*action)();
        };
    };
    connect(select_button, &QPushButton::clicked, this, step(&Full_MultiFile_dialog::Select));
    connect(mark_button, &QPushButton::clicked, this, step(&Full_MultiFile_dialog::Mark_Files));
    connect(extract_button, &QPushButton::clicked, this, step(&Full_MultiFile_dialog::Extract_Text));
    connect(compile_button, &QPushButton::clicked, this, step(&Full_MultiFile_dialog::Compilation));
    connect(save_button, &QPushButton::clicked, this, step(&Full_MultiFile_dialog::Save_Glossary));
    connect(close_button, &QPushButton::clicked, this, [this] { close(); });
    connect(compile_page->go_button, &QPushButton::clicked, this, step(&Full_MultiFile_dialog::Go));
    connect(compile_page->cancel_button, &QPushButton::clicked, this,
            step(&Full_MultiFile_dialog::Cancel_Compilation));
    connect(compile_page->help_button, &QPushButton::clicked, this, [this] { ask_help(kHelpCompilePage); });
    // textEdited fires only on user edits, so Refresh writing these fields does not loop back into
    // the controller.
    connect(compile_page->min_frequency, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (controller_)
            controller_->compile_page().min_frequency = plat::from_qstring(text);
    });
    connect(compile_page->max_phrase, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (controller_)
            controller_->compile_page().max_phrase = plat::from_qstring(text);
    });
    // toggled also fires from Refresh's setChecked, but then it only writes back the value the
    // controller already holds.
    connect(compile_page->all_words, &QCheckBox::toggled, this, [this](bool on) {
        if (controller_)
            controller_->compile_page().all_words = on;
    });
    // activated fires only on a user choice, so fill_table's setCurrentIndex does not call
    // Choose_Type.
    connect(table_page->type_combo, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (controller_)
            controller_->table().Choose_Type(index);
    });
    connect(table_page->all_button, &QPushButton::clicked, this, [this] {
        if (controller_)
            controller_->table().Select_All();
    });
    connect(table_page->none_button, &QPushButton::clicked, this, [this] {
        if (controller_)
            controller_->table().Select_None();
    });
    connect(table_page->help_button, &QPushButton::clicked, this, [this] { ask_help(kHelpFileTable); });

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On screens wider than 640 pixels the wizard is centred in the available area; smaller
        // screens get it at the left edge, 40 pixels down.
        if (area.width() > 640)
            move(area.center() - rect().center());
        else
            move(area.left(), area.top() + 40);
    }
    // Both registrations get a handler that answers 0 to every message; the table page's handle is
    // registered under the wizard's.
    auto no_messages = [](plat::Hwnd, plat::MessageId, plat::WParam, plat::LParam) -> plat::LResult { return 0; };
    handle_ = plat::register_widget(this, "TThe_MultiFile_Form", no_messages);
    // The file table's panel is made inside this page.
    table_page_handle_ = plat::register_widget(table_page, "TFileTable_Form", no_messages, handle_);
}

TThe_MultiFile_Form::~TThe_MultiFile_Form()
{
    // The controller lets go of the note label and the meter's hint before the labels go.
    controller_.reset();
}

void TThe_MultiFile_Form::RunCompileWizard(int mode)
{
    // Each run replaces any earlier controller, and the key handler is installed before Start so
    // it is in place for the first page.
    controller_ = std::make_unique<Full_MultiFile_dialog>(*this);
    // The table keeps the keys it is given; help and Esc still work while it has the focus.
    controller_->table().key_pressed = [this](unsigned vk) {
        if (vk == plat::kVkF1)
            ask_help(kHelpFileTable);
        else if (vk == plat::kVkEscape)
            close();
    };
    // Mark Files is offered only in the multiple-files mode.
    mark_button->setVisible(mode == kWizardMultipleFiles);
    // Start may close the wizard already, which Run_Compile_Wizard checks before entering exec.
    controller_->Start(mode);
}

void TThe_MultiFile_Form::ask_help(int topic)
{
    if (help_)
        help_(topic);
}

void TThe_MultiFile_Form::Refresh()
{
    if (!controller_)
        return;
    const Full_MultiFile_dialog& c = *controller_;
    setWindowTitle(plat::to_qstring(c.caption()));
    select_button->setText(plat::to_qstring(c.select_text()));
    // Each step button is enabled by its own bit of the controller's step mask.
    select_button->setEnabled(c.mask() & kStepSelect);
    mark_button->setEnabled(c.mask() & kStepMarkFiles);
    extract_button->setEnabled(c.mask() & kStepExtract);
    compile_button->setEnabled(c.mask() & kStepCompile);
    save_button->setEnabled(c.mask() & kStepSave);
    close_button->setEnabled(c.close_enabled());
    set_text(hint_line, c.hint_text());

    using Page = Full_MultiFile_dialog::Page;
    single_page->setVisible(c.page() == Page::single_file);
    table_page->setVisible(c.page() == Page::file_table);
    // While the compilation runs its meter takes the page's place.
    compile_page->setVisible(c.page() == Page::compilation && c.close_enabled());

    const auto& single = c.single();
    set_text(single_page->source_label, single.source_text);
    set_text(single_page->format_field, single.format);
    set_text(single_page->size_field, single.size);

    const auto& compile = c.compile_page();
    set_text(compile_page->caption_line, compile.caption);
    set_text(compile_page->min_frequency, compile.min_frequency);
    set_text(compile_page->max_phrase, compile.max_phrase);
    compile_page->all_words->setChecked(compile.all_words);
    set_text(compile_page->size_field, compile.size);
    set_text(compile_page->words_field, compile.words);
    set_text(compile_page->words_loaded_field, compile.words_loaded);
    set_text(compile_page->phrases_field, compile.phrases);
    set_text(compile_page->groups_field, compile.groups);
    set_text(compile_page->average_field, compile.average);
    // Busy means the controller has Close disabled; Go and Cancel follow the same flag.
    const bool busy = !c.close_enabled();
    compile_page->go_button->setEnabled(!busy);
    compile_page->cancel_button->setEnabled(!busy);

    // The table page's own controls are synced only while that page is the one showing.
    if (c.page() == Page::file_table)
        fill_table();
}

void TThe_MultiFile_Form::fill_table()
{
    const Full_FileTable_dialog& t = controller_->table();
    set_text(table_page->caption_line, t.Caption());
    table_page->type_combo->setCurrentIndex(t.type_index);
    // The all and none buttons are disabled while the table is locked.
    table_page->all_button->setEnabled(!t.locked());
    table_page->none_button->setEnabled(!t.locked());
}

void TThe_MultiFile_Form::mousePressEvent(QMouseEvent* event)
{
    // While the table is extracting, a left click on the wizard goes to the table with the
    // wizard's handle; the click then gets the dialog's usual handling.
    if (controller_ && event->button() == Qt::LeftButton && controller_->table().extracting())
        controller_->table().Extraction_Click(handle_);
    QDialog::mousePressEvent(event);
}

void TThe_MultiFile_Form::keyPressEvent(QKeyEvent* event)
{
    // F1 is consumed here. Its topic follows the page: the file table's topic on the table page,
    // the compile page's topic otherwise.
    if (event->key() == Qt::Key_F1) {
        ask_help(controller_ && controller_->page() == Full_MultiFile_dialog::Page::file_table ? kHelpFileTable
                                                                                               : kHelpCompilePage);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TThe_MultiFile_Form::Close_Wizard()
{
    // closing_ makes a later closeEvent skip the controller's consent and keeps a queued shown
    // step from running.
    closing_ = true;
    QDialog::reject();
}

plat::Rect TThe_MultiFile_Form::Button_Column() const
{
    // Spans from the first button's top to the close button's bottom, in client coordinates.
    return {kColumnLeft, 8, kColumnLeft + kColumnWidth, close_button->geometry().bottom()};
}

plat::Rect TThe_MultiFile_Form::Close_Button() const { return client_rect_of(close_button); }

plat::Rect TThe_MultiFile_Form::Select_Button() const { return client_rect_of(select_button); }

plat::Rect TThe_MultiFile_Form::Hint_Line() const { return client_rect_of(hint_line); }

void TThe_MultiFile_Form::When_Shown(std::function<void()> step)
{
    // A step asked for before the wizard shows waits for showEvent; once the wizard is visible, a
    // step runs at once.
    if (isVisible())
        step();
    else
        on_shown_ = std::move(step);
}

void TThe_MultiFile_Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when the window is restored, and
    // never run the step; the exchange below lets a stored step run only once.
    if (!on_shown_ || event->spontaneous())
        return;
    // Queued, so that the step runs inside the wizard's own modal loop (its Close ends that loop), and only once
    // the window system has the wizard framed where the step's dialog takes its place from.
    QTimer::singleShot(0, this, [this, step = std::exchange(on_shown_, nullptr)] {
        plat::wait_until_exposed(*this);
        if (!closing_)
            step();
    });
}

// Routing reject through close makes Esc and every other rejection ask the controller in
// closeEvent.
void TThe_MultiFile_Form::reject() { close(); }

void TThe_MultiFile_Form::closeEvent(QCloseEvent* event)
{
    // The controller may refuse to close, and then the event is ignored and the wizard stays.
    if (!closing_ && controller_ && !controller_->Close()) {
        event->ignore();
        return;
    }
    closing_ = true;
    QDialog::closeEvent(event);
    // Once the close is accepted, reject ends exec.
    QDialog::reject();
}

void Run_Compile_Wizard(int mode, const std::function<void(int topic)>& help)
{
    // A second call while a wizard is open returns at once.
    if (open_form())
        return;
    // The file table's panel is a widget on the page, so that its table has one too.
    Install_Qt_Panels();
    Set_Long_Hint_Pauses();
    // The form lives in this stack frame; open_form points at it only until this call ends.
    TThe_MultiFile_Form form(plat::widget_of(program_services().main_window), help);
    open_form() = &form;
    form.RunCompileWizard(mode);
    // exec is skipped when Start already closed the wizard.
    if (!form.closed())
        form.exec();
    // Hint pauses are restored whether the wizard ran modally or closed during Start.
    Restore_Hint_Pauses();
    open_form() = nullptr;
}

TThe_MultiFile_Form* Compile_Wizard_Form() { return open_form(); }

}  // namespace qx
