/*
 * Builds the Qt statistics window and the single-line input dialog of the counting commands, and
 * installs both as the command's runners. TCount_Form keeps no values of its own: show_form copies
 * the shared CountForm onto the controls, and take_form copies the controls back. Nearly every
 * user action runs take_form, calls a CountForm method, then runs show_form, so the widgets show
 * whatever the rules changed. The flag showing_ makes the change handlers ignore what show_form
 * writes. TDetail_Form accepts its line only after Validate_Detail_Entry passes it. open_form
 * records the modal window, so that an input dialog asked for meanwhile opens over it.
 */
#include "glossary_tools/counting/qt/count_form.h"

#include "glossary_tools/counting/qt/edit_entry_form.h"
#include "core/dialogs/dialogs_module.h"
#include "core/hints/hint_pauses.h"
#include "core/minidos/message_boxes.h"
#include "core/program_services.h"
#include "core/hints/qt/hint_from_res.h"
#include "core/hints/qt/note_panel.h"
#include "core/dialogs/qt/print_rich_edit.h"
#include "core/dialogs/qt/text_edit_rich_edit.h"
#include "core/strings/string_table.h"
#include "platform/dialogs/message_box.h"
#include "platform/qt/ansi_text.h"
#include "platform/richtext/qt/rtf_document.h"
#include "platform/window/qt/widget_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qx {

namespace {

// Latin-1 serves the fixed captions in this file; std::string values go through the platform's
// conversion.
QString q(const char* text) { return QString::fromLatin1(text); }
QString q(const std::string& text) { return plat::to_qstring(text); }

// This static holds the statistics window only while its exec runs, and is nullptr otherwise; the
// runner in Install_Count_Windows sets and clears it.
TCount_Form*& open_form()
{
    static TCount_Form* form = nullptr;
    return form;
}

// The detail editors' captions, in the order of `CountForm::Detail_Values`.
const char* const kDetailCaptions[kDetailCount] = {
    "Characters:",  "Alphanumeric:", "Symbols:",     "Spaces:",       "Hard returns:",      "Page breaks:",
    "Words:",       "Tabs:",         "Bullets:",     "Bold, etc:",    "Indents,etc:",       "Font changes:",
    "Footer characters:", "Footer words:"};

// Their hints: a count's label and editor share the hint of what it counts.
const unsigned kDetailHints[kDetailCount] = {2500, 2501, 2502, 2503, 2504, 2505, 2506,
                                             2507, 2508, 2509, 2510, 2511, 2512, 2513};

// The "What to count:" boxes, each with the hint of the count it adds to the lines.
struct FlagBox {
    CountFlag flag;
    const char* caption;
    unsigned hint;
};
const FlagBox kFlagBoxes[] = {
    {kCountSymbols, "Symbols", 2502},
    {kCountSpaces, "Spaces", 2503},
    {kCountReturns, "Hard returns", 2504},
    {kCountPages, "Page breaks", 2505},
    {kCountTabs, "Tabs", 2507},
    {kCountBullets, "Bullets", 2508},
    {kCountBold, "Bold, Italic, Underline", 2509},
    {kCountIndents, "Indents, Left, Center, Right", 2510},
    {kCountFont, "Font Change", 2511},
    {kCountFooters, "Footers, Headers", 2512},
};

// The hint of the label and the editor together.
void hint_both(QWidget* label, QWidget* control, unsigned id)
{
    Set_Hint_From_Res(label, id);
    Set_Hint_From_Res(control, id);
}

// Captions of the "Reports include" boxes, indexed like report_page.include.
const char* const kReportCaptions[kReportFlagTotal] = {"Company", "Typist", "Client",     "Document name",
                                                       "Date",    "Time",   "Line count", "Word count",
                                                       "Character count", "Cost"};

// The QSignalBlocker stops clear, addItem and setCurrentIndex from firing currentIndexChanged, so
// refilling neither writes back into the list nor changes the configuration. A selected value of
// -1 leaves no item current.
void fill_combo(QComboBox* combo, const ChoiceList& list)
{
    const QSignalBlocker block(combo);
    combo->clear();
    for (const std::string& item : list.items)
        combo->addItem(q(item));
    combo->setCurrentIndex(list.selected);
}

// Maps a row index to its ChoiceList in the order of the "Report data" rows: client, company,
// typist, template. i must be 0 to 3.
ChoiceList& name_list(ReportOptionsPage& page, int i)
{
    ChoiceList* lists[] = {&page.client, &page.company, &page.typist, &page.templates};
    return *lists[i];
}

// Moves `window` so that its frame's centre is `centre`.
void Centre_Window(QWidget* window, QPoint centre)
{
    // frameGeometry includes the title bar, and move places the frame. For example, a 400×300
    // frame centred on (960,540) moves to (760,390).
    const QRect frame = window->frameGeometry();
    window->move(centre - QPoint(frame.width() / 2, frame.height() / 2));
}

}  // namespace

