/*
 * Qt widgets for the report wizard's pages: two lists with Add, Back, Up and Down, a grid of
 * journal-field edits, three title edits, the period radio buttons and the favorite form. Each
 * widget keeps a reference to its plain page or to the wizard. It passes the user's typing and
 * clicks into that page and then calls After_Action, while sync() copies the page's state back
 * into the controls. Handlers listen to user-only signals (textEdited, clicked) or check syncing_,
 * so sync() writing into lists and radios is not sent back to the page as a new user action.
 */
#include "reporter/report/qt/page_widgets.h"

#include "core/strings/string_table.h"
#include "platform/qt/ansi_text.h"
#include "reporter/report/date_period.h"
#include "reporter/report/report_wizard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qx {

namespace {

using plat::from_qstring;
using plat::to_qstring;

// Headings, memos and the hint line of the Reporter's windows share one panel colour.
const QColor kPanelColour(223, 223, 223);

// Makes the list show items, with exactly the rows in marked selected. The items are rebuilt only
// when their count or any text differs, so an unchanged list keeps its items. Example: items
// {"A","B","C"} with marked {2, 0} selects A and C; a marked row past the end selects nothing, and
// a repeated row is harmless.
void fill_list(QListWidget* list, const std::vector<std::string>& items, const std::vector<std::size_t>& marked)
{
    bool same = list->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < list->count(); ++i)
        same = list->item(i)->text() == to_qstring(items[static_cast<std::size_t>(i)]);
    if (!same) {
        list->clear();
        for (const std::string& item : items)
            list->addItem(to_qstring(item));
    }
    // Every row is set, so rows no longer in marked are deselected; setSelected can emit
    // itemSelectionChanged, which is why callers set syncing_ first.
    for (int i = 0; i < list->count(); ++i) {
        bool mark = false;
        for (std::size_t row : marked)
            mark = mark || row == static_cast<std::size_t>(i);
        list->item(i)->setSelected(mark);
    }
}

// Row indices of the selected items in ascending order, empty when nothing is selected; this is
// the form that the page's Highlight_ methods receive.
std::vector<std::size_t> marked_rows(const QListWidget* list)
{
    std::vector<std::size_t> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows.push_back(static_cast<std::size_t>(i));
    return rows;
}

// QLineEdit::setText moves the cursor to the end, so skipping it when the text already matches
// keeps the cursor where the user is typing.
void set_text_quietly(QLineEdit* edit, const std::string& text)
{
    const QString wanted = to_qstring(text);
    if (edit->text() != wanted)
        edit->setText(wanted);
}

}  // namespace

QLabel* Make_Page_Heading(const std::string& text, QWidget* parent)
{
    auto* heading = new QLabel(to_qstring(text), parent);
    // Auto-fill is needed for the label to paint its palette's Window colour; without it the label
    // stays transparent over its parent.
    heading->setAutoFillBackground(true);
    QPalette palette = heading->palette();
    palette.setColor(QPalette::Window, kPanelColour);
    heading->setPalette(palette);
    heading->setAlignment(Qt::AlignCenter);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    heading->setMargin(3);
    return heading;
}

