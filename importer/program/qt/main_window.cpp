/*
 * Builds the Importer's main window as a fixed widget tree over a TMainForm and keeps the two in
 * step. Construction creates every page once and wires each button, check box, tab and picker cell
 * to a form handler. It then installs hooks through which the form asks for a redraw, closing,
 * coming forward or help. The form holds the state: a change hook only queues one sync for the
 * next event-loop turn, and sync reads the form's page, button state, status, history, pickers and
 * completion shorts back into the widgets. Picker cells live in cells_ by row number, filled by
 * Cell_Row while the pages are built and repainted by Paint_Cells.
 */
#include "importer/program/qt/main_window.h"

#include "core/help/help_books.h"
#include "importer/program/program.h"
#include "platform/qt/ansi_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qx::imp {

namespace {

// The fixed size also feeds the tab widths below: the outer tabs get (600 - 24) / 2 = 288 pixels
// each.
constexpr int kWindowWidth = 600;
constexpr int kWindowHeight = 470;
constexpr const char* kTeal = "rgb(0, 128, 128)";

// A one-letter cell of a picker: clicking it tells the picker which cell.
class CellLabel : public QLabel {
public:
    // The bold font two points larger fills the fixed 22 by 24 box; autoFillBackground lets the
    // Window colour set by Paint_Cells show.
    CellLabel(QChar letter, std::function<void()> click, QWidget* parent)
        : QLabel(QString(letter), parent), click_(std::move(click))
    {
        setAlignment(Qt::AlignCenter);
        setFixedSize(22, 24);
        setFrameShape(QFrame::Box);
        setAutoFillBackground(true);
        QFont big = font();
        big.setPointSize(big.pointSize() + 2);
        big.setBold(true);
        setFont(big);
    }

protected:
    // Only a left press calls back, and only when a callback exists; it acts on press, not on
    // release.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && click_)
            click_();
    }

private:
    std::function<void()> click_;
};

// Object names for tests: the caption without "&", blanks and "+".
QString object_name(const char* caption)
{
    QString name;
    // Only letters and digits are kept, so "&Repair Glossary" becomes "RepairGlossary" and "Save
    // As" becomes "SaveAs"; the cast keeps bytes above 127 from reaching isalnum as negative
    // values.
    for (const char* c = caption; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += QChar(*c);
    return name;
}

// Replaces the name Button derived from the caption and returns the same button, so it can wrap a
// Button call inline and keep the several Apply, Before and After buttons apart.
QPushButton* Named(QPushButton* button, const char* name)
{
    button->setObjectName(name);
    return button;
}

}  // namespace

