/*
 * Qt window for the report preview over TBrowser_form: it builds the controls, passes the user's
 * edits and clicks into the form, and redraws itself through sync(), which the form calls as its
 * change action. The browser is made on first need by engine(), which swaps it in for a
 * placeholder widget and remembers a failure, so the error box appears once. A print requested
 * while a page is loading is held in pending_print_ and run by the load callback. Print_Now tells
 * the page the paper width by script, then prints to a PDF file or a printer. Moves, resizes and
 * closing write the frame's geometry back to the form.
 */
#include "reporter/report/qt/preview_widget.h"

#include "platform/dialogs/message_box.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/common_dialogs_qt.h"
#include "platform/qt/screen_placement.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace qx {

namespace {

using plat::from_qstring;
using plat::path_to_qstring;
using plat::to_qstring;

// An absent text or the already current one changes nothing, so currentIndexChanged is not raised
// without need.
void select_text(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    if (index >= 0 && box->currentIndex() != index)
        box->setCurrentIndex(index);
}

}  // namespace

// Converts Qt's font families into plain strings, in the order QFontDatabase gives them.
std::vector<std::string> Installed_Font_Families()
{
    std::vector<std::string> families;
    for (const QString& family : QFontDatabase::families())
        families.push_back(from_qstring(family));
    return families;
}

PreviewWidget::PreviewWidget(TBrowser_form& form, QWidget* parent) : QWidget(parent, Qt::Window), form_(form)
{
    setWindowTitle(QStringLiteral("Report Preview"));

    characters_ = new QLineEdit(this);
    characters_->setMaximumWidth(60);
    auto* characters_label = new QLabel(QStringLiteral("Characters:"), this);
    characters_label->setBuddy(characters_);
    apply_ = new QPushButton(QStringLiteral("&Apply"), this);
    default_ = new QPushButton(QStringLiteral("&Default"), this);
    print_ = new QPushButton(QStringLiteral("&Print"), this);
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    auto* first = new QHBoxLayout;
    first->addWidget(characters_label);
    first->addWidget(characters_);
    first->addWidget(apply_);
    first->addWidget(default_);
    first->addStretch();
    first->addWidget(print_);
    first->addWidget(close_);

    font_ = new QComboBox(this);
    // The combo's width follows a minimum of 12 characters rather than its longest family, so a
    // long font name does not widen the row.
    font_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    font_->setMinimumContentsLength(12);
    for (const std::string& family : form.font_choices())
        font_->addItem(to_qstring(family));
    auto* second = new QHBoxLayout;
    // Adds a caption label and its combo to the second row, with the label as the combo's buddy.
    auto add_combo = [this, second](const char* caption, QComboBox* box) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(box);
        second->addWidget(label);
        second->addWidget(box);
    };
    add_combo("Font:", font_);
    static constexpr std::pair<PreviewSize, const char*> kSizes[] = {{PreviewSize::Table, "Table:"},
                                                                     {PreviewSize::Heading, "Heading:"},
                                                                     {PreviewSize::Title, "Title:"},
                                                                     {PreviewSize::Footer, "Footer:"}};
    for (const auto& [which, caption] : kSizes) {
        auto* box = new QComboBox(this);
        // Each size item shows its point size and also keeps it as item data, which the handler
        // reads back with currentData().
        for (int points : TBrowser_form::Size_Choices(which))
            box->addItem(QString::number(points), points);
        sizes_[static_cast<std::size_t>(which)] = box;
        add_combo(caption, box);
        // which is init-captured because a structured binding cannot be captured directly; index
        // changes made by sync() are ignored through syncing_.
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, box, which = which](int) {
            if (!syncing_)
                form_.Size_Change(which, box->currentData().toInt());
        });
    }
    second->addStretch();

    browser_place_ = new QWidget(this);
    status_bar_ = new QStatusBar(this);
    // The report, count and width panels get minimum widths of 200, 150 and 100; only the last
    // gets stretch 1 and takes the remaining width.
    static constexpr int kPanelWidths[] = {200, 150, 100};
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        panels_[i] = new QLabel(status_bar_);
        panels_[i]->setMinimumWidth(kPanelWidths[i]);
        status_bar_->addWidget(panels_[i], i + 1 == panels_.size() ? 1 : 0);
    }

    auto* layout = new QVBoxLayout(this);
    // With no bottom margin, the status bar sits on the window's bottom edge.
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(first);
    layout->addLayout(second);
    // The placeholder holds the browser's stretch-1 place, so the window is laid out before the
    // browser exists.
    layout->addWidget(browser_place_, 1);
    layout->addWidget(status_bar_);

    connect(font_, &QComboBox::currentTextChanged, this, [this](const QString& family) {
        if (!syncing_)
            form_.Font_Change(from_qstring(family));
    });
    // Typing only stores the characters text; Apply, or Enter in the edit, asks the form to use
    // it.
    connect(characters_, &QLineEdit::textEdited, this,
            [this](const QString& text) { form_.Set_Characters_Text(from_qstring(text)); });
    // Enter applies the limit; it is not typed into anything.
    connect(characters_, &QLineEdit::returnPressed, this, [this] { form_.Apply_buttonClick(); });
    connect(apply_, &QPushButton::clicked, this, [this] { form_.Apply_buttonClick(); });
    connect(default_, &QPushButton::clicked, this, [this] { form_.Default_buttonClick(); });
    connect(print_, &QPushButton::clicked, this, [this] { form_.Print_actionExecute(); });
    connect(close_, &QPushButton::clicked, this, &QWidget::close);

    // The form gets this view and its change action before the first sync, so each later form
    // change redraws the window.
    form_.Set_View(this);
    form_.Set_Change_Action([this] { sync(); });
    sync();
}

