/*
 * Shows the glossary entry editor as a modal dialog over a TMaintainGlossaryForm, and supplies the
 * rich edit's clipboard and popup commands. Data flows both ways. sync copies the form's fields,
 * focus request, stay-on-top flag and menu states onto the widgets, and the form calls it back
 * through on_fields_changed. Signal handlers pass the person's edits to the form, while
 * QtEntryLongForm lets the form drive the long-form edit with its signals blocked. The menu bar is
 * built once from the form's menu module, and later lookups find its items by object name.
 * open_view records the dialog that Run_Qt_Entry_Editor runs, so the installed raiser can bring it
 * forward.
 */
#include "windows/glossary/qt/entry_editor_view.h"

#include "windows/glossary/qt/unheld_characters.h"
#include "core/dialogs/qt/find_replace_dialogs.h"
#include "platform/clipboard/clipboard.h"
#include "platform/qt/ansi_text.h"
#include "platform/richtext/qt/rtf_document.h"
#include "platform/window/message_queue.h"
#include "platform/window/qt/widget_window.h"
#include "windows/glossary/entry_menus.h"
#include "windows/tools/help_commands.h"
#include "windows/layouts/layouts.h"
#include "windows/program/window_services.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace qx {

namespace {

// Background of the entry-type label when it is centred, and of the display box while that box is
// enabled.
const QColor kInfoBackground(0xFF, 0xFF, 0xE1);  // the tooltip colour of the classic desktop
// Text colour of the note that names the characters a glossary cannot keep.
const QColor kNoteText(0xA0, 0x00, 0x00);          // a warning's dark red

// CR LF, lone CR and lone LF as the paragraph breaks a QTextEdit takes.
QString paragraphs_of(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR followed by an LF makes a single break because the LF is skipped: "a\r\nb\rc"
        // becomes "a\nb\nc".
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return plat::to_qstring(out);
}

// `plain` is the clipboard's system text (UTF-8): a paste shows what Windows-1252 cannot hold as it was copied.
void insert_rich_or_plain(QTextCursor& cursor, const std::string& rich, const std::string& plain, bool plain_only)
{
    // Rich text wins unless plain_only is set or the clipboard held no rich text; in those cases
    // the UTF-8 text is inserted instead.
    if (!plain_only && !rich.empty()) {
        // The RTF is read into a scratch document and inserted as a fragment, so its formatting
        // lands at the caret rather than replacing the edit's document.
        QTextDocument pasted;
        plat::read_rtf_into_document(rich, pasted);
        cursor.insertFragment(QTextDocumentFragment(&pasted));
    } else {
        QString text = QString::fromUtf8(plain.data(), static_cast<qsizetype>(plain.size()));
        // CR LF must be replaced before lone CR; in the other order "\r\n" would become two
        // breaks.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        cursor.insertText(text);
    }
}

// A function-local static holding the dialog now running, or null. The raiser reads it, and the
// destructor clears it.
EntryEditorView*& open_view()
{
    static EntryEditorView* view = nullptr;
    return view;
}

// The long form: Tab proposes a short form, the paste keys paste plain text into a command entry, a right
// click opens the edit popup.
class LongFormTextEdit : public QTextEdit {
public:
    LongFormTextEdit(TMaintainGlossaryForm& form, EntryEditorView& view, QWidget* parent)
        : QTextEdit(parent), form_(form), view_(view)
    {
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The keypad flag is masked out so that keypad Insert and Tab match the same tests as the
        // main keys.
        const auto mods = event->modifiers() & ~Qt::KeypadModifier;
        // Tab is never typed into the text. The form proposes a short form, and sync shows the
        // fields the form changed.
        if (event->key() == Qt::Key_Tab && mods == Qt::NoModifier) {
            form_.tab_in_long_form();
            view_.sync();
            return;
        }
        const bool paste = (event->key() == Qt::Key_V && mods == Qt::ControlModifier) ||
                           (event->key() == Qt::Key_Insert && mods == Qt::ShiftModifier);
        // In a read-only edit the paste keys fall through to QTextEdit; otherwise the form's
        // plain_paste decides whether rich text is taken.
        if (paste && !isReadOnly()) {
            Paste_Into_Rich_Edit(*this, form_.plain_paste());
            return;
        }
        const bool copy = (event->key() == Qt::Key_C && mods == Qt::ControlModifier) ||
                          (event->key() == Qt::Key_Insert && mods == Qt::ControlModifier);
        // Copy goes to the platform clipboard even when the edit is read-only.
        if (copy) {
            Copy_Rich_Edit_Selection(*this);
            return;
        }
        // Cut is a copy followed by removing the selection, so it writes the same rich and plain
        // formats as copy.
        if (event->key() == Qt::Key_X && mods == Qt::ControlModifier && !isReadOnly()) {
            Copy_Rich_Edit_Selection(*this);
            textCursor().removeSelectedText();
            return;
        }
        QTextEdit::keyPressEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // -1 asks the popup for a plain-text paste; Make_Edit_Popup_Menu tests for exactly that
        // value.
        Show_Edit_Popup_Menu(*this, event->globalPos(), form_.plain_paste() ? -1 : 0);
    }

