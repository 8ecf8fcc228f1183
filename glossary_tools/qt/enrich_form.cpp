/*
 * Shows an EnrichList as a two-column table of short forms and expansions, with six buttons in a
 * row below it. Words, Phrases, Undo and Delete each change the list and then refill the whole
 * table from it, so the table is rebuilt from the list and never edited in place. OK accepts and
 * Cancel rejects. Show_Enrich_Form runs the form modally, records the open form in a
 * function-local static so that a second call returns false, and reads and writes its placement
 * through optional callbacks.
 */
#include "glossary_tools/qt/enrich_form.h"

#include "core/program_services.h"
#include "platform/qt/ansi_text.h"
#include "platform/window/qt/widget_window.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include <set>

namespace qx {

namespace {

constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;
constexpr int kMargin = 8;
constexpr int kFormHeight = 250;

TEnrichForm*& open_form()
{
    // The open form, or null; it is set only while Show_Enrich_Form's exec runs.
    static TEnrichForm* form = nullptr;
    return form;
}

}  // namespace

TEnrichForm::TEnrichForm(QWidget* owner, EnrichList& list, std::function<void(int topic)> help)
    : QDialog(owner), list_(list), help_(std::move(help))
{
    setWindowTitle(QString::fromLatin1(kEnrichFormCaption));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    table = new QTableWidget(0, 2, this);
    table->setHorizontalHeaderLabels({QStringLiteral("Short form"), QStringLiteral("Expansion")});
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(20);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->setColumnWidth(0, 100);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const char* captions[] = {"Words", "Phrases", "Undo", "Delete", "OK", "Cancel"};
    QPushButton** buttons[] = {&words_button, &phrases_button, &undo_button, &delete_button, &ok_button,
                               &cancel_button};
    for (int i = 0; i < 6; ++i)
        *buttons[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
    ok_button->setDefault(true);
    // Its six buttons side by side and a margin: the form is never narrower.
    minimum_width_ = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 6 * kButtonWidth + 50;
    setMinimumSize(minimum_width_, kFormHeight);
    resize(minimum_width_, kFormHeight);

    connect(words_button, &QPushButton::clicked, this, [this] {
        list_.Words();
        fill();
    });
    connect(phrases_button, &QPushButton::clicked, this, [this] {
        list_.Phrases();
        fill();
    });
    connect(undo_button, &QPushButton::clicked, this, [this] {
        list_.Undo();
        fill();
    });
    connect(delete_button, &QPushButton::clicked, this, [this] {
        std::set<int> rows;
        // The rows go into a set, which puts them in order and drops repeats. When no row is
        // selected the focused row is used instead. With neither, an empty list is passed on.
        for (const QModelIndex& index : table->selectionModel()->selectedRows())
            rows.insert(index.row());
        if (rows.empty() && table->currentRow() >= 0)
            rows.insert(table->currentRow());
        list_.Delete_Rows({rows.begin(), rows.end()});
        fill();
    });
    connect(ok_button, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
    fill();
}

void TEnrichForm::fill()
{
    // Items are cleared before the row count changes, so no old item survives at a reused row.
    table->clearContents();
    table->setRowCount(static_cast<int>(list_.rows().size()));
    for (int r = 0; r < static_cast<int>(list_.rows().size()); ++r) {
        const EnrichList::Row& row = list_.rows()[static_cast<std::size_t>(r)];
        table->setItem(r, 0, new QTableWidgetItem(plat::to_qstring(row.short_form)));
        table->setItem(r, 1, new QTableWidgetItem(plat::to_qstring(row.expansion)));
    }
    if (!list_.rows().empty()) {
        // The list's own selected index is selected and focused again after each refill, but only
        // when rows exist.
        table->selectRow(list_.selected);
        table->setCurrentCell(list_.selected, 0);
    }
    table->setFocus();
}

void TEnrichForm::lay_out()
{
    const int w = width();
    const int h = height();
    table->setGeometry(kMargin, kMargin, w - 2 * kMargin, h - 3 * kMargin - kButtonHeight);
    // The width left after the margins and the six buttons is spread over the five gaps, at least
    // 2 pixels each. For example, a width of 600 gives (600 - 16 - 480) / 5 = 20, so the buttons
    // start at 8, 108, 208 and so on.
    const int gap = std::max(2, (w - 2 * kMargin - 6 * kButtonWidth) / 5);
    QPushButton* buttons[] = {words_button, phrases_button, undo_button, delete_button, ok_button, cancel_button};
    for (int i = 0; i < 6; ++i)
        buttons[i]->setGeometry(kMargin + i * (kButtonWidth + gap), h - kMargin - kButtonHeight, kButtonWidth,
                                kButtonHeight);
}

void TEnrichForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    lay_out();
}

void TEnrichForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        if (help_)
            help_(kHelpEnrichForm);
        return;
    }
    // The moving keys work on the table wherever the focus is.
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!table->hasFocus()) {
            table->setFocus();
            // The table is focused and then sent a copy of the key, so the same keypress moves its
            // current row instead of going to the focused button.
            QKeyEvent copy(event->type(), event->key(), event->modifiers());
            QCoreApplication::sendEvent(table, &copy);
            return;
        }
        break;
    default: break;
    }
    QDialog::keyPressEvent(event);
}

bool Show_Enrich_Form(EnrichList& list, const EnrichFormPlacement& placement,
                      const std::function<void(int topic)>& help)
{
    if (open_form())
        return false;
    TEnrichForm form(plat::widget_of(program_services().main_window), list, help);
    if (placement.read) {
        // The reader starts from the minimum size at 0,0, and any width or height it gives below
        // the minimum is raised to it.
        int x = 0, y = 0, w = form.minimum_width(), h = kFormHeight;
        placement.read(form.minimum_width(), kFormHeight, x, y, w, h);
        form.setGeometry(x, y, std::max(w, form.minimum_width()), std::max(h, kFormHeight));
    }
    open_form() = &form;
    const bool ok = form.exec() == QDialog::Accepted;
    open_form() = nullptr;
    // The placement is written whether the form was accepted or cancelled.
    if (placement.write) {
        const QRect r = form.geometry();
        placement.write(r.x(), r.y(), r.width(), r.height());
    }
    return ok;
}

TEnrichForm* Enrich_Form() { return open_form(); }

}  // namespace qx