void DropDownCombo::showPopup()
{
    // The signal goes out before the base shows the list, so its handlers (take_form, then
    // Config_Drop_Down) run before the items appear.
    emit droppedDown();
    QComboBox::showPopup();
}

// ---- the input dialog ----

TDetail_Form::TDetail_Form(QWidget* owner, const DetailSetup& setup, const std::string& text)
    : QDialog(owner), setup_(setup)
{
    // Caption, prompt and note are resource strings named by setup. The editor starts with the
    // caller's text, capped at kDetailEntryLimit characters.
    setWindowTitle(q(res_string(setup.caption)));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(q(res_string(setup.prompt)), this));
    entry = new QLineEdit(q(text), this);
    entry->setMaxLength(static_cast<int>(kDetailEntryLimit));
    layout->addWidget(entry);
    auto* note = new QLabel(this);
    note->setText(q(res_string(setup.note)));
    layout->addWidget(Make_Note_Panel(note, QMargins(8, 6, 8, 6)));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_button = new QPushButton(QStringLiteral("OK"), this);
    cancel_button = new QPushButton(QStringLiteral("Cancel"), this);
    // Only OK is the default button, so Enter goes through the validation in OK_buttonClick.
    // Cancel rejects without any check.
    ok_button->setDefault(true);
    buttons->addWidget(ok_button);
    buttons->addWidget(cancel_button);
    layout->addLayout(buttons);
    connect(ok_button, &QPushButton::clicked, this, &TDetail_Form::OK_buttonClick);
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
    // Sizing happens before the first show, so that showEvent centres the final frame.
    adjustSize();
}

void TDetail_Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Asked by the command it stands in the screen's centre, asked from the statistics window over it.
    QWidget* owner = setup_.owner_centre ? parentWidget() : nullptr;
    // The base showEvent runs first. Without an owner centre, the dialog uses the centre of its
    // screen's available area, which leaves out task bars.
    Centre_Window(this, owner ? owner->frameGeometry().center() : screen()->availableGeometry().center());
}

std::string TDetail_Form::entry_text() const { return plat::from_qstring(entry->text()); }