    // Drops and Qt's own pastes follow the same rule as the paste keys.
    void insertFromMimeData(const QMimeData* source) override
    {
        if (form_.plain_paste())
            textCursor().insertText(source->text());
        else
            QTextEdit::insertFromMimeData(source);
    }

private:
    TMaintainGlossaryForm& form_;
    EntryEditorView& view_;
};

// Plain text format, so that text taken from the form is never read as HTML.
QLabel* label(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

}  // namespace

// --- The long form.

void QtEntryLongForm::replace_selection(const std::string& text)
{
    // Blocking textChanged keeps the program's own edit from reaching the handler that calls
    // long_form_changed and sync.
    const QSignalBlocker blocker(&edit_);
    QTextCursor cursor = edit_.textCursor();
    cursor.insertText(paragraphs_of(text));
    // The cursor is written back so the caret sits after the inserted text.
    edit_.setTextCursor(cursor);
}

void QtEntryLongForm::load_rtf(const std::string& rtf)
{
    const QSignalBlocker blocker(&edit_);
    plat::read_rtf_into_document(rtf, *edit_.document());
}

void QtEntryLongForm::set_plain_text(const std::string& text)
{
    const QSignalBlocker blocker(&edit_);
    edit_.setPlainText(paragraphs_of(text));
}

std::string QtEntryLongForm::rtf() const { return plat::document_to_rtf(*edit_.document()); }

void QtEntryLongForm::paste(const std::string& rich_text, const std::string& plain_text, bool plain_only)
{
    const QSignalBlocker blocker(&edit_);
    QTextCursor cursor = edit_.textCursor();
    insert_rich_or_plain(cursor, rich_text, plain_text, plain_only);
    edit_.setTextCursor(cursor);
}

// Clearing the current format as well means text typed afterwards is also unformatted, not just
// the existing text.
void QtEntryLongForm::reset_formatting()
{
    const QSignalBlocker blocker(&edit_);
    QTextCursor all(edit_.document());
    all.select(QTextCursor::Document);
    all.setCharFormat(QTextCharFormat());
    edit_.setCurrentCharFormat(QTextCharFormat());
}

void QtEntryLongForm::colour_commands(bool whole_text) { Colour_Entry_Commands(edit_, whole_text); }

void QtEntryLongForm::scroll_to_line_of(int position)
{
    QTextCursor cursor(edit_.document());
    // characterCount counts the final paragraph separator, so "abc" gives 4 and valid positions
    // are 0 to 3. std::max keeps the upper bound at 0 or more.
    cursor.setPosition(std::clamp(position, 0, std::max(edit_.document()->characterCount() - 1, 0)));
    QScrollBar* bar = edit_.verticalScrollBar();
    // cursorRect is in viewport coordinates, so adding its top moves that line to the top of the
    // view. A line at y 120 with the bar at 300 sets the bar to 420.
    bar->setValue(bar->value() + edit_.cursorRect(cursor).top());
}

// --- The dialog.

EntryEditorView::EntryEditorView(TMaintainGlossaryForm& form, QWidget* parent) : QDialog(parent), form_(form)
{
    // A plain dialog frame with a system menu and close button, and no minimise or maximise
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont font("Arial");
    font.setPixelSize(12);
    font.setBold(true);
    setFont(font);

    auto* outer = new QVBoxLayout(this);
    // No outer margins, so the menu bar and panels reach the dialog's edges and each panel sets
    // its own margins.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    menu_bar_ = new QMenuBar(this);
    outer->setMenuBar(menu_bar_);

    // The long form's panel: its caption row over the rich edit.
    auto* long_panel = new QWidget(this);
    auto* long_layout = new QVBoxLayout(long_panel);
    long_layout->setContentsMargins(7, 4, 7, 7);
    long_layout->setSpacing(4);
    auto* caption_row = new QHBoxLayout;
    glossary_label_ = new QLabel(long_panel);
    entry_type_label_ = label({}, long_panel);
    QFont type_font("MS Sans Serif");
    type_font.setPixelSize(11);
    type_font.setBold(false);
    entry_type_label_->setFont(type_font);
    entry_type_label_->setAutoFillBackground(true);
    entry_type_label_->setMinimumWidth(180);
    entry_type_label_->setContentsMargins(4, 1, 4, 1);
    caption_row->addWidget(glossary_label_, 1);
    caption_row->addWidget(entry_type_label_);
    long_layout->addLayout(caption_row);
    // The edit is given the view so that, after Tab, it can call sync to show the form's proposed
    // short form.
    long_edit_ = new LongFormTextEdit(form, *this, long_panel);
    long_edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    long_edit_->setAcceptRichText(true);
    // Tab is kept in the edit so that keyPressEvent can hand it to the form instead of moving the
    // focus.
    long_edit_->setTabChangesFocus(false);
    QFont edit_font("Arial");
    edit_font.setPixelSize(13);
    long_edit_->document()->setDefaultFont(edit_font);
    long_layout->addWidget(long_edit_, 1);
    // The glossary label's mnemonic moves the focus to the long form.
    glossary_label_->setBuddy(long_edit_);
    outer->addWidget(long_panel, 1);

    auto* short_panel = new QWidget(this);
    auto* short_layout = new QHBoxLayout(short_panel);
    short_layout->setContentsMargins(7, 2, 7, 2);
    auto* short_label = new QLabel("In &Short:", short_panel);
    short_label->setMinimumWidth(80);
    short_edit_ = new QLineEdit(short_panel);
    short_label->setBuddy(short_edit_);
    short_layout->addWidget(short_label);
    short_layout->addWidget(short_edit_, 1);
    outer->addWidget(short_panel);

    auto* display_panel = new QWidget(this);
    auto* display_layout = new QHBoxLayout(display_panel);
    display_layout->setContentsMargins(7, 2, 7, 2);
    auto* display_label = new QLabel("Display as:", display_panel);
    display_label->setMinimumWidth(80);
    display_edit_ = new QLineEdit(display_panel);
    display_edit_->setMaxLength(kMaxDisplayForm);
    display_layout->addWidget(display_label);
    display_layout->addWidget(display_edit_, 1);
    outer->addWidget(display_panel);

    unheld_note_ = label({}, this);
    unheld_note_->setWordWrap(true);
    unheld_note_->setContentsMargins(7, 4, 7, 0);
    QFont note_font = font;
    note_font.setBold(false);
    unheld_note_->setFont(note_font);
    QPalette note_palette = unheld_note_->palette();
    note_palette.setColor(QPalette::WindowText, kNoteText);
    unheld_note_->setPalette(note_palette);
    unheld_note_->hide();
    outer->addWidget(unheld_note_);

    buttons_panel_ = new QWidget(this);
    // The buttons are not in a layout. place_buttons positions them by hand in this fixed-height
    // panel whenever the dialog resizes or shows.
    buttons_panel_->setFixedHeight(40);
    ok_ = new QPushButton("&OK", buttons_panel_);
    cancel_ = new QPushButton("Cancel", buttons_panel_);
    help_ = new QPushButton("Help", buttons_panel_);
    for (QPushButton* b : {ok_, cancel_, help_})
        b->resize(kEntryEditorButtonWidth, 25);
    // Enter presses OK.
    ok_->setDefault(true);
    outer->addWidget(buttons_panel_);

    long_form_ = std::make_unique<QtEntryLongForm>(*long_edit_);
    form_.attach(*long_form_);

    connect(ok_, &QPushButton::clicked, this, [this] { press_ok(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, [this] { Help_Topic(form_.help_topic()); });
    auto* help_key = new QAction(this);
    help_key->setShortcut(Qt::Key_F1);
    connect(help_key, &QAction::triggered, this, [this] { Help_Topic(form_.help_topic()); });
    addAction(help_key);
    // Program changes are blocked, so only the person's edits arrive here. A formatted entry does
    // not report them to the form, but sync runs either way.
    connect(long_edit_, &QTextEdit::textChanged, this, [this] {
        if (!form_.formatted_entry())
            form_.long_form_changed();
        sync();
    });
    connect(short_edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // While the box holds an unheld character the form is not told, so it keeps its last
        // acceptable short form and only the note changes.
        if (!plat::unheld_characters(text).isEmpty()) {
            show_unheld_note();
            return;
        }
        // sync may rewrite the box, which moves the caret. The caret is put back, clamped to the
        // new length: caret 3 with the box now "ab" becomes 2.
        const int caret = short_edit_->cursorPosition();
        form_.short_form_changed(plat::from_qstring(text));
        sync();
        short_edit_->setCursorPosition(std::min(caret, static_cast<int>(short_edit_->text().size())));
    });
    connect(display_edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The display form reaches the form only without unheld characters, but the note is
        // refreshed on every edit, so it appears or clears as the person types.
        if (plat::unheld_characters(text).isEmpty())
            form_.display_text = plat::from_qstring(text);
        show_unheld_note();
    });
    // The form asks for a refresh through this hook; the destructor clears it.
    form_.on_fields_changed = [this] { sync(); };

    setMinimumSize(Entry_Editor_Min_Width(), kEntryEditorMinHeight);
    int x = 0, y = 0, w = 0, h = 0;
    // The saved rectangle, with the minimum and default sizes passed along.
    Read_Edit_Glo_Rect(Entry_Editor_Min_Width(), kEntryEditorMinHeight, kEntryEditorDefaultWidth,
                       kEntryEditorDefaultHeight, x, y, w, h);
    setGeometry(x, y, w, h);

    // The menu is built only after create, and only when the form then has a menu module;
    // otherwise the bar is hidden.
    form_.create();
    if (form_.menu()) {
        Install_Qt_Find_Replace_Dialogs(form_.menu()->find_module());
        build_menu();
    } else {
        menu_bar_->hide();
    }
    // In delete and transfer the three fields take no focus, so Tab cycles OK, Cancel and Help.
    if (form_.mode() == kEntryDelete || form_.mode() == kEntryTransfer) {
        // Only the buttons take the focus: OK first.
        for (QWidget* w : std::initializer_list<QWidget*>{long_edit_, short_edit_, display_edit_})
            w->setFocusPolicy(Qt::NoFocus);
        setTabOrder(ok_, cancel_);
        setTabOrder(cancel_, help_);
    }
    sync();
    // Set last so that the resize and move events of setGeometry above do not save the rectangle
    // before the dialog is shown.
    placed_ = true;
}

EntryEditorView::~EntryEditorView()
{
    // The form may outlive the view, so its callback must not reach a destroyed dialog.
    form_.on_fields_changed = nullptr;
    // Cleared only if this view is the registered one, so a view built with Make_Entry_Editor_View
    // leaves a running dialog's entry alone.
    if (open_view() == this)
        open_view() = nullptr;
}

void EntryEditorView::build_menu()
{
    TMaintainGlossaryMenuModule& module = *form_.menu();
    // A std::function lets the lambda call itself for submenus. Each menu and action carries the
    // item's name as its object name, which sync_menu and drop_down look up later.
    std::function<void(QMenu*, const std::vector<EntryMenuItem>&)> fill = [&](QMenu* menu,
                                                                                const std::vector<EntryMenuItem>& items) {
        for (const EntryMenuItem& item : items) {
            if (item.separator) {
                menu->addSeparator();
                continue;
            }
            if (!item.items.empty()) {
                QMenu* sub = menu->addMenu(plat::to_qstring(item.caption));
                sub->menuAction()->setObjectName(QString::fromStdString(item.name));
                sub->setObjectName(QString::fromStdString(item.name));
                fill(sub, item.items);
                continue;
            }
            QAction* action = menu->addAction(plat::to_qstring(item.caption));
            action->setObjectName(QString::fromStdString(item.name));
            if (!item.shortcut.empty())
                action->setShortcut(QKeySequence(QString::fromStdString(item.shortcut)));
            // The name is copied into the click handler, which checks for a menu module each time
            // it fires.
            const std::string name = item.name;
            connect(action, &QAction::triggered, this, [this, name] {
                if (form_.menu())
                    form_.menu()->click(name);
            });
        }
    };
    for (const EntryMenuItem& top : module.menu) {
        QMenu* menu = menu_bar_->addMenu(plat::to_qstring(top.caption));
        menu->setObjectName(QString::fromStdString(top.name));
        menu->menuAction()->setObjectName(QString::fromStdString(top.name));
        fill(menu, top.items);
        const std::string name = top.name;
        // Opening a top menu lets the module update its items first; sync_menu then copies their
        // enabled states and captions onto the actions.
        connect(menu, &QMenu::aboutToShow, this, [this, name] {
            if (form_.menu())
                form_.menu()->menu_opening(name);
            sync_menu();
        });
    }
    // The find shortcuts work whether or not their menu was opened.
    for (QAction* action : menu_bar_->findChildren<QAction*>())
        if (!action->shortcut().isEmpty())
            addAction(action);
    sync_menu();
}

QMenu* EntryEditorView::drop_down(const std::string& name) const
{
    // findChild searches recursively, so this also finds a submenu by name, not only a top
    // drop-down.
    return menu_bar_->findChild<QMenu*>(QString::fromStdString(name));
}

void EntryEditorView::sync_menu()
{
    TMaintainGlossaryMenuModule* module = form_.menu();
    if (!module)
        return;
    std::function<void(const std::vector<EntryMenuItem>&)> walk = [&](const std::vector<EntryMenuItem>& items) {
        for (const EntryMenuItem& item : items) {
            if (item.separator)
                continue;
            const QString name = QString::fromStdString(item.name);
            QAction* action = nullptr;
            // An item with a submenu is found through its QMenu, and its menuAction carries the
            // text and enabled state. A leaf item is its named QAction.
            if (QMenu* menu = menu_bar_->findChild<QMenu*>(name))
                action = menu->menuAction();
            else
                action = menu_bar_->findChild<QAction*>(name);
            if (action) {
                action->setEnabled(item.enabled);
                action->setText(plat::to_qstring(item.caption));
            }
            walk(item.items);
        }
    };
    walk(module->menu);
}

void EntryEditorView::sync()
{
    setWindowTitle(plat::title_to_qstring(form_.caption));
    glossary_label_->setText(plat::to_qstring(form_.glossary_entry_label));
    entry_type_label_->setText(plat::to_qstring(form_.entry_type_text));
    // A centred type text gets the info background; otherwise it is right-aligned on the button
    // colour. The text stays black in both cases.
    entry_type_label_->setAlignment((form_.entry_type_centred ? Qt::AlignHCenter : Qt::AlignRight) |
                                    Qt::AlignVCenter);
    QPalette type_palette = entry_type_label_->palette();
    type_palette.setColor(QPalette::Window, form_.entry_type_centred ? kInfoBackground
                                                                      : palette().color(QPalette::Button));
    type_palette.setColor(QPalette::WindowText, Qt::black);
    entry_type_label_->setPalette(type_palette);

    // A box that holds characters a glossary cannot keep shows them until the person changes them; only a change
    // the form makes itself replaces them.
    const auto show_field = [](QLineEdit* box, const std::string& value, std::string& shown) {
        const QString text = plat::to_qstring(value);
        const bool changed = value != shown;
        shown = value;
        if (box->text() != text && (changed || plat::unheld_characters(box->text()).isEmpty()))
            box->setText(text);
    };
    show_field(short_edit_, form_.short_text, shown_short_);
    show_field(display_edit_, form_.display_text, shown_display_);
    short_edit_->setMaxLength(static_cast<int>(form_.short_limit));
    short_edit_->setReadOnly(form_.short_read_only);
    short_edit_->setEnabled(form_.fields_enabled);
    long_edit_->setEnabled(form_.fields_enabled);
    display_edit_->setEnabled(form_.display_enabled);
    QPalette display_palette = display_edit_->palette();
    display_palette.setColor(QPalette::Base, form_.display_enabled ? kInfoBackground : palette().color(QPalette::Window));
    display_edit_->setPalette(display_palette);

    // Changing a window flag hides a visible window in Qt, so a dialog already on screen is shown
    // again.
    if (form_.stay_on_top != on_top_) {
        on_top_ = form_.stay_on_top;
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, on_top_);
        if (shown)
            show();
    }
    // std::exchange clears the request, so each focus request is honoured by one sync only.
    if (const std::optional<EntryFocus> request = std::exchange(form_.focus_request, std::nullopt)) {
        switch (*request) {
        case EntryFocus::short_form:
            short_edit_->setFocus();
            // The caret-at-end flag is also used once, then reset.
            if (form_.short_caret_at_end) {
                short_edit_->setCursorPosition(static_cast<int>(short_edit_->text().size()));
                form_.short_caret_at_end = false;
            }
            break;
        case EntryFocus::ok_button: ok_->setFocus(); break;
        case EntryFocus::display_form: display_edit_->setFocus(); break;
        case EntryFocus::long_form: long_edit_->setFocus(); break;
        }
    }
    show_unheld_note();
    sync_menu();
}