// The hint list has no maximise button, so with CustomizeWindowHint the title bar offers only
// minimise and close.
ImporterMainWindow::ImporterMainWindow(TMainForm& form, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      form_(form)
{
    setWindowTitle(plat::to_qstring(kMainWindowCaption));
    setObjectName(kMainWindowClass);
    setFixedSize(kWindowWidth, kWindowHeight);

    auto* layout = new QVBoxLayout(this);
    outer_ = new QTabWidget(this);
    // Tab index 0 is Importing and 1 is Workshop; the currentChanged handler and sync both depend
    // on this order.
    outer_->addTab(Make_Importing_Page(), "Importing");
    outer_->addTab(Make_Workshop_Page(), "Workshop");
    // Two tabs share the page's width.
    outer_->tabBar()->setStyleSheet(QString("QTabBar::tab { width: %1px; }").arg((kWindowWidth - 24) / 2));
    QObject::connect(outer_, &QTabWidget::currentChanged, this, [this](int index) {
        form_.Set_Page(index == 0 ? OuterPage::Importing : OuterPage::Workshop);
    });
    layout->addWidget(outer_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button(this, "Open", 3022, [this] { form_.Select_buttonClick(); }));
    // View, Save and Save As are kept as members because sync enables them; the other bottom
    // buttons need no later access.
    view_ = Button(this, "View", 3023, [this] { form_.View_ButtonClick(); });
    save_ = Button(this, "Save", 3024, [this] { form_.Save_buttonClick(); });
    save_as_ = Button(this, "Save As", 3025, [this] { form_.SaveAs_buttonClick(); });
    buttons->addWidget(view_);
    buttons->addWidget(save_);
    buttons->addWidget(save_as_);
    buttons->addStretch(1);
    // A hint of 0 gives no tooltip.
    buttons->addWidget(Button(this, "Close", 0, [this] { form_.Close_Button_Click(); }));
    buttons->addWidget(Button(this, "&Help", 0, [this] { form_.Help_Button_Click(); }));
    buttons->addWidget(Button(this, "About", 0, [this] { form_.About_buttonClick(); }));
    layout->addLayout(buttons);

    MainFormHooks hooks;
    // A change only schedules a redraw, so several changes in one handler cost one sync.
    hooks.changed = [this] { Schedule_Sync(); };
    hooks.close_window = [this] { close(); };
    hooks.come_forward = [this] {
        showNormal();
        raise();
        activateWindow();
    };
    hooks.help = [this](int context) { Open_Help_Topic(Importer_Help_Book(), context, form_.handle()); };
    form_.Set_Hooks(std::move(hooks));
    // Every widget sync touches exists by now, so the first redraw runs at once.
    sync();
}

QPushButton* ImporterMainWindow::Button(QWidget* parent, const char* caption, unsigned hint,
                                        std::function<void()> click)
{
    auto* button = new QPushButton(plat::to_qstring(caption), parent);
    button->setObjectName(object_name(caption));
    if (hint != 0)
        button->setToolTip(plat::to_qstring(Main_Window_Hint(hint)));
    // The click function moves into the connection, whose context object is the window, so it is
    // dropped with the window.
    QObject::connect(button, &QPushButton::clicked, this, [click = std::move(click)] { click(); });
    return button;
}

QWidget* ImporterMainWindow::Make_Importing_Page()
{
    auto* page = new QWidget;
    page->setObjectName("ImportingPage");
    page->setStyleSheet(QString("QWidget#ImportingPage { background-color: %1; }").arg(kTeal));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(30, 24, 30, 24);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(12);
    int i = 0;
    // Buttons fill three columns row by row: the fifth spec (i = 4) lands in row 1, column 1. Each
    // click passes its own ImportButton, captured by value.
    for (const auto& spec : Import_Buttons()) {
        const ImportButton which = spec.button;
        auto* button = Button(page, spec.caption, spec.hint, [this, which] { form_.Import_Click(which); });
        button->setMinimumHeight(30);
        grid->addWidget(button, i / 3, i % 3);
        ++i;
    }
    return page;
}

QWidget* ImporterMainWindow::Make_Workshop_Page()
{
    auto* page = new QWidget;
    page->setObjectName("WorkshopPage");
    page->setStyleSheet(QString("QWidget#WorkshopPage { background-color: %1; }").arg(kTeal));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 4);
    layout->setSpacing(0);

    // Seven tabs, four a row, each a quarter of the inner width less 20 pixels.
    const char* names[kWorkshopPages] = {"Transform", "Words", "Phrases", "History", "Export", "Utilities", "Completion"};
    // (600 - 40 - 20) / 4 = 135 pixels per tab.
    const int tab_width = (kWindowWidth - 40 - 20) / 4;
    // Button ids equal the indexes into names and inner_, and are cast straight to WorkshopPage,
    // so the enum, the names and the page order must stay aligned.
    tabs_ = new QButtonGroup(page);
    tabs_->setExclusive(true);
    auto* rows = new QGridLayout;
    rows->setSpacing(0);
    for (int i = 0; i < kWorkshopPages; ++i) {
        auto* tab = new QToolButton(page);
        tab->setText(names[i]);
        tab->setObjectName(QString(names[i]) + "Tab");
        tab->setCheckable(true);
        tab->setFixedWidth(tab_width);
        tabs_->addButton(tab, i);
        // Utilities (i = 5) sits in row 1, column 1; the stretch on column 4 then pushes both rows
        // to the left.
        rows->addWidget(tab, i / 4, i % 4);
    }
    rows->setColumnStretch(4, 1);
    layout->addLayout(rows);

    inner_ = new QStackedWidget(page);
    inner_->setAutoFillBackground(true);
    inner_->addWidget(Make_Transform_Page());
    inner_->addWidget(Make_Words_Page());
    inner_->addWidget(Make_Phrases_Page());
    inner_->addWidget(Make_History_Page());
    inner_->addWidget(Make_Export_Page());
    inner_->addWidget(Make_Utilities_Page());
    inner_->addWidget(Make_Completion_Page());
    layout->addWidget(inner_, 1);
    QObject::connect(tabs_, &QButtonGroup::idClicked, this, [this](int id) {
        inner_->setCurrentIndex(id);
        form_.Set_Workshop_Page(static_cast<WorkshopPage>(id));
    });
    // setChecked does not emit idClicked, so the first tab is marked without telling the form;
    // sync later shows the form's own page.
    tabs_->button(0)->setChecked(true);

    status_ = new QLabel(page);
    status_->setObjectName("StatusBar");
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    status_->setAutoFillBackground(true);
    status_->setMinimumHeight(20);
    layout->addWidget(status_);
    return page;
}

