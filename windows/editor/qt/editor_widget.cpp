/*
 * Builds the Qt side of the editor: a QTextEdit subclass placed on the rich edit's window, and the
 * control through which the editor drives it. While that window exists, keys and mouse presses on
 * the widget are not applied directly. They are fed in as hardware input, or sent as messages, so
 * the layer's hooks see them first, and the window's own handling then edits through the control.
 * Make_Qt_Editor_Control makes a page widget for the form's window and the EditorWidget for the
 * edit's window, and ties each widget to its window. QtEditorControl holds guarded pointers to
 * both widgets, so each of its calls does nothing once the text widget is deleted.
 */
#include "windows/editor/qt/editor_widget.h"

#include "core/dialogs/qt/print_rich_edit.h"
#include "core/dialogs/qt/text_edit_rich_edit.h"
#include "platform/desktop/desktop.h"
#include "platform/input/input.h"
#include "platform/input/input_driver.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/virtual_keys.h"
#include "platform/richtext/qt/rtf_document.h"
#include "platform/window/message_queue.h"
#include "platform/window/qt/widget_window.h"

#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <cmath>
#include <memory>

namespace qx {
namespace {

// Pixels of a font height at the screen's 96 dots per inch, and points.
double points_of(int height) { return std::abs(height) * 72.0 / 96.0; }
// The inverse of points_of, rounded to whole pixels and negated: 12 points gives lround(16.0) =
// 16, answered as -16, and points_of(-16) gives back 12; 11 points is 14.67, so it becomes -15,
// which reads back as 11.25.
int height_of(double points) { return -static_cast<int>(std::lround(points * 96.0 / 72.0)); }

// Any button but right and middle, extra buttons included, is taken as the left one.
plat::hardware::Button button_of(Qt::MouseButton b)
{
    switch (b) {
    case Qt::RightButton: return plat::hardware::Button::right;
    case Qt::MiddleButton: return plat::hardware::Button::middle;
    default: return plat::hardware::Button::left;
    }
}

// The same mapping as button_of, to the press message the window gets when the press is sent
// rather than fed as input.
plat::MessageId press_message(Qt::MouseButton b)
{
    switch (b) {
    case Qt::RightButton: return plat::WM_RBUTTONDOWN;
    case Qt::MiddleButton: return plat::WM_MBUTTONDOWN;
    default: return plat::WM_LBUTTONDOWN;
    }
}

// The text widget of the rich edit's window; hwnd_ is that window, and while it exists key and
// mouse events take the layer's road instead of Qt's own handling.
class EditorWidget : public QTextEdit {
public:
    EditorWidget(plat::Hwnd hwnd, QWidget* parent) : QTextEdit(parent), hwnd_(hwnd)
    {
        setObjectName("QXRichedit");
        setFrameShape(QFrame::NoFrame);
        setAcceptRichText(true);
        setAcceptDrops(false);
        setContextMenuPolicy(Qt::NoContextMenu);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QTextEdit::WidgetWidth);
        setTabChangesFocus(false);
        viewport()->setCursor(Qt::ArrowCursor);
        // The margins beside the text are the page's white too.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::Base, Qt::white);
        setPalette(p);
        document()->setUndoRedoEnabled(true);
    }

    plat::Hwnd hwnd() const { return hwnd_; }

    // The press that reached the window gets the text edit's own handling.
    void press_reached()
    {
        // The press is set only while mousePressEvent runs the input; moving it out hands it to
        // the text edit once, so a second call does nothing.
        if (pending_press_) {
            std::unique_ptr<QMouseEvent> e = std::move(pending_press_);
            QTextEdit::mousePressEvent(e.get());
        }
    }

    // Only the left and right sides take a margin; top and bottom stay 0.
    void set_margins(int left, int right) { setViewportMargins(left, 0, right, 0); }

    // Page Up and Page Down as the text edit moves by pages.
    void page(bool up, bool extend)
    {
        // The base keyPressEvent is called directly, past the key() override, so this made-up key
        // does not go round the layer again.
        QKeyEvent e(QEvent::KeyPress, up ? Qt::Key_PageUp : Qt::Key_PageDown,
                    extend ? Qt::ShiftModifier : Qt::NoModifier);
        QTextEdit::keyPressEvent(&e);
    }

protected:
    bool event(QEvent* e) override
    {
        // Every key is the editor's: no shortcut of the window takes one before it reaches the layer. Alt with a
        // letter is the window's: it opens the menu whose caption marks that letter (a typist without a mouse
        // reaches the menus so), and a letter no menu marks comes on to the editor as before.
        if (e->type() == QEvent::ShortcutOverride && layer() && !menu_letter(*static_cast<QKeyEvent*>(e))) {
            e->accept();
            return true;
        }
        return QTextEdit::event(e);
    }