PreviewBrowser* PreviewWidget::engine()
{
    // After a failure there is no retry: null is returned and the box is not shown again.
    if (browser_ || browser_failed_)
        return browser_.get();
    PreviewBrowser::Events events;
    // loading_ is cleared before a held print runs, so Print_Now prints at once. The target is
    // copied first, because reset() destroys the string held in pending_print_.
    events.loaded = [this](bool ok) {
        loading_ = false;
        emit loaded(ok);
        if (pending_print_) {
            const std::string target = *pending_print_;
            pending_print_.reset();
            Print_Now(target);
        }
    };
    events.printed = [this](bool ok) { emit printed(ok); };
    std::string why;
    browser_ = Make_Preview_Browser(this, std::move(events), why);
    if (!browser_) {
        browser_failed_ = true;
        plat::message_box(0, "The report preview cannot show the report: its browser could not be loaded (" + why + ").",
                          "Report Preview", plat::MB_OK | plat::MB_ICONERROR);
        return nullptr;
    }
    // replaceWidget returns the layout item that held the placeholder, which is deleted here; the
    // placeholder widget itself is deleted next, and the browser's view takes its place.
    delete layout()->replaceWidget(browser_place_, browser_->view());
    delete browser_place_;
    browser_place_ = nullptr;
    return browser_.get();
}

QWidget* PreviewWidget::browser()
{
    PreviewBrowser* engine = this->engine();
    return engine ? engine->view() : nullptr;
}

void PreviewWidget::navigate(const std::string& path, const LongColumns& long_columns)
{
    PreviewBrowser* engine = this->engine();
    // With no browser the navigation is dropped; engine() has already shown the error.
    if (!engine)
        return;
    // loading_ stays set until the loaded event, and print() holds its target meanwhile.
    loading_ = true;
    // The page's table is fitted to the window and the paper by the columns it has.
    engine->load(path_to_qstring(path), QString::fromStdString(Page_Fit_Script(long_columns)));
}

void PreviewWidget::print(const std::string& target)
{
    // Only one print is held: a second print while loading replaces the first target.
    if (loading_)
        pending_print_ = target;
    else
        Print_Now(target);
}

