/*
 * Shows a TProductivity_form as a fixed-size dialog. A column of captions from kLabels stands
 * beside two sunken panels of read-only edits, one for the session column and one for the history
 * column, with a note and Close, Print and Reset History buttons below. show_columns copies the
 * form's columns into the edits, at construction and again after a reset has gone through. Keys
 * and buttons are handed to the form. Printing loads the form's Print_Lines into a text edit and
 * prints it once the print dialog is confirmed.
 */
#include "windows/tools/qt/tool_window_views.h"

#include "core/dialogs/dialogs_module.h"
#include "core/hints/qt/hint_from_res.h"
#include "core/dialogs/qt/print_rich_edit.h"
#include "core/dialogs/qt/text_edit_rich_edit.h"
#include "core/strings/string_table.h"
#include "platform/qt/ansi_text.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qx {

namespace {

// Background colour of the value panels and the note, applied by paint.
const QColor kPanelColour(230, 226, 218);

void paint(QWidget* widget)
{
    // Autofill is what makes the palette's Window colour get painted behind the widget.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, kPanelColour);
    widget->setPalette(palette);
}

QLineEdit* value_edit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    edit->setMinimumWidth(110);
    return edit;
}

void set_column(const std::array<QLineEdit*, 7>& edits, const ProductivityColumn& col)
{
    // In kLabels order, so edit i shows the value captioned by kLabels[i].
    const std::string* values[] = {&col.date, &col.keys, &col.saved, &col.obtained,
                                   &col.percent, &col.gain, &col.ratio};
    for (int i = 0; i < 7; ++i)
        edits[i]->setText(plat::to_qstring(*values[i]));
}

}  // namespace

