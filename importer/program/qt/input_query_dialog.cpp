/*
 * Shows an InputQuery as a modal Qt dialog with a prompt label, a line edit, and OK and Cancel
 * buttons. The widgets are placed at rectangles that Input_Query_Layout computes from the owner
 * font's average character width and height. OK passes the edited text to the query's Confirm and
 * accepts. Cancel, Escape and the close box reach the query's Cancel. Install_Input_Query_Dialog
 * registers the dialog as the input query backend.
 */
#include "importer/program/qt/input_query_dialog.h"

#include "platform/qt/ansi_text.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace qx::imp {

namespace {

// Takes the caption a button box gives its standard button, so OK and Cancel use the platform's
// wording; the temporary box is destroyed on return.
QString standard_text(QDialogButtonBox::StandardButton which)
{
    QDialogButtonBox box(which);
    return box.button(which)->text();
}

// A width of zero or less keeps the widget's current size; a height of zero or less takes its
// preferred height, so width 200 and height 0 on a line edit gives 200 by the size hint's height.
void place(QWidget* widget, const QueryRect& r)
{
    widget->move(r.left, r.top);
    if (r.width > 0)
        widget->resize(r.width, r.height > 0 ? r.height : widget->sizeHint().height());
}

}  // namespace

// Integer division by 52 truncates: an advance of 330 pixels gives a width of 6.
QSize Average_Char_Size(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return QSize(width / 52, metrics.height());
}

InputQueryDialog::InputQueryDialog(InputQuery& query, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      query_(query)
{
    setWindowTitle(plat::title_to_qstring(query.caption()));
    const QFont owner_font = owner ? owner->font() : QApplication::font();
    setFont(owner_font);
    const QSize units = Average_Char_Size(owner_font);
    const InputQueryLayout layout = Input_Query_Layout(units.width(), units.height());
    setFixedSize(layout.client_width, layout.client_height);

    label_ = new QLabel(plat::to_qstring(query.prompt()), this);
    label_->adjustSize();
    place(label_, layout.label);

    edit_ = new QLineEdit(this);
    if (query.max_length() > 0)
        edit_->setMaxLength(query.max_length());
    edit_->setText(plat::to_qstring(query.initial_text()));
    edit_->selectAll();
    place(edit_, layout.edit);
    label_->setBuddy(edit_);

    ok_ = new QPushButton(standard_text(QDialogButtonBox::Ok), this);
    ok_->setDefault(true);
    place(ok_, layout.ok);
    cancel_ = new QPushButton(standard_text(QDialogButtonBox::Cancel), this);
    place(cancel_, layout.cancel);

    connect(ok_, &QPushButton::clicked, this, [this] {
        query_.Confirm(plat::from_qstring(edit_->text()));
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        query_.Cancel();
        reject();
    });
    // Escape and the title bar's close box reject without passing the Cancel button, so this
    // connection reports them to the query too.
    connect(this, &QDialog::rejected, this, [this] { query_.Cancel(); });

    // Centred on the owner form (or the screen when there is none).
    const QRect around = owner ? owner->window()->frameGeometry()
                               : (screen() ? screen()->availableGeometry() : QRect(0, 0, 800, 600));
    // With an owner frame at (100,100) of 600x470 the centre is (399,334), so a 300x120 dialog
    // moves to (249,274).
    move(around.center() - QPoint(width() / 2, height() / 2));
    edit_->setFocus();
}

void Install_Input_Query_Dialog()
{
    set_input_query_backend([](InputQuery& query) {
        // With no active window the constructor uses the application font and centres on the
        // screen; exec blocks until the dialog closes.
        InputQueryDialog dialog(query, QApplication::activeWindow());
        dialog.exec();
    });
}

}  // namespace qx::imp