QWidget* ImporterMainWindow::Make_Transform_Page()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(40, 30, 40, 30);
    grid->setHorizontalSpacing(40);
    grid->addWidget(Button(page, "&Repair Glossary", 3031, [this] { form_.Repair_ButtonClick(); }), 0, 0);
    grid->addWidget(Button(page, "&Phrases to Words", 3033, [this] { form_.PhraseToWord_Click(); }), 1, 0);
    grid->addWidget(Button(page, "Remove &Small Words", 3032, [this] { form_.RemoveSmallWords_Click(); }), 2, 0);
    grid->addWidget(Button(page, "No &Digits in Shorts", 3060, [this] { form_.NoDigits_Click(); }), 0, 1);
    grid->addWidget(Button(page, "&Lowercase Words", 3061, [this] { form_.LowercaseWord_Click(); }), 1, 1);
    grid->addWidget(Button(page, "Convert to &ABCZ ", 3064, [this] { form_.AbczConvert_buttonClick(); }), 2, 1);
    return page;
}

// Appends to cells_[row], so each row must be built exactly once; every cell shares click and
// passes its own index. Cells stay blank until Paint_Cells sets their letters.
QWidget* ImporterMainWindow::Cell_Row(QWidget* parent, int row, int count, unsigned hint,
                                      std::function<void(int)> click)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto& cells = cells_[static_cast<std::size_t>(row)];
    for (int i = 0; i < count; ++i) {
        auto* cell = new CellLabel(' ', [click, i] { click(i); }, box);
        if (hint != 0)
            cell->setToolTip(plat::to_qstring(Main_Window_Hint(hint)));
        cells.push_back(cell);
        layout->addWidget(cell);
    }
    layout->addStretch(1);
    return box;
}