    void keyPressEvent(QKeyEvent* e) override { key(e); }
    void keyReleaseEvent(QKeyEvent* e) override { key(e); }

    void mousePressEvent(QMouseEvent* e) override
    {
        // Without the rich edit's window the widget behaves as a plain QTextEdit.
        if (!layer()) {
            QTextEdit::mousePressEvent(e);
            return;
        }
        // Focus comes first so the keys after this press reach the editor; the clone lets
        // default_mouse_press replay the press while the input runs.
        setFocus();
        take_layer_focus();
        pending_press_.reset(static_cast<QMouseEvent*>(e->clone()));
        // The press takes the way of every mouse event: the low-level hooks, then the window under the point.
        const QPoint g = e->globalPosition().toPoint();
        const plat::Point screen{g.x(), g.y()};
        const plat::Hwnd under = plat::window_from_point(screen);
        // A press over the rich edit's own window goes in as hardware input, and the flag makes
        // the matching release go the same way; otherwise the press is sent straight to the window
        // with widget coordinates packed into lparam.
        if (under == hwnd_) {
            pressed_through_input_ = true;
            plat::hardware::mouse_down(button_of(e->button()), screen);
            plat::run_until_idle();
        }
        else {
            const QPoint p = e->position().toPoint();
            plat::send_message(hwnd_, press_message(e->button()), 0,
                               plat::make_lparam(static_cast<std::uint16_t>(p.x()), static_cast<std::uint16_t>(p.y())));
        }
        // Whether or not default_mouse_press was called during the run, the clone is dropped here:
        // a press no handler passed on never reaches the text edit, so the caret does not move.
        pending_press_.reset();
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The release always gets the base handling; only a press that went in as input gets the
        // hardware release first.
        if (pressed_through_input_) {
            pressed_through_input_ = false;
            const QPoint g = e->globalPosition().toPoint();
            plat::hardware::mouse_up(button_of(e->button()), plat::Point{g.x(), g.y()});
            plat::run_until_idle();
        }
        QTextEdit::mouseReleaseEvent(e);
    }

    void focusInEvent(QFocusEvent* e) override
    {
        QTextEdit::focusInEvent(e);
        // The layer's focus follows only while the program's window is in front, so Qt focus
        // moving inside a background window does not take the focus.
        if (layer() && plat::foreground_window() == plat::root_window(hwnd_))
            plat::set_focus(hwnd_);
    }

private:
    // Whether the rich edit's window still exists; every override falls back to plain QTextEdit
    // handling when it does not.
    bool layer() const { return plat::is_window(hwnd_); }

    static bool menu_letter(const QKeyEvent& e)
    {
        const Qt::KeyboardModifiers chord = e.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        // Shift is not looked at: Alt+Shift+F counts as a menu letter, Ctrl+Alt+F does not.
        return chord == Qt::AltModifier && e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z;
    }

    // Keys typed here go to the editor: the program's window in front, the focus on the text.
    void take_layer_focus()
    {
        // Already focused: nothing is done, so a key does not bring the root window forward again.
        if (plat::focus_window() == hwnd_)
            return;
        const plat::Hwnd root = plat::root_window(hwnd_);
        if (plat::foreground_window() != root)
            plat::set_foreground_window(root);
        plat::set_focus(hwnd_);
    }

    void key(QKeyEvent* e)
    {
        if (!layer()) {
            if (e->type() == QEvent::KeyPress)
                QTextEdit::keyPressEvent(e);
            else
                QTextEdit::keyReleaseEvent(e);
            return;
        }
        // A desktop driver that records the real keyboard brings every key typed here through the chain, as it
        // does another program's (and the program's own output); Qt's copy of it is not read again.
        if (plat::has_input_sink()) {
            e->accept();
            return;
        }
        const plat::VirtualKeyEvent k = plat::virtual_key_of(*e);
        take_layer_focus();
        // A key with no virtual key sends each byte of its converted text as WM_CHAR with lparam
        // 1, a repeat count of one; bytes below 0x20, control characters, are dropped and a
        // release sends nothing.
        if (!k.vk) {
            // A character that no key of the layout types (an input method's, say) comes as the character alone.
            if (k.down)
                for (char c : plat::from_qstring(e->text()))
                    if (static_cast<unsigned char>(c) >= 0x20)
                        plat::send_message(hwnd_, plat::WM_CHAR, static_cast<unsigned char>(c), 1);
            return;
        }
        if (k.down)
            plat::hardware::key_down(static_cast<int>(k.vk));
        else
            plat::hardware::key_up(static_cast<int>(k.vk));
        // Handled before the next key, as the system's input would be.
        plat::run_until_idle();
    }