void EntryEditorView::show_unheld_note()
{
    // All three boxes are checked together, so the note hides only when none of them holds an
    // unheld character.
    const QString unheld = Unheld_Characters_Of({long_edit_, short_edit_, display_edit_});
    if (unheld.isEmpty()) {
        unheld_note_->hide();
        return;
    }
    QStringList each;
    // Splitting by code point keeps a character outside the BMP as one item. Two characters read
    // "X Y" with "them"; one reads with "it".
    for (const char32_t c : unheld.toUcs4())
        each << QString::fromUcs4(&c, 1);
    unheld_note_->setText(QStringLiteral("A glossary cannot keep %1: change or remove %2 before OK.")
                              .arg(each.join(QLatin1Char(' ')), each.size() == 1 ? QStringLiteral("it")
                                                                                  : QStringLiteral("them")));
    unheld_note_->show();
}

void EntryEditorView::press_ok()
{
    // Unheld characters block OK only in add and edit, where the fields can be changed.
    if ((form_.mode() == kEntryAdd || form_.mode() == kEntryEdit) &&
        Refuse_Unheld_Characters(entry_request().owner, {long_edit_, short_edit_, display_edit_}))
        return;
    bool cancelled = false;
    // A true result closes the dialog, with cancelled choosing reject over accept. A false result
    // keeps it open, and sync shows whatever the form changed.
    if (form_.ok_pressed(cancelled)) {
        if (cancelled)
            reject();
        else
            accept();
        return;
    }
    sync();
}