// Paints up to the shorter of the labels and the given cells, so extra labels keep their last
// look. Highlighted cells take the picker red, others the tooltip base colour. clickable only
// picks the cursor; clicks still reach the row's handler, which checks the index itself.
void ImporterMainWindow::Paint_Cells(int row, const std::vector<PickerCell>& cells)
{
    const auto& labels = cells_[static_cast<std::size_t>(row)];
    for (std::size_t i = 0; i < labels.size() && i < cells.size(); ++i) {
        labels[i]->setText(QString(QChar(cells[i].letter)));
        QPalette palette = labels[i]->palette();
        palette.setColor(QPalette::Window, cells[i].highlighted
                                               ? QColor(kPickerHighlightRed, kPickerHighlightGreen, kPickerHighlightBlue)
                                               : QApplication::palette().color(QPalette::ToolTipBase));
        palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::ToolTipText));
        labels[i]->setPalette(palette);
        labels[i]->setCursor(cells[i].clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

QWidget* ImporterMainWindow::Make_Words_Page()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 16, 20, 12);
    // Front cells 0-3, end cells 7-9; the middle is not clickable.
    layout->addWidget(Cell_Row(page, 0, 10, 3040, [this](int i) {
        // With the end cells at 7-9, 10 - kEndCells is 7, so clicking cell 8 calls
        // Words_End_letter_Pick(1); cells between the two ranges do nothing.
        if (i < WordsPicker::kFrontCells)
            form_.Words_Front_Letter_Pick(i);
        else if (i >= 10 - WordsPicker::kEndCells)
            form_.Words_End_letter_Pick(i - (10 - WordsPicker::kEndCells));
    }));
    // Cell_Row gave every cell the row's hint; the end cells get their own instead.
    for (int i = 10 - WordsPicker::kEndCells; i < 10; ++i)
        cells_[0][static_cast<std::size_t>(i)]->setToolTip(plat::to_qstring(Main_Window_Hint(3041)));
    auto* display_row = new QHBoxLayout;
    display_row->addWidget(new QLabel("Short form:", page));
    words_display_ = new QLabel(page);
    words_display_->setObjectName("WordsDisplay");
    words_display_->setFrameShape(QFrame::Box);
    words_display_->setMinimumWidth(80);
    words_display_->setFixedHeight(26);
    words_display_->setToolTip(plat::to_qstring(Main_Window_Hint(3048)));
    display_row->addWidget(words_display_);
    display_row->addStretch(1);
    layout->addLayout(display_row);

    auto* checks = new QHBoxLayout;
    auto* options = new QVBoxLayout;
    // Each box writes its flag straight into the form through a member pointer, with no handler or
    // change hook. sync never reads these flags back, so the boxes start unchecked.
    auto check = [this, page](const char* caption, unsigned hint, bool TMainForm::*flag) {
        auto* box = new QCheckBox(caption, page);
        box->setObjectName(object_name(caption));
        box->setToolTip(plat::to_qstring(Main_Window_Hint(hint)));
        QObject::connect(box, &QCheckBox::toggled, this, [this, flag](bool on) { form_.*flag = on; });
        return box;
    };
    options->addWidget(check("Use prefixes", 3042, &TMainForm::use_prefixes));
    options->addWidget(check("Use ending for last letter", 3043, &TMainForm::use_endings));
    options->addWidget(check("Keep word entries also", 3047, &TMainForm::keep_word_entries));
    checks->addLayout(options);
    auto* parts = new QVBoxLayout;
    parts->addWidget(Button(page, "Prefixes", 3044, [this] { form_.Prefix_buttonClick(); }));
    parts->addWidget(Button(page, "Endings", 3045, [this] { form_.Endings_buttonClick(); }));
    checks->addLayout(parts);
    layout->addLayout(checks);
    layout->addStretch(1);

    auto* actions = new QHBoxLayout;
    actions->addWidget(Named(Button(page, "Apply", 3046, [this] { form_.WordToPhrase_buttonClick(); }), "WordsApply"));
    actions->addWidget(Named(Button(page, "Before", 3020, [this] { form_.ShowWordsBefore_buttonClick(); }), "WordsBefore"));
    actions->addWidget(Named(Button(page, "After", 3021, [this] { form_.ShowWordsAfter_ButtonClick(); }), "WordsAfter"));
    layout->addLayout(actions);
    return page;
}