    plat::Hwnd hwnd_;
    std::unique_ptr<QMouseEvent> pending_press_;
    bool pressed_through_input_ = false;
};

// Page moves never reach this switch (move_caret handles them through EditorWidget::page); the
// default answers NoMove.
QTextCursor::MoveOperation operation_of(CaretMove move)
{
    switch (move) {
    case CaretMove::left: return QTextCursor::Left;
    case CaretMove::right: return QTextCursor::Right;
    case CaretMove::word_left: return QTextCursor::WordLeft;
    case CaretMove::word_right: return QTextCursor::WordRight;
    case CaretMove::up: return QTextCursor::Up;
    case CaretMove::down: return QTextCursor::Down;
    case CaretMove::line_start: return QTextCursor::StartOfLine;
    case CaretMove::line_end: return QTextCursor::EndOfLine;
    case CaretMove::text_start: return QTextCursor::Start;
    case CaretMove::text_end: return QTextCursor::End;
    default: return QTextCursor::NoMove;
    }
}

// A text of the document as UTF-8: the raw text keeps what the plain one would change (a no-break space); only
// the paragraph and line breaks become LF.
std::string lf_breaks(QString text)
{
    // Both separators are replaced, so a soft line break and a paragraph break both come out as
    // one LF.
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    return text.toStdString();
}

// The EditorControl over the Qt widgets; positions are QTextCursor positions in the widget's
// document.
class QtEditorControl : public EditorControl {
public:
    QtEditorControl(QWidget* form, EditorWidget* edit) : form_(form), edit_(edit), adapter_(edit) {}
    ~QtEditorControl() override = default;

    // RichEdit.
    std::string text() const override { return edit_ ? adapter_.text() : std::string(); }
    // selectionStart is never above selectionEnd, whichever end the anchor is at.
    int selection_start() const override { return edit_ ? edit_->textCursor().selectionStart() : 0; }
    int selection_end() const override { return edit_ ? edit_->textCursor().selectionEnd() : 0; }
    void set_selection(int start, int end) override
    {
        if (edit_)
            adapter_.set_selection(start, end);
    }
    // This uses plat::to_qstring, while replace_selection_utf8 reads its text as UTF-8.
    void replace_selection(const std::string& text) override { insert_text(plat::to_qstring(text)); }
    QTextDocument* document() override { return edit_ ? edit_->document() : nullptr; }