// Validate_Detail_Entry returns a negative value for a good entry, and otherwise the position of
// the offending character. After the message, the dialog comes back forward and selects that one
// character. For empty text the length is 0, which only places the cursor.
void TDetail_Form::OK_buttonClick()
{
    const std::string text = entry_text();
    const int bad = Validate_Detail_Entry(text, setup_);
    if (bad < 0) {
        accept();
        return;
    }
    // The message box is owned by the main window, so raise and activateWindow are needed
    // afterwards to put this dialog back in front.
    Res_Message_Box(program_services().main_window, setup_.error, setup_.caption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    raise();
    activateWindow();
    entry->setFocus();
    entry->setSelection(bad, text.empty() ? 0 : 1);
}

// ---- the statistics window ----

TCount_Form::TCount_Form(QWidget* owner, CountForm& form, std::function<void(int topic)> help)
    : QDialog(owner), form_(form), help_(std::move(help))
{
    setWindowTitle(QStringLiteral("Statistics"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    // The pages are built before any connect below, because the page builders create gross_button,
    // name_button, save_button and config_combo, which are null until then.
    pages->addTab(report_page(), QStringLiteral("Word and Line Counts "));
    pages->addTab(detail_page(), QStringLiteral("Counts in Detail "));
    pages->addTab(count_options_page(), QStringLiteral("Count Options "));
    pages->addTab(report_options_page(), QStringLiteral("Report Options "));
    layout->addWidget(pages);

    auto* row = new QHBoxLayout;
    close_button = new QPushButton(QStringLiteral("&Close"), this);
    cancel_button = new QPushButton(QStringLiteral("Cancel"), this);
    help_button = new QPushButton(QStringLiteral("&Help"), this);
    log_button = new QPushButton(QStringLiteral("&Log"), this);
    print_button = new QPushButton(QStringLiteral("&Print"), this);
    mirror_combo = new DropDownCombo(this);
    mirror_combo->setMinimumWidth(140);
    for (QPushButton* b : {close_button, cancel_button, help_button, log_button, print_button})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(mirror_combo);
    layout->addLayout(row);
    // The filter catches Shift+right-click on Log and Print; see eventFilter.
    log_button->installEventFilter(this);
    print_button->installEventFilter(this);
    Set_Hint_From_Res(log_button, 2530);
    Set_Hint_From_Res(print_button, 2531);
    Set_Hint_From_Res(mirror_combo, 2529);

    connect(pages, &QTabWidget::currentChanged, this, &TCount_Form::turn_page);
    // take_form runs first so that Close_Click sees the current edits. close() then goes through
    // closeEvent, which asks Close_Query.
    connect(close_button, &QPushButton::clicked, this, [this] {
        take_form();
        form_.Close_Click();
        close();
    });
    // reject reaches the override of done, which asks Close_Query only while form_.cancelled is
    // false.
    connect(cancel_button, &QPushButton::clicked, this, [this] {
        form_.Cancel_Click();
        reject();
    });
    connect(help_button, &QPushButton::clicked, this, [this] {
        if (help_)
            help_(kCountHelpTopic);
    });
    // activateWindow brings the statistics window back forward once logging returns.
    connect(log_button, &QPushButton::clicked, this, [this] {
        take_form();
        form_.Log_Click();
        activateWindow();
    });
    connect(print_button, &QPushButton::clicked, this, &TCount_Form::print);
    connect(gross_button, &QPushButton::clicked, this, [this] {
        form_.Enter_Gross_Lines();
        show_form();
    });
    connect(name_button, &QPushButton::clicked, this, [this] {
        form_.Enter_Document_Name();
        show_form();
    });
    connect(save_button, &QPushButton::clicked, this, [this] {
        take_form();
        form_.Save_Current_Config();
    });
    // When either list drops down, the unsaved edits go into the rules first, and Config_Drop_Down
    // then runs on them.
    for (DropDownCombo* combo : {config_combo, mirror_combo})
        connect(combo, &DropDownCombo::droppedDown, this, [this] {
            take_form();
            form_.Config_Drop_Down();
        });
    connect(config_combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Ignores index changes that show_form itself makes while it refills the combo.
        if (showing_)
            return;
        take_form();
        form_.Config_Change(index);
        show_form();
    });
    connect(mirror_combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (showing_)
            return;
        take_form();
        form_.Mirror_Change(index);
        show_form();
    });
    // The window has no default button: Enter would otherwise run the first button after the focus, which
    // on the detail page is "Enter Gross Line Count" and could replace the counted document by a guess.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    // The first fill of every control from the rules, before the window is shown.
    show_form();
}

QWidget* TCount_Form::report_page()
{
    // A read-only view that show_form refills from report.report_rtf.
    report_editor = new QTextEdit;
    report_editor->setReadOnly(true);
    report_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    report_editor->setMinimumSize(440, 260);
    return report_editor;
}

QWidget* TCount_Form::detail_page()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* box = new QGroupBox(QStringLiteral("Detailed Counts:"));
    auto* counts = new QGridLayout(box);
    // The editors stand in two columns of seven. Index i goes to row i % 7, with its label in
    // column (i / 7) * 2 and the editor just right of it. For example, i = 9 ("Bold, etc:") lands
    // at row 2, columns 2 and 3.
    for (std::size_t i = 0; i < kDetailCount; ++i) {
        details[i] = new QLineEdit;
        details[i]->setReadOnly(true);
        details[i]->setMaximumWidth(90);
        const int r = static_cast<int>(i % 7);
        const int c = static_cast<int>(i / 7) * 2;
        auto* label = new QLabel(q(kDetailCaptions[i]));
        hint_both(label, details[i], kDetailHints[i]);
        counts->addWidget(label, r, c);
        counts->addWidget(details[i], r, c + 1);
    }
    // The counts box spans all three columns, above the rows for line count and document name.
    grid->addWidget(box, 0, 0, 1, 3);
    line_count = new QLineEdit;
    line_count->setReadOnly(true);
    // Only show_form writes this field; the gross-line button is the user's way to change it.
    line_count->setMaxLength(10);
    gross_button = new QPushButton(QStringLiteral("Enter Gross Line Count"));
    document_name = new QLineEdit;
    document_name->setReadOnly(true);
    name_button = new QPushButton(QStringLiteral("Enter Document Name"));
    Set_Hint_From_Res(line_count, 2514);
    Set_Hint_From_Res(gross_button, 2515);
    Set_Hint_From_Res(document_name, 2516);
    Set_Hint_From_Res(name_button, 2517);
    grid->addWidget(new QLabel(QStringLiteral("Line Count:")), 1, 0);
    grid->addWidget(line_count, 1, 1);
    grid->addWidget(gross_button, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Document Name:")), 2, 0);
    grid->addWidget(document_name, 2, 1);
    grid->addWidget(name_button, 2, 2);
    return page;
}

QWidget* TCount_Form::count_options_page()
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    auto* what = new QGroupBox(QStringLiteral("What to count:"));
    auto* what_layout = new QVBoxLayout(what);
    // This box is always checked and disabled. It is not in kFlagBoxes, so take_form never reads
    // it.
    auto* alnum = new QCheckBox(QStringLiteral(" Alphanumeric"));
    alnum->setChecked(true);
    alnum->setEnabled(false);
    // The one control stands for both the caption and the box: it takes the alphanumerics' hint.
    Set_Hint_From_Res(alnum, 2501);
    what_layout->addWidget(alnum);
    // count_boxes is indexed by the flag itself, so only the flags in kFlagBoxes get a box. Other
    // slots, such as kCountOncePerPage, stay nullptr and are set from other controls.
    for (const FlagBox& f : kFlagBoxes) {
        count_boxes[f.flag] = new QCheckBox(q(f.caption));
        Set_Hint_From_Res(count_boxes[f.flag], f.hint);
        what_layout->addWidget(count_boxes[f.flag]);
    }
    row->addWidget(what);

    auto* right = new QVBoxLayout;
    auto* how = new QGroupBox(QStringLiteral("How to count:"));
    auto* how_layout = new QGridLayout(how);
    Set_Hint_From_Res(how, 2519);
    const char* methods[3][3] = {
        {"AAMT method:", "Line count obtained by dividing characters ", "from selected features by line length."},
        {"Simplified method:", "Line count obtained by dividing characters", "(without spaces) by 55."},
        {"Gross lines:", "(Manual entry of gross line count.)", ""}};
    const CountMethod kinds[3] = {CountMethod::Aamt, CountMethod::Simplified, CountMethod::Gross};
    // Button i stands for kinds[i]. show_form checks method_buttons[Count_Method_Of(...)], so the
    // method's integer value must be its position in this order.
    for (int i = 0; i < 3; ++i) {
        method_buttons[i] = new QRadioButton(q(methods[i][0]));
        how_layout->addWidget(method_buttons[i], i * 2, 0);
        // Each description spans two grid rows beside its button. The second line is added only
        // when it is non-empty, so "Gross lines" shows a single line.
        how_layout->addWidget(new QLabel(q(methods[i][1]) + (methods[i][2][0] ? "\n" + q(methods[i][2]) : "")),
                              i * 2, 1, 2, 1);
        // The rules choose the method, then show_form redraws everything, including whether
        // line_length is enabled.
        connect(method_buttons[i], &QRadioButton::clicked, this, [this, kind = kinds[i]] {
            take_form();
            form_.Select_Count_Method(kind);
            show_form();
        });
    }
    auto* length_row = new QHBoxLayout;
    line_length = new QLineEdit;
    line_length->setMaximumWidth(50);
    auto* characters = new QLabel(QStringLiteral("characters."));
    hint_both(line_length, characters, 2520);
    length_row->addWidget(new QLabel(QStringLiteral("Line Length:")));
    length_row->addWidget(line_length);
    length_row->addWidget(characters);
    length_row->addStretch();
    // Row 6 lies below the three two-row method blocks, which take rows 0 to 5.
    how_layout->addLayout(length_row, 6, 0, 1, 2);
    right->addWidget(how);
    auto* footers = new QGroupBox(QStringLiteral("Footers and Headers:"));
    auto* footer_layout = new QVBoxLayout(footers);
    Set_Hint_From_Res(footers, 2522);
    // Button 0 stands for kCountOncePerPage set and button 1 for it cleared, both in show_form and
    // in take_form.
    footer_buttons[0] = new QRadioButton(QStringLiteral("Counted once per page"));
    footer_buttons[1] = new QRadioButton(QStringLiteral("Counted once per document"));
    footer_layout->addWidget(footer_buttons[0]);
    footer_layout->addWidget(footer_buttons[1]);
    right->addWidget(footers);
    right->addStretch();
    row->addLayout(right);
    return page;
}