void EntryEditorView::place_buttons()
{
    // Cancel's left comes from the dialog width; OK sits 5 px to its left and Help 5 px to its
    // right. With the 40 px panel and 25 px buttons, top is 7.
    const EntryButtonLefts lefts = Entry_Editor_Button_Lefts(width(), cancel_->width());
    const int top = (buttons_panel_->height() - ok_->height()) / 2;
    cancel_->move(lefts.cancel, top);
    ok_->move(cancel_->x() - 5 - ok_->width(), top);
    help_->move(cancel_->x() + cancel_->width() + 5, top);
}

void EntryEditorView::write_rect()
{
    // Nothing is saved during construction or while hidden, so only the rectangle the person sees
    // is written.
    if (!placed_ || !isVisible())
        return;
    const QRect r = geometry();
    Write_Edit_Glo_Rect(r.x(), r.y(), r.width(), r.height());
}

void EntryEditorView::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    place_buttons();
    write_rect();
}

void EntryEditorView::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    write_rect();
}

void EntryEditorView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // By show time the width is final, so the buttons are placed again and the widgets refreshed.
    place_buttons();
    sync();
}

std::unique_ptr<EntryEditorView> Make_Entry_Editor_View(TMaintainGlossaryForm& form, QWidget* parent)
{
    return std::make_unique<EntryEditorView>(form, parent);
}