SelectPageWidget::SelectPageWidget(TForm_Select& page, QWidget* parent) : PageWidget(parent), page_(page)
{
    available_ = new QListWidget(this);
    selected_ = new QListWidget(this);
    // ExtendedSelection lets Shift and Ctrl pick several rows, so a highlight passed to the page
    // can hold more than one index.
    for (QListWidget* list : {available_, selected_})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    add_ = new QPushButton(QStringLiteral("&Add"), this);
    back_ = new QPushButton(QStringLiteral("&Back"), this);
    up_ = new QPushButton(QStringLiteral("&Up"), this);
    down_ = new QPushButton(QStringLiteral("&Down"), this);
    const std::pair<QPushButton*, unsigned> hints[] = {{add_, 2101}, {back_, 2102}, {up_, 2103}, {down_, 2104}};
    for (const auto& [button, hint] : hints)
        button->setToolTip(to_qstring(res_string(hint)));
    // Up and Down are built on every select page but shown only when the page reports order
    // buttons; hidden buttons take no room in the column.
    up_->setVisible(page.has_order_buttons());
    down_->setVisible(page.has_order_buttons());

    // The button column is centred vertically between two stretches, and the two lists share the
    // remaining width equally (stretch 1 each).
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {add_, back_, up_, down_})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(available_, 1);
    lists->addLayout(buttons);
    lists->addWidget(selected_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Make_Page_Heading(page.heading(), this));
    layout->addLayout(lists, 1);

    // Selection changes reach the page as highlights only, without After_Action, so clicking in a
    // list does not redraw the page.
    connect(available_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!syncing_)
            page_.Highlight_Available(marked_rows(available_));
    });
    connect(selected_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!syncing_)
            page_.Highlight_Selected(marked_rows(selected_));
    });
    // A double-click passes the clicked row and then calls After_Action, so the wizard redraws
    // from the changed state.
    connect(available_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        page_.Available_Double_Click(static_cast<std::size_t>(available_->row(item)));
        After_Action();
    });
    connect(selected_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        page_.Selected_Double_Click(static_cast<std::size_t>(selected_->row(item)));
        After_Action();
    });
    // Member pointers pair each button with its page action; action is init-captured because a
    // C++17 lambda cannot capture a structured binding.
    const std::pair<QPushButton*, void (TForm_Select::*)()> actions[] = {
        {add_, &TForm_Select::Add}, {back_, &TForm_Select::Back}, {up_, &TForm_Select::Up},
        {down_, &TForm_Select::Down}};
    for (const auto& [button, action] : actions)
        connect(button, &QPushButton::clicked, this, [this, action = action] {
            (page_.*action)();
            After_Action();
        });
    // Fills both lists from the page; the selection signals this raises are ignored because sync()
    // sets syncing_.
    sync();
}

void SelectPageWidget::sync()
{
    // While syncing_ is set, the selection handlers skip forwarding, so filling the lists does not
    // write the same highlight back to the page.
    syncing_ = true;
    fill_list(available_, page_.available(), page_.available_highlight());
    fill_list(selected_, page_.selected(), page_.selected_highlight());
    syncing_ = false;
}

HeaderPageWidget::HeaderPageWidget(THeader_form& page, QWidget* parent) : PageWidget(parent), page_(page)
{
    auto* grid = new QGridLayout;
    for (int field = 0; field < kJournalFieldCount; ++field) {
        const std::size_t n = static_cast<std::size_t>(field);
        auto* edit = new QLineEdit(this);
        // Each field's hint is the resource string at 2601 plus the field's index.
        edit->setToolTip(to_qstring(res_string(2601 + static_cast<unsigned>(field))));
        auto* label = new QLabel(to_qstring(std::string(kJournalFields[n]) + ":"), this);
        label->setBuddy(edit);
        // Two columns of six: Client to Unit on the left, Lines to Report on the right.
        const int row = field % 6;
        // Fields 0 to 5 fill columns 0 and 1, and later fields fill columns 2 and 3. For example,
        // field 7 goes to row 1, with its label in column 2 and its edit in column 3.
        const int column = field / 6 * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        edits_[n] = edit;
        // field is captured by value, so each edit reports its own index to Set_Edit.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            page_.Set_Edit(field, from_qstring(text));
            After_Action();
        });
    }
    // Only the edit columns stretch; the label columns stay at their text width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Make_Page_Heading(page.heading(), this));
    layout->addLayout(grid);
    layout->addStretch();
    sync();
}

void HeaderPageWidget::sync()
{
    // Each edit is rewritten only when its text differs from the page's, so the edit being typed
    // in keeps its cursor.
    for (int field = 0; field < kJournalFieldCount; ++field)
        set_text_quietly(edits_[static_cast<std::size_t>(field)], page_.edit(field));
}

TitlePageWidget::TitlePageWidget(TTitle_form& page, QWidget* parent) : PageWidget(parent), page_(page)
{
    title_ = new QLineEdit(this);
    header_ = new QLineEdit(this);
    footer_ = new QLineEdit(this);
    auto* form = new QGridLayout;
    // Each row pairs a caption, its edit, a hint string id and the page setter that receives the
    // edit's text.
    const std::tuple<const char*, QLineEdit*, unsigned, void (TTitle_form::*)(std::string)> rows[] = {
        {"Report Title:", title_, 3010, &TTitle_form::Set_Title},
        {"Report Header:", header_, 3011, &TTitle_form::Set_Header},
        {"Report Footer:", footer_, 3012, &TTitle_form::Set_Footer},
    };
    int row = 0;
    for (const auto& [caption, edit, hint, setter] : rows) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(edit);
        edit->setToolTip(to_qstring(res_string(hint)));
        form->addWidget(label, row, 0);
        form->addWidget(edit, row, 1);
        ++row;
        // setter is init-captured for the same reason as the select page's actions: a structured
        // binding cannot be captured directly.
        connect(edit, &QLineEdit::textEdited, this, [this, setter = setter](const QString& text) {
            (page_.*setter)(from_qstring(text));
            After_Action();
        });
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Make_Page_Heading(page.heading(), this));
    layout->addLayout(form);
    layout->addStretch();
    sync();
}