QWidget* TCount_Form::report_options_page()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* include = new QGroupBox(QStringLiteral("Reports include:"));
    auto* include_layout = new QGridLayout(include);
    Set_Hint_From_Res(include, 2523);
    for (int i = 0; i < kReportFlagTotal; ++i) {
        report_boxes[i] = new QCheckBox(q(kReportCaptions[i]));
        // The boxes are laid out in columns of five: row i % 5, column i / 5. For example, "Word
        // count" (i = 7) sits at row 2, column 1.
        include_layout->addWidget(report_boxes[i], i % 5, i / 5);
    }
    grid->addWidget(include, 0, 0);
    auto* costs = new QGroupBox(QStringLiteral("Unit costs:"));
    auto* cost_layout = new QGridLayout(costs);
    Set_Hint_From_Res(costs, 2524);
    const char* cost_captions[] = {"Per Line:", "Per 100 Words:", "Per 1000 Characters:"};
    // Cost button i stands for CostMethod value i + 1. A click only runs take_form and show_form,
    // which leaves just the chosen price field enabled.
    for (int i = 0; i < kCostKindTotal; ++i) {
        cost_buttons[i] = new QRadioButton(q(cost_captions[i]));
        prices[i] = new QLineEdit;
        prices[i]->setMaxLength(static_cast<int>(kPriceTextLimit));
        prices[i]->setMaximumWidth(80);
        cost_layout->addWidget(cost_buttons[i], i, 0);
        cost_layout->addWidget(prices[i], i, 1);
        connect(cost_buttons[i], &QRadioButton::clicked, this, [this] {
            take_form();
            show_form();
        });
    }
    grid->addWidget(costs, 1, 0);
    auto* data = new QGroupBox(QStringLiteral("Report data:"));
    auto* data_layout = new QGridLayout(data);
    const char* list_captions[] = {"Client:", "Company:", "Typist:", "Template:"};
    // Edit on row i passes i as the list kind to Show_Edit_Entry, which edits the rules' list
    // through a ChoiceListCombo. Names_List_Edited(i) runs once that modal dialog returns.
    for (int i = 0; i < 4; ++i) {
        name_lists[i] = new QComboBox;
        name_lists[i]->setMinimumWidth(140);
        auto* label = new QLabel(q(list_captions[i]));
        hint_both(label, name_lists[i], 2525 + static_cast<unsigned>(i));
        data_layout->addWidget(label, i, 0);
        data_layout->addWidget(name_lists[i], i, 1);
        edit_buttons[i] = new QPushButton(QStringLiteral("Edit"));
        Set_Hint_From_Res(edit_buttons[i], 2532 + static_cast<unsigned>(i));
        data_layout->addWidget(edit_buttons[i], i, 2);
        connect(edit_buttons[i], &QPushButton::clicked, this, [this, i] {
            take_form();
            ChoiceListCombo combo(name_list(form_.report_page, i));
            Show_Edit_Entry(this, &combo, i);
            form_.Names_List_Edited(i);
            show_form();
        });
        // The user's choice goes straight into the list's selected index; the guard skips refills
        // made by show_form.
        connect(name_lists[i], &QComboBox::currentIndexChanged, this, [this, i](int index) {
            if (!showing_)
                name_list(form_.report_page, i).selected = index;
        });
    }
    data_layout->addWidget(new QLabel(QStringLiteral("Configuration name:")), 4, 0);
    config_combo = new DropDownCombo;
    Set_Hint_From_Res(config_combo, 2529);
    data_layout->addWidget(config_combo, 4, 1);
    edit_buttons[4] = new QPushButton(QStringLiteral("Edit"));
    Set_Hint_From_Res(edit_buttons[4], 2536);
    data_layout->addWidget(edit_buttons[4], 4, 2);
    // Edit_Config_Begin and Edit_Config_End bracket the modal edit of the configuration list,
    // which runs with the NamesList::configuration kind.
    connect(edit_buttons[4], &QPushButton::clicked, this, [this] {
        take_form();
        form_.Edit_Config_Begin();
        ChoiceListCombo combo(form_.report_page.configs);
        Show_Edit_Entry(this, &combo, static_cast<int>(NamesList::configuration));
        form_.Edit_Config_End();
        show_form();
    });
    save_button = new QPushButton(QStringLiteral("Save"));
    Set_Hint_From_Res(save_button, 2537);
    data_layout->addWidget(save_button, 5, 2);
    grid->addWidget(data, 0, 1, 2, 1);
    return page;
}