    // EditorControl.
    void clear() override
    {
        if (edit_)
            edit_->clear();
    }
    void load(const plat::RichText& text) override
    {
        if (!edit_)
            return;
        // The document's content is replaced, then the caret goes to the start so the view opens
        // at the top.
        plat::rich_text_to_document(text, *edit_->document());
        edit_->moveCursor(QTextCursor::Start);
    }
    void load_plain_utf8(const std::string& text) override
    {
        if (!edit_)
            return;
        edit_->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        edit_->moveCursor(QTextCursor::Start);
    }
    // toRawText keeps characters the plain text would change, such as a no-break space.
    std::string text_utf8() const override { return edit_ ? lf_breaks(edit_->document()->toRawText()) : std::string(); }
    std::string rtf() const override
    {
        return edit_ ? plat::document_to_rtf(*edit_->document(), plat::RichEncoding::utf8) : std::string();
    }
    std::string selection_rtf() const override
    {
        if (!edit_)
            return {};
        // A scratch document given the editor's default font, so runs without a font of their own
        // are written with the editor's face, not Qt's.
        QTextDocument part;
        part.setDefaultFont(edit_->document()->defaultFont());
        QTextCursor(&part).insertFragment(edit_->textCursor().selection());
        return plat::document_to_rtf(part, plat::RichEncoding::utf8);
    }
    std::string selection_utf8() const override
    {
        return edit_ ? lf_breaks(edit_->textCursor().selectedText()) : std::string();
    }
    void replace_selection_utf8(const std::string& text) override { insert_text(QString::fromStdString(text)); }
    void insert_rich(const plat::RichText& text) override
    {
        if (!edit_)
            return;
        // Built in a scratch document with the editor's default font, then inserted as a fragment
        // so its formats are kept; setting the cursor back puts the visible caret after it.
        QTextDocument part;
        part.setDefaultFont(edit_->document()->defaultFont());
        plat::rich_text_to_document(text, part);
        QTextCursor c = edit_->textCursor();
        c.insertFragment(QTextDocumentFragment(&part));
        edit_->setTextCursor(c);
    }
    int character_count() const override
    {
        // characterCount includes the closing paragraph separator, so an empty document answers 0
        // rather than 1.
        return edit_ ? std::max(edit_->document()->characterCount() - 1, 0) : 0;
    }
    bool modified() const override { return edit_ && edit_->document()->isModified(); }
    void set_modified(bool modified) override
    {
        if (edit_)
            edit_->document()->setModified(modified);
    }
    void undo() override
    {
        if (edit_)
            edit_->undo();
    }
    void move_caret(CaretMove move, bool extend) override
    {
        if (!edit_)
            return;
        // QTextCursor has no page move, so the widget's own Page Up and Page Down handling is
        // used.
        if (move == CaretMove::page_up || move == CaretMove::page_down) {
            edit_->page(move == CaretMove::page_up, extend);
            return;
        }
        QTextCursor c = edit_->textCursor();
        c.movePosition(operation_of(move), extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        edit_->setTextCursor(c);
    }
    plat::LogFont selection_font() const override
    {
        // Answered zeroed when the widget is gone.
        plat::LogFont f{};
        if (!edit_)
            return f;
        const QTextCharFormat cf = edit_->textCursor().charFormat();
        const QFont font = cf.font();
        // The format's own family list comes first, else the resolved font's family; a size that
        // is not positive on both sides, such as a pixel-sized font's -1, leaves height 0.
        const QStringList families = cf.fontFamilies().toStringList();
        f.set_face(plat::from_qstring(families.isEmpty() ? font.family() : families.first()));
        const double points = cf.fontPointSize() > 0 ? cf.fontPointSize() : font.pointSizeF();
        f.height = points > 0 ? height_of(points) : 0;
        // Only two weights come out: DemiBold (600) reads as bold, Medium (500) as normal.
        f.weight = cf.fontWeight() > QFont::Medium ? plat::FW_BOLD : plat::FW_NORMAL;
        f.italic = cf.fontItalic() ? 1 : 0;
        f.underline = cf.fontUnderline() ? 1 : 0;
        f.strike_out = cf.fontStrikeOut() ? 1 : 0;
        return f;
    }
    void set_selection_font(const plat::LogFont& f) override
    {
        if (!edit_)
            return;
        // An empty face or height 0 leaves family or size out of the merge, so the text keeps its
        // own; weight and the three styles are always set, and any weight above FW_NORMAL, 500
        // say, sets bold.
        QTextCharFormat m;
        if (!f.face().empty())
            m.setFontFamilies(QStringList{plat::to_qstring(f.face())});
        if (f.height != 0)
            m.setFontPointSize(points_of(f.height));
        m.setFontWeight(f.weight > plat::FW_NORMAL ? QFont::Bold : QFont::Normal);
        m.setFontItalic(f.italic != 0);
        m.setFontUnderline(f.underline != 0);
        m.setFontStrikeOut(f.strike_out != 0);
        edit_->mergeCurrentCharFormat(m);
    }
    bool selection_style(TextStyle style) const override
    {
        if (!edit_)
            return false;
        const QTextCharFormat cf = edit_->textCursor().charFormat();
        switch (style) {
        // Bold here uses the same Medium threshold as selection_font.
        case TextStyle::bold: return cf.fontWeight() > QFont::Medium;
        case TextStyle::italic: return cf.fontItalic();
        case TextStyle::underline: return cf.fontUnderline();
        }
        return false;
    }
    void set_selection_style(TextStyle style, bool on) override
    {
        if (!edit_)
            return;
        // The format holds only the one property, so merging changes that style alone.
        QTextCharFormat m;
        switch (style) {
        case TextStyle::bold: m.setFontWeight(on ? QFont::Bold : QFont::Normal); break;
        case TextStyle::italic: m.setFontItalic(on); break;
        case TextStyle::underline: m.setFontUnderline(on); break;
        }
        edit_->mergeCurrentCharFormat(m);
    }
    void set_default_font(const plat::LogFont& f) override
    {
        if (!edit_)
            return;
        // Starting from the current default font, an empty face or zero height keeps the current
        // family or size; only text without its own font takes the change.
        QFont font = edit_->document()->defaultFont();
        if (!f.face().empty())
            font.setFamily(plat::to_qstring(f.face()));
        if (f.height != 0)
            font.setPointSizeF(points_of(f.height));
        font.setBold(f.weight > plat::FW_NORMAL);
        font.setItalic(f.italic != 0);
        font.setUnderline(f.underline != 0);
        font.setStrikeOut(f.strike_out != 0);
        edit_->document()->setDefaultFont(font);
    }
    void set_margins(int left, int right) override
    {
        if (edit_)
            edit_->set_margins(left, right);
    }
    void repaint() override
    {
        if (edit_)
            edit_->viewport()->update();
    }
    void take_focus() override
    {
        if (!edit_)
            return;
        // An active window keeps the activation where it is: activating it again here would take the activation
        // back from a window the person has just opened (the main window's own activation, late, reaches it after
        // the new one). One not yet active (just switched to from the strip) is activated, or its keys go nowhere.
        if (!edit_->isActiveWindow())
            edit_->activateWindow();
        edit_->setFocus(Qt::OtherFocusReason);
    }
    void default_mouse_press() override
    {
        if (edit_)
            edit_->press_reached();
    }
    // The adapter prints the widget's document with the title; false also when the widget is gone.
    bool print(const plat::ScreenText& title) override { return edit_ && Print_Rich_Edit(adapter_, title); }

    QTextEdit* text_edit() const { return edit_; }

private:
    // The text in place of the selection, the caret after it.
    void insert_text(const QString& text)
    {
        if (!edit_)
            return;
        // The edit works on a copy of the cursor; insertText replaces any selection, and setting
        // it back moves the widget's caret after the text.
        QTextCursor c = edit_->textCursor();
        c.insertText(text);
        edit_->setTextCursor(c);
    }

    // QPointer becomes null when a widget is deleted, which is why each member checks edit_ first.
    QPointer<QWidget> form_;
    QPointer<EditorWidget> edit_;
    // Mutable so const members such as text() can call the adapter.
    mutable TextEditRichEdit adapter_;
};

}  // namespace

// The host widget is the one tied to the form's parent window; without one no control is made and
// 0 is answered.
std::unique_ptr<EditorControl> Make_Qt_Editor_Control(plat::Hwnd form, plat::Hwnd edit)
{
    QWidget* host = plat::widget_of(plat::window_parent(form));
    if (!host)
        return nullptr;
    plat::follow_native_widgets();
    // The page is made first, as the text widget's parent; it takes the form's rectangle and
    // visibility before being tied to the form's window.
    auto* page = new QWidget(host);
    page->setObjectName("QXEditorForm");
    const plat::Rect fr = plat::window_rect(form);
    page->setGeometry(fr.left, fr.top, fr.width(), fr.height());
    page->setVisible(plat::is_window_visible(form));
    plat::attach_widget(form, page, true);
    // The text widget is tied to the edit's window and gets its keys through the chain; it takes
    // that window's rectangle and visibility.
    auto* text = new EditorWidget(edit, page);
    plat::take_keys_through_chain(text, edit);
    const plat::Rect er = plat::window_rect(edit);
    text->setGeometry(er.left, er.top, er.width(), er.height());
    text->setVisible(plat::is_window_visible(edit));
    plat::attach_widget(edit, text, true);
    return std::make_unique<QtEditorControl>(page, text);
}

// Makes Make_Qt_Editor_Control the factory that Create_Editor_Form uses.
void Install_Qt_Editor() { Set_Editor_Control_Factory(&Make_Qt_Editor_Control); }

QTextEdit* Editor_Text_Edit()
{
    TQXRichedit* r = Editor_Rich_Edit();
    // Null when there is no rich edit, or its window has no widget, or that widget is not a
    // QTextEdit.
    return r ? qobject_cast<QTextEdit*>(plat::widget_of(r->Handle())) : nullptr;
}

}  // namespace qx