QWidget* ImporterMainWindow::Make_Phrases_Page()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 16, 20, 12);
    for (int word = 0; word < 2; ++word) {
        const int letters = word == 0 ? 6 : 7;
        // The first word row has 6 cells and the second 7, stored as cells_ rows 1 and 2. Front
        // cells pick by index, and the last cell picks that word's end, so cell 6 of the second
        // row calls Phrase_End_Pick(1); the others do nothing.
        layout->addWidget(Cell_Row(page, 1 + word, letters, word == 0 ? 3050 : 3052, [this, word, letters](int i) {
            if (i < PhrasesPicker::kFrontCells)
                form_.Phrase_Front_Pick(word, i);
            else if (i == letters - 1)
                form_.Phrase_End_Pick(word);
        }));
        cells_[static_cast<std::size_t>(1 + word)].back()->setToolTip(
            plat::to_qstring(Main_Window_Hint(word == 0 ? 3051 : 3053)));
    }
    auto* display_row = new QHBoxLayout;
    display_row->addWidget(new QLabel("Short form:", page));
    phrases_display_ = new QLabel(page);
    phrases_display_->setObjectName("PhrasesDisplay");
    phrases_display_->setFrameShape(QFrame::Box);
    phrases_display_->setMinimumWidth(80);
    phrases_display_->setFixedHeight(26);
    phrases_display_->setToolTip(plat::to_qstring(Main_Window_Hint(3056)));
    display_row->addWidget(phrases_display_);
    display_row->addStretch(1);
    layout->addLayout(display_row);

    // The duplicates-only choice, its previews and counts stay hidden: the conversion always takes every phrase.
    auto* hidden = new QHBoxLayout;
    auto* duplicates = new QCheckBox("Convert only duplicate shorts", page);
    duplicates->setToolTip(plat::to_qstring(Main_Window_Hint(3054)));
    duplicates->hide();
    hidden->addWidget(duplicates);
    auto* before = Named(Button(page, "Before", 3020, [this] { form_.ShowPhrasesBefore_buttonClick(); }), "PhrasesBefore");
    auto* after = Named(Button(page, "After", 3021, [this] { form_.ShowPhrasesAfter_ButtonClick(); }), "PhrasesAfter");
    before->hide();
    after->hide();
    hidden->addWidget(before);
    hidden->addWidget(after);
    // Taken by reference so the array holds the labels sync writes the two counts into.
    for (auto*& count : phrase_counts_) {
        count = new QLabel(page);
        count->hide();
        hidden->addWidget(count);
    }
    layout->addLayout(hidden);
    layout->addStretch(1);
    auto* actions = new QHBoxLayout;
    actions->addWidget(Named(Button(page, "Apply", 3055, [this] { form_.Phrases_Apply_buttonClick(); }), "PhrasesApply"));
    actions->addStretch(1);
    layout->addLayout(actions);
    return page;
}

QWidget* ImporterMainWindow::Make_History_Page()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel("Select a step and press Undo:", page));
    history_ = new QTableWidget(page);
    history_->setObjectName("UndoList");
    // Two read-only columns with no headers and whole-row single selection: column 0 is 50 pixels
    // and column 1 takes the rest.
    history_->setColumnCount(2);
    history_->horizontalHeader()->hide();
    history_->verticalHeader()->hide();
    history_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    history_->setSelectionBehavior(QAbstractItemView::SelectRows);
    history_->setSelectionMode(QAbstractItemView::SingleSelection);
    history_->setColumnWidth(0, 50);
    history_->horizontalHeader()->setStretchLastSection(true);
    history_->verticalHeader()->setDefaultSectionSize(std::abs(QFontMetrics(history_->font()).height()) + 6);
    // Qt reports -1 when no row is current; sync blocks this signal while it refills the table.
    QObject::connect(history_, &QTableWidget::currentCellChanged, this,
                     [this](int row, int, int, int) { form_.Select_History_Row(row); });
    auto* row = new QHBoxLayout;
    row->addWidget(history_, 1);
    auto* undo = Button(page, "Undo", 3075, [this] { form_.Undo_buttonClick(); });
    auto* side = new QVBoxLayout;
    side->addWidget(undo);
    side->addStretch(1);
    row->addLayout(side);
    layout->addLayout(row);
    return page;
}

QWidget* ImporterMainWindow::Make_Export_Page()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(40, 30, 40, 30);
    grid->setHorizontalSpacing(40);
    // The Export_Click numbers follow the captions (0 words and phrases, 1 words, 2 phrases, 3
    // formulas), not the grid order.
    grid->addWidget(Button(page, "&Export Words and Phrases", 3070, [this] { form_.Export_Click(0); }), 0, 0);
    grid->addWidget(Button(page, "Export &Words", 3072, [this] { form_.Export_Click(1); }), 1, 0);
    grid->addWidget(Button(page, "Export &Phrases", 3071, [this] { form_.Export_Click(2); }), 0, 1);
    grid->addWidget(Button(page, "Export &Formulas", 3073, [this] { form_.Export_Click(3); }), 1, 1);
    return page;
}

QWidget* ImporterMainWindow::Make_Utilities_Page()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(40, 30, 40, 30);
    grid->setHorizontalSpacing(40);
    grid->addWidget(Button(page, "Show Glossary &Differences", 3063, [this] { form_.Diff_ButtonClick(); }), 0, 0);
    grid->addWidget(Button(page, "&Extract Text", 3016, [this] { form_.Extract_Button_Click(); }), 1, 0);
    grid->addWidget(Button(page, "&Reduce Email File", 3017, [this] { form_.Reduce_Button_Click(); }), 0, 1);
    // A disabled blank button fills the fourth grid cell.
    auto* fourth = new QPushButton(page);
    fourth->setEnabled(false);
    grid->addWidget(fourth, 1, 1);
    return page;
}