void PreviewWidget::Print_Now(const std::string& target)
{
    PreviewBrowser* engine = this->engine();
    if (!engine)
        return;
    QPrinter& printer = plat::application_printer();
    // An empty target leaves the printer's output format and file name as they are.
    if (!target.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path_to_qstring(target));
    }
    // The page learns the paper's width first (in CSS pixels, 96 to the inch): a table too wide for it is scaled
    // down rather than cut or broken inside a date or an amount.
    const double paper = printer.pageLayout().paintRectPoints().width() * 96.0 / 72.0;
    // The script's result arrives later; the QPointer turns the callback into a no-op if this
    // window has been destroyed meanwhile, and browser_ is checked as well.
    QPointer<PreviewWidget> self(this);
    // A page without qxFitPaper evaluates to 1, so the script does not fail; the result itself is
    // not used.
    engine->run_script(QStringLiteral("window.qxFitPaper ? window.qxFitPaper(%1) : 1").arg(paper), [self](const QVariant&) {
        if (!self || !self->browser_)
            return;
        // The printer is read again after the script to choose between the browser's PDF writer
        // and device printing.
        QPrinter& printer = plat::application_printer();
        // The browser prints to a device printer page by page as pictures; a PDF file it writes itself, with the
        // page's text kept as text, on the printer's paper and margins.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            self->browser_->print_to_pdf(printer.outputFileName(), printer.pageLayout(), printer.pageRanges());
        else
            self->browser_->print(&printer);
    });
}

void PreviewWidget::Show_Preview()
{
    // Showing goes through the form: sync() shows the window once the form reports itself visible.
    form_.FormShow();
}

void PreviewWidget::sync()
{
    // syncing_ silences the font and size handlers while the combos are set from the form.
    syncing_ = true;
    const QString characters = to_qstring(form_.characters_text());
    if (characters_->text() != characters)
        characters_->setText(characters);
    const QString font = to_qstring(form_.settings().report_font);
    // A report font that is not installed here is put first in the list, so it can still be shown
    // as selected.
    if (font_->findText(font) < 0)
        font_->insertItem(0, font);
    select_text(font_, font);
    for (PreviewSize which : {PreviewSize::Table, PreviewSize::Heading, PreviewSize::Title, PreviewSize::Footer})
        select_text(sizes_[static_cast<std::size_t>(which)], QString::number(form_.size(which)));
    panels_[0]->setText(to_qstring(form_.status_report()));
    panels_[1]->setText(to_qstring(form_.status_count()));
    panels_[2]->setText(to_qstring(form_.status_width()));
    // The window is placed and shown only on the change from hidden to visible, so later syncs do
    // not move a window that is already shown.
    if (form_.visible() && !isVisible()) {
        const plat::Rect& rect = form_.geometry();
        // The saved corner is the frame's, the saved size the inner one.
        resize(rect.width(), rect.height());
        move(rect.left, rect.top);
        // A first preview comes up in the middle of the main window's screen, not in a corner over it.
        if (!form_.position_stored())
            plat::centre_frame_on(this, owner_ ? owner_->screen() : nullptr);
        plat::keep_frame_on_screen(this);
        show();
        raise();
    } else if (!form_.visible() && isVisible()) {
        hide();
    }
    syncing_ = false;
}

void PreviewWidget::Track_Geometry()
{
    // A hidden window records nothing, so moves and resizes while hidden do not overwrite the
    // saved geometry.
    if (!isVisible())
        return;
    // The corner is the frame's top-left, while right and bottom add the inner size. For example,
    // a frame at (100, 50) around an 800 by 600 inside stores {100, 50, 900, 650}.
    const QPoint corner = frameGeometry().topLeft();
    form_.Set_Geometry(plat::Rect{corner.x(), corner.y(), corner.x() + width(), corner.y() + height()});
}

void PreviewWidget::closeEvent(QCloseEvent* event)
{
    // Geometry is saved first, while the window is still visible.
    Track_Geometry();
    // FormClose runs only while the form still counts as visible, so a form already closed is not
    // closed again.
    if (form_.visible())
        form_.FormClose();
    event->accept();
}

void PreviewWidget::moveEvent(QMoveEvent* event)
{
    // The base handler runs first, then the new position is stored.
    QWidget::moveEvent(event);
    Track_Geometry();
}

void PreviewWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Track_Geometry();
}

}  // namespace qx