bool Run_Qt_Entry_Editor(TMaintainGlossaryForm& form)
{
    // The dialog is parented to the owner's widget. open_view is set before exec so the raiser can
    // reach it during the modal loop; it is cleared when the view is destroyed on return.
    auto view = Make_Entry_Editor_View(form, plat::widget_of(entry_request().owner));
    open_view() = view.get();
    return view->exec() == QDialog::Accepted;
}

void Install_Qt_Entry_Editor()
{
    Set_Entry_Editor_Runner(&Run_Qt_Entry_Editor);
    // The raiser does nothing when no entry editor is open.
    Set_Entry_Editor_Raiser([] {
        if (EntryEditorView* view = open_view()) {
            view->raise();
            view->activateWindow();
        }
    });
}

// --- Clipboard and popup.

void Copy_Rich_Edit_Selection(QTextEdit& edit)
{
    const QTextCursor cursor = edit.textCursor();
    // Without a selection the clipboard is left untouched.
    if (!cursor.hasSelection())
        return;
    const QTextDocumentFragment fragment = cursor.selection();
    // The selection is copied into a document of its own, so the RTF writer emits only the
    // selection.
    QTextDocument copied;
    QTextCursor(&copied).insertFragment(fragment);
    std::string plain;
    // Each LF becomes CR LF for the text format: "a\nb" is stored as "a\r\nb".
    for (char c : plat::from_qstring(fragment.toPlainText())) {
        if (c == '\n')
            plain += '\r';
        plain += c;
    }
    // If the clipboard cannot be opened, nothing is copied.
    if (!plat::open_clipboard(0))
        return;
    // Emptying first means both formats written here are the clipboard's only contents.
    plat::empty_clipboard();
    plat::set_clipboard_data(plat::CF_TEXT, plain);
    plat::set_clipboard_data(plat::register_clipboard_format(plat::kRichTextFormatName), plat::document_to_rtf(copied));
    plat::close_clipboard();
}