QWidget* ImporterMainWindow::Make_Completion_Page()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(20, 12, 20, 8);
    layout->addWidget(Cell_Row(page, 3, 10, 0, [this](int i) {
        // Only cells below kClickableCells respond, and they pass a 1-based number, so cell 0
        // sends 1.
        if (i < CompletionPicker::kClickableCells)
            form_.CompLetter_staticClick(i + 1);
    }));
    auto* by_frequencies = new QCheckBox("Completion By Frequencies", page);
    by_frequencies->setObjectName("CompletionByFrequencies");
    QObject::connect(by_frequencies, &QCheckBox::toggled, this,
                     [this](bool on) { form_.Set_Completion_By_Frequencies(on); });
    layout->addWidget(by_frequencies);

    // Two memos side by side in a box shorter than they are; one bar scrolls both.
    auto* row = new QHBoxLayout;
    completion_box_ = new QScrollArea(page);
    // The area's own bars are off; completion_bar_ drives its hidden vertical bar.
    completion_box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    completion_box_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* memos = new QWidget;
    auto* memo_row = new QHBoxLayout(memos);
    memo_row->setContentsMargins(0, 0, 0, 0);
    memo_row->setSpacing(2);
    const int line = QFontMetrics(font()).lineSpacing();
    const int words = static_cast<int>(Completion_Sample_Words().size());
    completion_words_ = new QPlainTextEdit(memos);
    completion_shorts_ = new QPlainTextEdit(memos);
    completion_shorts_->setObjectName("CompletionShorts");
    for (auto* memo : {completion_words_, completion_shorts_}) {
        memo->setReadOnly(true);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Each memo fits every sample word plus one line, while the box shows four lines: with 10
        // words and a 16-pixel line, a memo is 188 pixels high in a 76-pixel box.
        memo->setFixedHeight(line * (words + 1) + 12);
        memo_row->addWidget(memo);
    }
    QStringList sample;
    for (const auto& word : Completion_Sample_Words())
        sample << plat::to_qstring(word);
    // The words memo gets the fixed sample once; sync fills only the shorts memo.
    completion_words_->setPlainText(sample.join('\n'));
    completion_box_->setWidget(memos);
    completion_box_->setWidgetResizable(true);
    completion_box_->setFixedHeight(line * 4 + 12);
    row->addWidget(completion_box_, 1);
    completion_bar_ = new QScrollBar(Qt::Vertical, page);
    completion_bar_->setRange(0, words);
    completion_bar_->setFixedHeight(line * 4 + 12);
    QObject::connect(completion_bar_, &QScrollBar::valueChanged, this, [this](int position) {
        // Bar position p scrolls the area by p times the step Completion_Scroll_Step derives from
        // the memo and box heights.
        const int step = Completion_Scroll_Step(completion_words_->height(), completion_box_->height());
        completion_box_->verticalScrollBar()->setValue(position * step);
    });
    row->addWidget(completion_bar_);
    layout->addLayout(row);
    layout->addStretch(1);

    auto* actions = new QHBoxLayout;
    actions->addWidget(Named(Button(page, "Apply", 0, [this] { form_.CompApply_buttonClick(); }), "CompletionApply"));
    actions->addWidget(Named(Button(page, "Before", 3020, [this] { form_.ShowCompBefore_buttonClick(); }), "CompletionBefore"));
    actions->addWidget(Named(Button(page, "After", 3021, [this] { form_.ShowCompAfter_ButtonClick(); }), "CompletionAfter"));
    layout->addLayout(actions);
    return page;
}

QAbstractButton* ImporterMainWindow::workshop_tab(WorkshopPage page) const
{
    return tabs_->button(static_cast<int>(page));
}

QLabel* ImporterMainWindow::picker_cell(int row, int cell) const
{
    // There is no bounds check: row must be 0 to 3, and cell must be below that row's count.
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(cell)];
}