void TitlePageWidget::sync()
{
    set_text_quietly(title_, page_.title());
    set_text_quietly(header_, page_.header());
    set_text_quietly(footer_, page_.footer());
}

PeriodPageWidget::PeriodPageWidget(TForm_Wizard& wizard, QWidget* parent) : PageWidget(parent), wizard_(wizard)
{
    auto* grid = new QGridLayout;
    // Shortest periods first, the free range and every date last.
    static constexpr int kOrder[] = {kPeriodDay,     kPeriodWeek, kPeriodTwoWeeks, kPeriodHalfMonth, kPeriodMonth,
                                     kPeriodQuarter, kPeriodYear, kPeriodRange,    kPeriodAll};
    int place = 0;
    // radios_ is indexed by period type while place follows kOrder, so a radio's grid position and
    // its index in radios_ can differ.
    for (int type : kOrder) {
        auto* radio = new QRadioButton(to_qstring(period_texts(type).radio), this);
        radios_[static_cast<std::size_t>(type)] = radio;
        // Five rows per column: places 0 to 4 fill column 0 and places 5 to 8 fill column 1. For
        // example, place 6 lands in row 1, column 1.
        grid->addWidget(radio, place % 5, place / 5);
        ++place;
        // type is captured, so each radio reports its own period type to the wizard.
        connect(radio, &QRadioButton::clicked, this, [this, type] {
            if (syncing_)
                return;
            wizard_.Period_Radio_Click(type);
            After_Action();
        });
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Make_Page_Heading("Time Period Selection", this));
    layout->addLayout(grid);
    layout->addStretch();
    sync();
}

void PeriodPageWidget::sync()
{
    syncing_ = true;
    // A type outside 0 to kPeriodTypeCount-1 leaves the radios as they are. Radios sharing a
    // parent are auto-exclusive, so checking one unchecks the one checked before.
    const int type = wizard_.period().type();
    if (type >= 0 && type < kPeriodTypeCount)
        radios_[static_cast<std::size_t>(type)]->setChecked(true);
    syncing_ = false;
}

FavoritePageWidget::FavoritePageWidget(TForm_Wizard& wizard, QWidget* parent) : PageWidget(parent), wizard_(wizard)
{
    report_ = new QLineEdit(this);
    caption_ = new QLineEdit(this);
    // The edit refuses text longer than kFavoriteCaptionLength, so the caption text passed on
    // stays within that length.
    caption_->setMaxLength(static_cast<int>(kFavoriteCaptionLength));
    set_ = new QPushButton(QStringLiteral("Set Button"), this);
    auto* form = new QGridLayout;
    auto* report_label = new QLabel(QStringLiteral("Report:"), this);
    report_label->setBuddy(report_);
    auto* caption_label = new QLabel(QStringLiteral("Button Caption:"), this);
    caption_label->setBuddy(caption_);
    form->addWidget(report_label, 0, 0);
    form->addWidget(report_, 0, 1);
    form->addWidget(caption_label, 1, 0);
    form->addWidget(caption_, 1, 1, Qt::AlignLeft);
    form->addWidget(set_, 2, 1, Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Make_Page_Heading(wizard.favorite().heading(), this));
    layout->addLayout(form);
    layout->addStretch();

    // Typing into report or caption only stores the text in the favorite page, without
    // After_Action; only the Set button calls the wizard and redraws.
    connect(report_, &QLineEdit::textEdited, this,
            [this](const QString& text) { wizard_.favorite().Set_Report_Text(from_qstring(text)); });
    connect(caption_, &QLineEdit::textEdited, this,
            [this](const QString& text) { wizard_.favorite().Set_Caption_Text(from_qstring(text)); });
    connect(set_, &QPushButton::clicked, this, [this] {
        wizard_.Favorite_Set_Button();
        After_Action();
    });
    sync();
}

void FavoritePageWidget::sync()
{
    // Reads both texts back from the favorite page; set_text_quietly leaves an edit untouched
    // while it already matches.
    set_text_quietly(report_, wizard_.favorite().report_text());
    set_text_quietly(caption_, wizard_.favorite().caption_text());
}

}  // namespace qx