void Paste_Into_Rich_Edit(QTextEdit& edit, bool plain_only)
{
    if (!plat::open_clipboard(0))
        return;
    const std::string rich =
        plat::get_clipboard_data(plat::register_clipboard_format(plat::kRichTextFormatName)).value_or("");
    std::string plain = plat::get_clipboard_data(plat::CF_UNICODETEXT).value_or("");
    // Both formats are read before the clipboard is closed, so the RTF parsing and insertion below
    // run without holding it.
    plat::close_clipboard();
    // Text from the first NUL onwards is dropped, so a terminator in the clipboard data never
    // reaches the edit.
    const auto nul = plain.find('\0');
    if (nul != std::string::npos)
        plain.erase(nul);
    QTextCursor cursor = edit.textCursor();
    insert_rich_or_plain(cursor, rich, plain, plain_only);
    edit.setTextCursor(cursor);
    edit.ensureCursorVisible();
}

namespace {

// What each of the popup's commands does on the edit.
struct EditPopupCommands {
    std::function<void()> cut;
    std::function<void()> copy;
    std::function<void()> paste;
    std::function<void()> select_all;
};

std::unique_ptr<QMenu> make_edit_popup(const QTextEdit& edit, EditPopupCommands commands)
{
    // Edit_Popup_Items decides from the read-only state, the selection and emptiness which items
    // show and which are enabled.
    const EditPopupItems items =
        Edit_Popup_Items(edit.isReadOnly(), edit.textCursor().hasSelection(), edit.document()->isEmpty());
    auto menu = std::make_unique<QMenu>();
    if (items.cut_shown)
        menu->addAction("Cu&t", std::move(commands.cut))->setEnabled(items.cut_enabled);
    menu->addAction("&Copy", std::move(commands.copy))->setEnabled(items.copy_enabled);
    // Paste, when shown, is always enabled.
    if (items.paste_shown)
        menu->addAction("&Paste", std::move(commands.paste));
    menu->addSeparator();
    menu->addAction("Select &All", std::move(commands.select_all))->setEnabled(items.select_all_enabled);
    return menu;
}

}  // namespace