void ImporterMainWindow::Schedule_Sync()
{
    // Only the first change before a sync queues one; the zero-delay shot runs on the next
    // event-loop turn and is dropped if the window is destroyed first.
    if (sync_scheduled_)
        return;
    sync_scheduled_ = true;
    QTimer::singleShot(0, this, [this] { sync(); });
}

void ImporterMainWindow::sync()
{
    // Cleared first, so a change reported during this sync queues another one.
    sync_scheduled_ = false;
    if (form_.closed())
        return;
    const bool workshop = form_.page() == OuterPage::Workshop;
    if (outer_->currentIndex() != (workshop ? 1 : 0))
        outer_->setCurrentIndex(workshop ? 1 : 0);
    const int inner = static_cast<int>(form_.workshop_page());
    // The inner page and its tab change together, and only when the form's page differs from the
    // one shown.
    if (inner_->currentIndex() != inner) {
        inner_->setCurrentIndex(inner);
        tabs_->button(inner)->setChecked(true);
    }
    view_->setEnabled(form_.save_buttons_enabled());
    save_->setEnabled(form_.save_buttons_enabled());
    save_as_->setEnabled(form_.save_buttons_enabled());
    status_->setText(plat::path_to_qstring(form_.status_text()));  // a glossary's path and step

    const HistoryGrid& grid = form_.history();
    // Refilling and selecting rows must not call Select_History_Row back, so the table's signals
    // stay blocked until the end of sync.
    const QSignalBlocker block(history_);
    // New items are made on every sync; rows below fixed_rows are only enabled, not selectable,
    // and take the button colour, so fixed_rows 1 shades row 0.
    history_->setRowCount(static_cast<int>(grid.rows.size()));
    for (std::size_t r = 0; r < grid.rows.size(); ++r)
        for (int c = 0; c < 2; ++c) {
            auto* item = new QTableWidgetItem(plat::to_qstring(grid.rows[r][static_cast<std::size_t>(c)]));
            if (static_cast<int>(r) < grid.fixed_rows) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().color(QPalette::Button));
            }
            history_->setItem(static_cast<int>(r), c, item);
        }
    // A negative selected row leaves the current cell as the refill left it.
    if (grid.selected_row >= 0)
        history_->setCurrentCell(grid.selected_row, 0);

    // Words and completion cells are copied into a vector, which is what Paint_Cells takes.
    const auto words = form_.words_picker().Cells();
    Paint_Cells(0, std::vector<PickerCell>(words.begin(), words.end()));
    words_display_->setText(plat::to_qstring(form_.words_picker().Display()));
    Paint_Cells(1, form_.phrases_picker().Cells(0));
    Paint_Cells(2, form_.phrases_picker().Cells(1));
    phrases_display_->setText(plat::to_qstring(form_.phrases_picker().Display()));
    const TMainForm::CountBox* counts[2] = {&form_.phrases_before_count(), &form_.phrases_after_count()};
    for (int i = 0; i < 2; ++i) {
        phrase_counts_[static_cast<std::size_t>(i)]->setText(plat::to_qstring(counts[i]->text));
        phrase_counts_[static_cast<std::size_t>(i)]->setStyleSheet(counts[i]->red ? "color: red;" : "color: black;");
    }
    const auto completion = form_.completion_picker().Cells();
    Paint_Cells(3, std::vector<PickerCell>(completion.begin(), completion.end()));
    QStringList shorts;
    for (const auto& text : form_.completion_shorts())
        shorts << plat::to_qstring(text);
    // The memo is reset only when its text differs, so an idle sync does not rebuild it.
    if (completion_shorts_->toPlainText() != shorts.join('\n'))
        completion_shorts_->setPlainText(shorts.join('\n'));
}

void ImporterMainWindow::closeEvent(QCloseEvent* event)
{
    // A form that is already closed is not asked again; otherwise a refusal from Close leaves the
    // window open.
    if (!form_.closed() && !form_.Close()) {
        event->ignore();
        return;
    }
    event->accept();
    // The closed action runs only when one is set, and only after the close is accepted.
    if (closed_)
        closed_();
}

}  // namespace qx::imp
