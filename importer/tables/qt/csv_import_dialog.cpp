/*
 * Shows a TCSVImport_Form as a resizable Qt wizard: a note panel, two field lists with labels,
 * four arrow tool buttons, Close and Import, and a two-panel status bar. Buttons and clicks go
 * through act, which calls a form method, redraws every widget from the form with show_form, then
 * accepts once the form reports a nonzero Modal_Result. Selections flow the other way through
 * take_selection into the form's FieldLists; the showing_ flag keeps show_form's own widget
 * updates from being copied back. The constructor creates widgets without positions; arrange
 * places them from Arrange_Import_Form on each show and resize.
 */
#include "importer/tables/qt/csv_import_dialog.h"

#include "core/strings/string_table.h"
#include "importer/tables/qt/dialog_look.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/gdi.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace qx::imp {

namespace {

// One arrow button: its text sits under a standard style icon, and its tooltip is the form's hint
// for that control.
QToolButton* speed_button(const char* caption, QStyle::StandardPixmap glyph, WizardControl hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(QString::fromLatin1(caption));
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(false);
    button->setToolTip(plat::to_qstring(TCSVImport_Form::Hint(hint)));
    return button;
}

// ExtendedSelection is only the starting mode; show_list switches each list to what the form's
// FieldList asks for on every refresh. Uniform sizes and the fixed item height keep every row 14
// pixels high.
QListWidget* field_list(WizardControl hint, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setFont(Dialog_Font(false));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setUniformItemSizes(true);
    list->setStyleSheet(QStringLiteral("QListWidget::item { height: 14px; }"));
    list->setToolTip(plat::to_qstring(TCSVImport_Form::Hint(hint)));
    return list;
}

QLabel* list_label(const char* caption, QListWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    // The buddy makes the label's mnemonic, such as Alt+F for "All &Fields", move focus to its
    // list.
    label->setBuddy(buddy);
    Paint_Background(label, kWizardNoteColour);
    return label;
}

void show_list(QListWidget* widget, const FieldList& list)
{
    widget->setSelectionMode(list.multi_select ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
    // Rows are rebuilt only when the counts differ; with equal counts the existing rows are reused
    // and only their text and selection are rewritten. Example: form 6 items, widget 5 rows means
    // clear and add 6; form 5, widget 5 means in-place update.
    if (widget->count() != list.Count()) {
        widget->clear();
        for (const std::string& item : list.items)
            widget->addItem(plat::to_qstring(item));
    }
    for (int i = 0; i < list.Count(); ++i) {
        QListWidgetItem* item = widget->item(i);
        item->setText(plat::to_qstring(list.items[static_cast<std::size_t>(i)]));
        item->setSelected(list.selected[static_cast<std::size_t>(i)]);
    }
    // A current index outside 0..Count-1, such as -1, leaves the widget's current row alone.
    // NoUpdate moves the current item without disturbing the selection set just above.
    if (list.current >= 0 && list.current < list.Count())
        widget->setCurrentRow(list.current, QItemSelectionModel::NoUpdate);
}

}  // namespace

CsvImportDialog::CsvImportDialog(TCSVImport_Form& form, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      form_(form)
{
    // Stored first because both the minimum size below and every later layout read metrics_.
    metrics_.caption_height = plat::caption_height();
    setWindowTitle(QString::fromLatin1(kImportPropertiesCaption));
    setFont(Dialog_Font());

    note_panel_ = new QFrame(this);
    Paint_Background(note_panel_, kWizardNoteColour);
    note_ = new QLabel(note_panel_);
    note_->setAlignment(Qt::AlignCenter);
    Paint_Background(note_, kWizardNoteColour);

    all_ = field_list(WizardControl::All_Fields, this);
    used_ = field_list(WizardControl::Used_Fields, this);
    all_label_ = list_label("All &Fields", all_, this);
    used_label_ = list_label("&The Used Fields", used_, this);

    add_ = speed_button("&Add", QStyle::SP_ArrowRight, WizardControl::Add, this);
    back_ = speed_button("&Back", QStyle::SP_ArrowLeft, WizardControl::Back, this);
    up_ = speed_button("&Up", QStyle::SP_ArrowUp, WizardControl::Up, this);
    down_ = speed_button("&Down", QStyle::SP_ArrowDown, WizardControl::Down, this);
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    import_ = new QPushButton(QStringLiteral("&Import"), this);
    import_->setToolTip(plat::to_qstring(TCSVImport_Form::Hint(WizardControl::Import)));

    status_bar_ = new QFrame(this);
    // The status bar's tooltip is the string-table text whose id the form gives.
    status_bar_->setToolTip(plat::to_qstring(res_string(form.Status_Hint_Id())));
    for (QLabel*& panel : status_) {
        panel = new QLabel(status_bar_);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setFont(Dialog_Font(false));
    }

    connect(add_, &QToolButton::clicked, this, [this] { act(&TCSVImport_Form::Press_Add); });
    connect(back_, &QToolButton::clicked, this, [this] { act(&TCSVImport_Form::Press_Back); });
    connect(up_, &QToolButton::clicked, this, [this] { act(&TCSVImport_Form::Press_Up); });
    connect(down_, &QToolButton::clicked, this, [this] { act(&TCSVImport_Form::Press_Down); });
    connect(import_, &QPushButton::clicked, this, [this] { act(&TCSVImport_Form::Press_Import); });
    connect(close_, &QPushButton::clicked, this, [this] { act(&TCSVImport_Form::Press_Close); });
    // Selection changes are copied into the form without a redraw; those raised while show_form
    // fills the lists are ignored by take_selection.
    connect(all_, &QListWidget::itemSelectionChanged, this, [this] { take_selection(all_, form_.All_Fields()); });
    connect(used_, &QListWidget::itemSelectionChanged, this, [this] { take_selection(used_, form_.Used_Fields()); });
    // A single click in All Fields is an action only in CSV mode; otherwise the click just changes
    // the selection.
    connect(all_, &QListWidget::itemClicked, this, [this] {
        if (form_.Csv_Mode())
            act(&TCSVImport_Form::AllFields_ListClick);
    });
    // The clicked row goes to the form and the wizard is redrawn, but this path bypasses act and
    // never tests Modal_Result, so a double-click alone never closes the wizard.
    connect(used_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        form_.Double_Click_Used(used_->row(item));
        show_form();
    });
    // Escape or the window's close button closes the form's window only while no action has set a
    // result; the runner repeats the same test after exec.
    connect(this, &QDialog::rejected, this, [this] {
        if (form_.Modal_Result() == 0)
            form_.Close_Window();
    });

    // A minimum width above zero in the program-wide csv_import_state is taken as is; otherwise
    // the minimum is computed from metrics_. These sizes include the caption, so its height is
    // subtracted for Qt's client size: 400 high with a 20-pixel caption gives a 380 minimum.
    const ImportFormMinSize min = csv_import_state().min_size.width > 0 ? csv_import_state().min_size
                                                                         : Compute_Min_Size(metrics_);
    setMinimumSize(min.width, min.height - metrics_.caption_height);
    // Opens at the form's default client size, grown to the minimum on either side where that is
    // larger.
    resize(std::max(TCSVImport_Form::kClientWidth, min.width),
           std::max(TCSVImport_Form::kClientHeight, min.height - metrics_.caption_height));
    // Filled before centring; Centre_Dialog reads the size just set by resize.
    show_form();
    Centre_Dialog(this, owner);
}

void CsvImportDialog::act(void (TCSVImport_Form::*action)())
{
    (form_.*action)();
    show_form();
    if (form_.Modal_Result() != 0)
        accept();
}

void CsvImportDialog::take_selection(QListWidget* list, FieldList& into)
{
    if (showing_)
        return;
    // Only rows present in both are copied: with 5 widget rows and 4 form items, only the first 4
    // flags change. The form's current becomes the widget's current row, -1 when there is none.
    for (int i = 0; i < list->count() && i < into.Count(); ++i)
        into.selected[static_cast<std::size_t>(i)] = list->item(i)->isSelected();
    into.current = list->currentRow();
}

void CsvImportDialog::show_form()
{
    // Set around the updates because clear and setSelected emit itemSelectionChanged; without it
    // take_selection would write half-applied selections back into the form mid-refresh.
    showing_ = true;
    show_list(all_, form_.All_Fields());
    show_list(used_, form_.Used_Fields());
    note_->setText(plat::to_qstring(form_.Note_Text()));
    QPalette palette = note_->palette();
    // WindowText is the label's text colour, so the note's colour follows the form on every
    // redraw.
    palette.setColor(QPalette::WindowText, To_QColor(form_.Note_Colour()));
    note_->setPalette(palette);
    for (int i = 0; i < 2; ++i)
        status_[i]->setText(plat::to_qstring(form_.Status_Panel(i)));
    showing_ = false;
}

void CsvImportDialog::arrange()
{
    // The minimum is recomputed here for its list_height; the stored minimum used in the
    // constructor plays no part in layout.
    const ImportFormMinSize min = Compute_Min_Size(metrics_);
    const ImportFormLayout l = Arrange_Import_Form(width(), height(), metrics_, min.list_height);
    Place(note_panel_, l.note);
    // Same inset as the fields dialog's note: 4 pixels at the sides, 2 top and bottom.
    note_->setGeometry(4, 2, l.note.width - 8, l.note.height - 4);
    Place(all_label_, l.all_label);
    Place(used_label_, l.used_label);
    Place(all_, l.all_list);
    Place(used_, l.used_list);
    Place(add_, l.add);
    Place(back_, l.back);
    Place(up_, l.up);
    Place(down_, l.down);
    Place(close_, l.close);
    Place(import_, l.import);
    Place(status_bar_, l.status);
    // The first panel takes status_panel_width and the second the rest: a 500-wide bar with a 200
    // panel width puts the second at x 200, 300 wide.
    status_[0]->setGeometry(0, 0, l.status_panel_width, l.status.height);
    status_[1]->setGeometry(l.status_panel_width, 0, l.status.width - l.status_panel_width, l.status.height);
}

// The base handler runs first so width() and height() already hold the new size when arrange reads
// them.
void CsvImportDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    arrange();
}

// Arranging on show gives the widgets their places the first time the wizard appears, whatever
// size it opens at.
void CsvImportDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    arrange();
}

void Install_Import_Wizard_Dialog()
{
    // After exec the form's window is closed if no action set a result, whichever way the dialog
    // ended.
    Set_Import_Wizard_Runner([](TCSVImport_Form& form) {
        CsvImportDialog dialog(form, Owner_Widget(form.Owner()));
        dialog.exec();
        if (form.Modal_Result() == 0)
            form.Close_Window();
    });
}

}  // namespace qx::imp