std::unique_ptr<QMenu> Make_Edit_Popup_Menu(QTextEdit& edit, int paste_mode)
{
    QTextEdit* target = &edit;
    return make_edit_popup(edit, {[target] {
                                      Copy_Rich_Edit_Selection(*target);
                                      target->textCursor().removeSelectedText();
                                  },
                                  [target] { Copy_Rich_Edit_Selection(*target); },
                                  [target, paste_mode] { Paste_Into_Rich_Edit(*target, paste_mode == -1); },
                                  [target] { target->selectAll(); }});
}

std::unique_ptr<QMenu> Make_Edit_Popup_Menu(plat::Hwnd edit, int paste_mode)
{
    // Null when the window is not a QTextEdit, which shows no popup.
    auto* widget = qobject_cast<QTextEdit*>(plat::widget_of(edit));
    if (!widget)
        return nullptr;
    // The window's own handling of its messages keeps its rules (its length limit, its clipboard formats);
    // only a plain-text paste has no message of its own and goes straight to the widget.
    const auto send = [edit](plat::MessageId message, plat::WParam wparam = 0, plat::LParam lparam = 0) {
        return [=] {
            // Each command checks that the window still exists when the item is chosen.
            if (plat::is_window(edit))
                plat::send_message(edit, message, wparam, lparam);
        };
    };
    // QPointer turns null if the widget is destroyed, so the plain-text paste then does nothing.
    QPointer<QTextEdit> guarded(widget);
    return make_edit_popup(*widget, {send(plat::WM_CUT), send(plat::WM_COPY),
                                     paste_mode == -1
                                         ? std::function<void()>([guarded] {
                                               if (guarded)
                                                   Paste_Into_Rich_Edit(*guarded, true);
                                           })
                                         : std::function<void()>(send(plat::WM_PASTE)),
                                     send(plat::EM_SETSEL, 0, static_cast<plat::LParam>(-1))});
}

void Show_Edit_Popup_Menu(plat::Hwnd edit, const QPoint& screen_point, int paste_mode)
{
    // A null menu, for a window without a text edit, shows nothing.
    if (auto menu = Make_Edit_Popup_Menu(edit, paste_mode))
        menu->exec(screen_point);
}

void Fill_Entry_Editor_Window_Services()
{
    WindowServices& services = window_services();
    // Only entries still empty are filled, so services set elsewhere take precedence.
    if (!services.maintain_entry_add)
        services.maintain_entry_add = [](plat::Hwnd owner, glossaryT* glossary, int source, const pairT* prefill) {
            return Maintain_Entry_Add(owner, glossary, source, prefill);
        };
    if (!services.show_edit_popup_menu)
        services.show_edit_popup_menu = [](plat::Hwnd edit, int x, int y, int paste_mode) {
            Show_Edit_Popup_Menu(edit, QPoint(x, y), paste_mode);
        };
}

void Show_Edit_Popup_Menu(QTextEdit& edit, const QPoint& screen_point, int paste_mode)
{
    // The QTextEdit overload always builds a menu, so no null check is needed.
    auto menu = Make_Edit_Popup_Menu(edit, paste_mode);
    menu->exec(screen_point);
}

}  // namespace qx