void TCount_Form::show_form()
{
    // showing_ stays raised for the whole refresh, so the handlers that check it ignore these
    // programmatic changes. Empty RTF clears the editor instead of being parsed.
    showing_ = true;
    const CountForm& f = form_;
    if (f.report.report_rtf.empty())
        report_editor->clear();
    else
        plat::read_rtf_into_document(f.report.report_rtf, *report_editor->document());
    const auto values = f.Detail_Values();
    for (std::size_t i = 0; i < kDetailCount; ++i)
        details[i]->setText(q(values[i]));
    line_count->setText(q(f.line_count));
    document_name->setText(q(f.document_name));
    for (const FlagBox& b : kFlagBoxes)
        count_boxes[b.flag]->setChecked(f.count_page.flags[b.flag]);
    method_buttons[static_cast<int>(Count_Method_Of(f.count_page))]->setChecked(true);
    line_length->setText(q(f.count_page.line_length));
    line_length->setEnabled(f.count_page.line_length_enabled);
    // The flag kCountOncePerPage picks which of the two footer buttons is checked.
    footer_buttons[f.count_page.flags[kCountOncePerPage] ? 0 : 1]->setChecked(true);
    for (int i = 0; i < kReportFlagTotal; ++i)
        report_boxes[i]->setChecked(f.report_page.include[i]);
    // A CostMethod value of 2 gives index 1 ("Per 100 Words"). None gives -1, which matches no i,
    // so no cost button is checked and every price field is disabled.
    const int method = static_cast<int>(f.report_page.method) - 1;
    for (int i = 0; i < kCostKindTotal; ++i) {
        // A configuration may price nothing: exclusive radio buttons would keep the last choice checked, and
        // saving would then give that configuration a method it does not have.
        cost_buttons[i]->setAutoExclusive(false);
        cost_buttons[i]->setChecked(i == method);
        cost_buttons[i]->setAutoExclusive(true);
        prices[i]->setText(q(f.report_page.prices[i]));
        prices[i]->setEnabled(i == method);
    }
    // fill_combo blocks each combo's signals while it refills it.
    for (int i = 0; i < 4; ++i)
        fill_combo(name_lists[i], name_list(form_.report_page, i));
    fill_combo(config_combo, f.report_page.configs);
    fill_combo(mirror_combo, f.mirror);
    showing_ = false;
}