ProductivityView::ProductivityView(TProductivity_form& form) : form_(form)
{
    setWindowTitle(QStringLiteral("Productivity"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    QFont bold = font();
    bold.setBold(true);
    // The dialog's font is set to bold, and its child widgets inherit it.
    setFont(bold);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    auto* session_label = new QLabel(QStringLiteral("SESSION"), this);
    auto* history_label = new QLabel(QStringLiteral("HISTORY"), this);
    session_label->setAlignment(Qt::AlignCenter);
    history_label->setAlignment(Qt::AlignCenter);
    // Hint numbers run from kStrProductivityHintFirst for SESSION, +1 for HISTORY, and +2 to +8
    // for the seven rows. A row's label and both of its edits share the same hint.
    Set_Hint_From_Res(session_label, kStrProductivityHintFirst);
    Set_Hint_From_Res(history_label, kStrProductivityHintFirst + 1);
    grid->addWidget(session_label, 0, 1);
    grid->addWidget(history_label, 0, 2);

    QFrame* panels[2];
    QGridLayout* panel_grids[2];
    for (int p = 0; p < 2; ++p) {
        panels[p] = new QFrame(this);
        panels[p]->setFrameShape(QFrame::Panel);
        panels[p]->setFrameShadow(QFrame::Sunken);
        paint(panels[p]);
        panel_grids[p] = new QGridLayout(panels[p]);
        panel_grids[p]->setContentsMargins(8, 8, 8, 8);
        // Each panel shares its heading's hint.
        Set_Hint_From_Res(panels[p], kStrProductivityHintFirst + p);
    }
    auto* labels = new QWidget(this);
    auto* label_grid = new QGridLayout(labels);
    label_grid->setContentsMargins(0, 8, 0, 8);
    for (int row = 0; row < 7; ++row) {
        const unsigned hint = kStrProductivityHintFirst + 2 + static_cast<unsigned>(row);
        auto* label = new QLabel(QString::fromLatin1(TProductivity_form::kLabels[row]), labels);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Set_Hint_From_Res(label, hint);
        label_grid->addWidget(label, row, 0);
        session_[row] = value_edit(panels[0]);
        history_[row] = value_edit(panels[1]);
        Set_Hint_From_Res(session_[row], hint);
        Set_Hint_From_Res(history_[row], hint);
        panel_grids[0]->addWidget(session_[row], row, 0);
        panel_grids[1]->addWidget(history_[row], row, 0);
        // Each label stands level with its edits.
        label->setMinimumHeight(session_[row]->sizeHint().height());
    }
    grid->addWidget(labels, 1, 0);
    grid->addWidget(panels[0], 1, 1);
    grid->addWidget(panels[1], 1, 2);

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto* note = new QLabel(plat::to_qstring(res_string(kStrProductivityNote)), this);
    note->setFrameShape(QFrame::Panel);
    note->setFrameShadow(QFrame::Sunken);
    note->setMargin(6);
    paint(note);

    close_ = new QPushButton(QStringLiteral("&Close"), this);
    print_ = new QPushButton(QStringLiteral("&Print"), this);
    reset_ = new QPushButton(QStringLiteral("&Reset History"), this);
    Set_Hint_From_Res(close_, kStrProductivityCloseHint);
    Set_Hint_From_Res(print_, kStrProductivityPrintHint);
    Set_Hint_From_Res(reset_, kStrProductivityResetHint);
    close_->setDefault(true);
    // Close accepts directly; Print and Reset go through the handlers below.
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(print_, &QPushButton::clicked, this, [this] { Print_ButtonClick(); });
    connect(reset_, &QPushButton::clicked, this, [this] { Reset_ButtonClick(); });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note, 1);
    bottom->addSpacing(12);
    bottom->addWidget(reset_);
    bottom->addWidget(print_);
    bottom->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addWidget(separator);
    layout->addSpacing(12);
    layout->addLayout(bottom);
    // Keeps the dialog at the size of its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    show_columns();
}

void ProductivityView::show_columns()
{
    set_column(session_, form_.session());
    set_column(history_, form_.history());
}

void ProductivityView::keyPressEvent(QKeyEvent* event)
{
    // Esc and F1 are handed to the form as 27 and 112. For Esc the form returns true, which
    // accepts the dialog. F1 shows help and is then swallowed so it never reaches the base
    // handler.
    const int vk = event->key() == Qt::Key_Escape ? 27 : event->key() == Qt::Key_F1 ? 112 : 0;
    if (vk && form_.FormKeyDown(vk)) {
        accept();
        return;
    }
    if (vk)
        return;
    CentredDialog::keyPressEvent(event);
}

void ProductivityView::Reset_ButtonClick()
{
    // The edits are rewritten only when the user did not answer No; the history edits then show
    // the session's values.
    if (form_.Reset_ButtonClick())
        show_columns();
}

void ProductivityView::Print_ButtonClick()
{
    // Each click makes a new, unparented text edit that is never shown. It is kept in a member and
    // replaces the previous one.
    print_edit_ = std::make_unique<QTextEdit>();
    print_edit_->setAcceptRichText(true);
    print_edit_->clear();
    QStringList lines;
    for (const std::string& line : form_.Print_Lines())
        lines << plat::to_qstring(line);
    // One line of text per entry of Print_Lines, with the tabs and padding kept as plain text.
    print_edit_->setPlainText(lines.join(QLatin1Char('\n')));
    TQXDialogsModule* dialogs = QXDialogs();
    if (!dialogs)
        return;  // printing without the print dialog does nothing
    // Out of sight while the print dialog is up; hiding a dialog would end its modal loop.
    setWindowOpacity(0.0);
    // The text is printed under kProductivityPrintTitle only when the print dialog returns true.
    if (dialogs->Execute_Print_Dialog()) {
        TextEditRichEdit rich(print_edit_.get());
        Print_Rich_Edit(rich, kProductivityPrintTitle);
    }
    // The dialog is made visible again and brought to the front whatever the print dialog
    // returned.
    setWindowOpacity(1.0);
    raise();
    activateWindow();
}

}  // namespace qx