// Reads only the editable option controls. The detail editors, line count and document name come
// from the rules, and the combos write their picks at once through their own handlers.
void TCount_Form::take_form()
{
    CountForm& f = form_;
    for (const FlagBox& b : kFlagBoxes)
        f.count_page.flags[b.flag] = count_boxes[b.flag]->isChecked();
    f.count_page.flags[kCountOncePerPage] = footer_buttons[0]->isChecked();
    f.count_page.line_length = plat::from_qstring(line_length->text());
    for (int i = 0; i < kReportFlagTotal; ++i)
        f.report_page.include[i] = report_boxes[i]->isChecked();
    // The method starts as None, so it stays None when no cost button is checked.
    f.report_page.method = CostMethod::None;
    for (int i = 0; i < kCostKindTotal; ++i) {
        if (cost_buttons[i]->isChecked())
            f.report_page.method = static_cast<CostMethod>(i + 1);
        // Every price is read, disabled fields included, so the unused prices keep their text.
        f.report_page.prices[i] = plat::from_qstring(prices[i]->text());
    }
}

void TCount_Form::turn_page(int to)
{
    // Ignores page changes that happen during show_form.
    if (showing_)
        return;
    // Turn_Page checks the page being left against the controls' current values, so take_form must
    // run first. Setting the tab back under the signal blocker keeps this handler from running
    // again.
    take_form();
    if (!form_.Turn_Page(to)) {
        // The page left did not pass its check: it comes back, with what the check put right.
        const QSignalBlocker block(pages);
        pages->setCurrentIndex(form_.page);
    }
    show_form();
}

void TCount_Form::print()
{
    // Nothing is printed when there is no dialogs module or the print dialog is cancelled. The
    // report editor's content is printed under kCountPrintTitle.
    TQXDialogsModule* dialogs = QXDialogs();
    if (!dialogs || !dialogs->Execute_Print_Dialog())
        return;
    TextEditRichEdit rich(report_editor);
    Print_Rich_Edit(rich, kCountPrintTitle);
}

void TCount_Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window is centred on its screen's available area each time it is shown.
    Centre_Window(this, screen()->availableGeometry().center());
}

void TCount_Form::done(int result)
{
    // Only rejects that come while form_.cancelled is false are questioned. A refused Close_Query
    // redraws the controls and keeps the window open.
    if (result == QDialog::Rejected && !form_.cancelled) {
        // The close box: asked like Close, without saving the configuration.
        take_form();
        if (!form_.Close_Query()) {
            show_form();
            return;
        }
    }
    QDialog::done(result);
}

// Reached from close(), for instance through the Close button. QDialog::done is called by name to
// skip this class's override of done, so Close_Query is not asked a second time.
void TCount_Form::closeEvent(QCloseEvent* event)
{
    take_form();
    if (!form_.Close_Query()) {
        show_form();
        event->ignore();
        return;
    }
    event->accept();
    // The result is Rejected when the rules mark the form cancelled, and Accepted otherwise.
    QDialog::done(form_.cancelled ? QDialog::Rejected : QDialog::Accepted);
}

void TCount_Form::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        if (help_)
            help_(kCountHelpTopic);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Esc is routed through the Cancel button, so it runs Cancel_Click instead of the plain
        // reject QDialog gives Esc by default.
        cancel_button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TCount_Form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton && (mouse->modifiers() & Qt::ShiftModifier)) {
            // Shift+right-click on Print shows Plain_Text_Box, and on Log shows Rtf_Code_Box.
            // Returning true consumes the press, so the button does not act on it.
            const auto [caption, text] = watched == print_button ? form_.Plain_Text_Box() : form_.Rtf_Code_Box();
            plat::message_box(program_services().main_window, text, caption, plat::MB_OK);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Install_Count_Windows(const std::function<void(int topic)>& help)
{
    // The input runner opens TDetail_Form over the statistics window while that window is open,
    // and over the main window otherwise. It returns false on Cancel, leaving entry unchanged.
    Set_Count_Runners(
        [](const DetailSetup& setup, std::string& entry) {
            QWidget* owner = open_form() ? static_cast<QWidget*>(open_form())
                                         : plat::widget_of(program_services().main_window);
            TDetail_Form dialog(owner, setup, entry);
            if (dialog.exec() != QDialog::Accepted)
                return false;
            entry = dialog.entry_text();
            return true;
        },
        [help](CountForm& form) {
            // The long hint pauses last only while the window runs. open_form is cleared after
            // exec, so input dialogs asked for later open over the main window.
            Set_Long_Hint_Pauses();
            TCount_Form window(plat::widget_of(program_services().main_window), form, help);
            open_form() = &window;
            window.exec();
            open_form() = nullptr;
            Restore_Hint_Pauses();
        });
}

// Tests use this to reach the open window.
TCount_Form* Count_Form_Window() { return open_form(); }

}  // namespace qx
