#include "windows/glossary/qt/command_input_views.h"

#include "platform/qt/ansi_text.h"
#include "platform/qt/virtual_keys.h"
#include "platform/richtext/qt/rtf_document.h"
#include "platform/window/qt/widget_window.h"
#include "windows/glossary/qt/unheld_characters.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace qx {

namespace {

constexpr int kButtonGap = 10;  // from the form's centre to each button
constexpr int kMinSizeable = 300;
constexpr int kMaxSizeableWidth = 800;

QColor tcolor(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QString text_of(const std::string& ansi)
{
    return plat::to_qstring(ansi);
}

// A memo's text with the line ends the programs store.
std::string memo_text(const QPlainTextEdit& memo)
{
    std::string out;
    for (char c : plat::from_qstring(memo.toPlainText())) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// A memo that holds at most the long-form limit: what is typed or pasted beyond it is dropped.
QPlainTextEdit* make_memo(QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        const int limit = static_cast<int>(kCommandResultLimit);
        if (memo->document()->characterCount() - 1 <= limit)
            return;
        QTextCursor cut(memo->document());
        cut.setPosition(limit);
        cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    });
    return memo;
}

QLabel* note_panel(const QString& text, int colour, QWidget* parent)
{
    auto* panel = new QLabel(text, parent);
    panel->setWordWrap(true);
    panel->setMargin(6);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, tcolor(colour));
    panel->setPalette(palette);
    return panel;
}

// OK and Cancel, kept centred when the form is resized: OK ends 10 pixels left of the centre, Cancel starts
// 10 pixels right of it.
class CentredButtons : public QWidget {
public:
    CentredButtons(QPushButton* ok, QPushButton* cancel, QWidget* parent)
        : QWidget(parent), ok_(ok), cancel_(cancel)
    {
        ok_->setParent(this);
        cancel_->setParent(this);
        const QSize size = ok_->sizeHint().expandedTo(cancel_->sizeHint()).expandedTo(QSize(75, 25));
        ok_->resize(size);
        cancel_->resize(size);
        setMinimumSize(2 * (size.width() + kButtonGap) + 16, size.height() + 8);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const int centre = width() / 2;
        const int top = (height() - ok_->height()) / 2;
        ok_->move(centre - kButtonGap - ok_->width(), top);
        cancel_->move(centre + kButtonGap, top);
    }

private:
    QPushButton* ok_;
    QPushButton* cancel_;
};

class TextInputView : public CommandInputView {
public:
    explicit TextInputView(TextInputDialog& dialog) : CommandInputView(dialog, caption(dialog.kind()), memo(dialog.kind()))
    {
        auto* contents = new QWidget(this);
        auto* layout = new QVBoxLayout(contents);
        layout->setContentsMargins(0, 0, 0, 0);
        switch (dialog.kind()) {
        case CommandInputKind::activate_window:
        case CommandInputKind::browse_web: {
            const bool title = dialog.kind() == CommandInputKind::activate_window;
            auto* row = new QHBoxLayout;
            auto* label = new QLabel(title ? QStringLiteral("&Title:") : QStringLiteral("&URL:"), contents);
            edit_ = new QLineEdit(contents);
            edit_->setMaxLength(static_cast<int>(dialog.limit()));
            edit_->setMinimumWidth(title ? 300 : 380);
            label->setBuddy(edit_);
            row->addWidget(label);
            row->addWidget(edit_);
            layout->addLayout(row);
            if (title)
                layout->addWidget(note_panel(QStringLiteral("Enter the title or partial title of the window you "
                                                            "want to activate."),
                                             0xDAE2E6, contents));
            break;
        }
        case CommandInputKind::quick_pick: {
            count_ = new QLabel(text_of(dialog.items_label()), contents);
            memo_ = make_memo(contents);
            layout->addWidget(count_);
            layout->addWidget(memo_, 1);
            layout->addWidget(new QLabel(QStringLiteral("Enter each pick list item on a separate line."), contents));
            connect(memo_, &QPlainTextEdit::textChanged, this, [this, &dialog] {
                dialog.set_text(memo_text(*memo_));
                count_->setText(text_of(dialog.items_label()));
            });
            break;
        }
        default:
            memo_ = make_memo(contents);
            layout->addWidget(memo_, 1);
            break;
        }
        finish_layout(contents, [this, &dialog] {
            dialog.set_text(edit_ ? plat::from_qstring(edit_->text()) : memo_text(*memo_));
        });
    }

private:
    static QString caption(CommandInputKind kind)
    {
        switch (kind) {
        case CommandInputKind::activate_window: return QStringLiteral("Activate window");
        case CommandInputKind::browse_web: return QStringLiteral("Browse a web page");
        case CommandInputKind::quick_pick: return QStringLiteral("Quick pick");
        default: return QStringLiteral("Paste text");
        }
    }
    static bool memo(CommandInputKind kind)
    {
        return kind == CommandInputKind::paste_text || kind == CommandInputKind::quick_pick;
    }

    QLineEdit* edit_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QLabel* count_ = nullptr;
};

class LaunchProgramView : public CommandInputView {
public:
    explicit LaunchProgramView(LaunchProgramDialog& dialog) : CommandInputView(dialog, QStringLiteral("Launch program"), false)
    {
        auto* contents = new QWidget(this);
        auto* grid = new QGridLayout(contents);
        grid->setContentsMargins(0, 0, 0, 0);
        auto* exe = new QLineEdit(text_of(dialog.program), contents);
        exe->setMaxLength(static_cast<int>(LaunchProgramDialog::kProgramLimit));
        exe->setMinimumWidth(320);
        auto* browse = new QToolButton(contents);
        browse->setText(QStringLiteral("..."));
        browse->setToolTip(QStringLiteral("Browse"));
        auto* command_line = new QLineEdit(text_of(dialog.command_line), contents);
        command_line->setMaxLength(static_cast<int>(LaunchProgramDialog::kCommandLineLimit));
        auto* exe_label = new QLabel(QStringLiteral("&Program:"), contents);
        exe_label->setBuddy(exe);
        auto* line_label = new QLabel(QStringLiteral("&Command line:"), contents);
        line_label->setBuddy(command_line);
        grid->addWidget(exe_label, 0, 0);
        grid->addWidget(exe, 1, 0);
        grid->addWidget(browse, 1, 1);
        grid->addWidget(line_label, 2, 0);
        grid->addWidget(command_line, 3, 0, 1, 2);
        connect(browse, &QToolButton::clicked, this, [&dialog, exe, command_line] {
            dialog.program = plat::from_qstring(exe->text());
            if (!dialog.browse())
                return;
            exe->setText(text_of(dialog.program));
            command_line->setFocus();
        });
        finish_layout(contents, [&dialog, exe, command_line] {
            dialog.program = plat::from_qstring(exe->text());
            dialog.command_line = plat::from_qstring(command_line->text());
        });
    }
};

// The line of the pick-list dialog that opens its help topic.
class HelpLine : public QLabel {
public:
    HelpLine(const QString& text, std::function<void()> clicked, QWidget* parent)
        : QLabel(text, parent), clicked_(std::move(clicked))
    {
        setAlignment(Qt::AlignCenter);
        setCursor(Qt::PointingHandCursor);
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        setPalette(p);
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override { clicked_(); }

private:
    std::function<void()> clicked_;
};

class PickListView : public CommandInputView {
public:
    explicit PickListView(PickListDialog& dialog) : CommandInputView(dialog, QStringLiteral("Pick list"), false)
    {
        auto* contents = new QWidget(this);
        auto* layout = new QVBoxLayout(contents);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* combo = new QComboBox(contents);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        for (const auto& name : dialog.names())
            combo->addItem(text_of(name));
        combo->setCurrentIndex(-1);
        combo->lineEdit()->setMaxLength(static_cast<int>(PickListDialog::kNameLimit));
        QLineEdit* edit = combo->lineEdit();
        // The name is taken in lower case as it is typed.
        connect(edit, &QLineEdit::textEdited, this, [edit](const QString& text) {
            const QString lower = text.toLower();
            if (lower == text)
                return;
            const int at = edit->cursorPosition();
            edit->setText(lower);
            edit->setCursorPosition(at);
        });
        auto* label = new QLabel(QStringLiteral("Pick list &name:"), contents);
        label->setBuddy(combo);
        layout->addWidget(label);
        layout->addWidget(combo);
        for (const char* line : {"The name is the common short form", "given to all items of a pick list in the"}) {
            auto* l = new QLabel(QString::fromLatin1(line), contents);
            l->setAlignment(Qt::AlignCenter);
            layout->addWidget(l);
        }
        layout->addWidget(new HelpLine(QStringLiteral("pick list glossary"), [&dialog] { dialog.help_clicked(); },
                                       contents));
        finish_layout(contents, [&dialog, combo] { dialog.set_name(plat::from_qstring(combo->currentText())); });
    }
};

class SelectShortcutView : public CommandInputView {
public:
    explicit SelectShortcutView(SelectShortcutDialog& dialog)
        : CommandInputView(dialog, QStringLiteral("Select a keyboard shortcut command"), false)
    {
        auto* contents = new QWidget(this);
        auto* layout = new QVBoxLayout(contents);
        layout->setContentsMargins(0, 0, 0, 0);

        auto* modifiers = new QGroupBox(QStringLiteral("Modifiers"), contents);
        auto* modifier_row = new QHBoxLayout(modifiers);
        const std::pair<const char*, bool*> boxes[] = {
            {"&Shift", &dialog.shift}, {"C&ontrol", &dialog.control}, {"&Alt", &dialog.alt}, {"&Win", &dialog.win}};
        for (const auto& [caption, flag] : boxes) {
            auto* box = new QCheckBox(QString::fromLatin1(caption), modifiers);
            modifier_row->addWidget(box);
            connect(box, &QCheckBox::toggled, this, [this, flag = flag](bool on) {
                *flag = on;
                refresh();
            });
        }

        auto* keys = new QGroupBox(QStringLiteral("Character or Key"), contents);
        auto* grid = new QGridLayout(keys);
        character_radio_ = new QRadioButton(QStringLiteral("&Character:"), keys);
        key_radio_ = new QRadioButton(QStringLiteral("&Key:"), keys);
        auto* characters = new QComboBox(keys);
        for (const auto& c : dialog.characters())
            characters->addItem(text_of(c));
        auto* special = new QComboBox(keys);
        for (const auto& k : SelectShortcutDialog::special_keys())
            special->addItem(text_of(k));
        characters->setCurrentIndex(-1);
        special->setCurrentIndex(-1);
        grid->addWidget(character_radio_, 0, 0);
        grid->addWidget(characters, 0, 1);
        auto* or_label = new QLabel(QStringLiteral("or"), keys);
        or_label->setAlignment(Qt::AlignCenter);
        grid->addWidget(or_label, 1, 0, 1, 2);
        grid->addWidget(key_radio_, 2, 0);
        grid->addWidget(special, 2, 1);
        connect(characters, &QComboBox::textActivated, this, [this, &dialog](const QString& text) {
            dialog.choose_character(plat::from_qstring(text));
            character_radio_->setChecked(true);
            refresh();
        });
        connect(special, &QComboBox::textActivated, this, [this, &dialog](const QString& text) {
            dialog.choose_key(plat::from_qstring(text));
            key_radio_->setChecked(true);
            refresh();
        });
        connect(character_radio_, &QRadioButton::toggled, this, [this, &dialog, characters](bool on) {
            if (!on)
                return;
            dialog.source = SelectShortcutDialog::Source::character;
            dialog.character = plat::from_qstring(characters->currentText());
            refresh();
        });
        connect(key_radio_, &QRadioButton::toggled, this, [this, &dialog, special](bool on) {
            if (!on)
                return;
            dialog.source = SelectShortcutDialog::Source::key;
            dialog.key = plat::from_qstring(special->currentText());
            refresh();
        });

        label_ = shortcut_panel(contents, layout, modifiers, keys);
        finish_layout(contents, [] {});
    }

    // The command label under a caption, navy on its pale panel.
    static QLabel* shortcut_panel(QWidget* contents, QVBoxLayout* layout, QWidget* first, QWidget* second)
    {
        if (first)
            layout->addWidget(first);
        if (second)
            layout->addWidget(second);
        layout->addWidget(new QLabel(QStringLiteral("Command:"), contents));
        auto* label = note_panel(QString(), 0xFFF0F0, contents);
        label->setWordWrap(false);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumHeight(36);
        QFont big(QStringLiteral("Arial"));
        big.setPixelSize(16);
        big.setBold(true);
        label->setFont(big);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, tcolor(0x800000));
        label->setPalette(p);
        layout->addWidget(label);
        return label;
    }

private:
    void refresh() { label_->setText(text_of(static_cast<SelectShortcutDialog&>(dialog_).shortcut())); }

    QRadioButton* character_radio_ = nullptr;
    QRadioButton* key_radio_ = nullptr;
    QLabel* label_ = nullptr;
};

Qt::WindowFlags dialog_flags(CommandInputKind kind)
{
    // The shortcut dialogs have no border icons; the others only the system menu (a close button).
    if (kind == CommandInputKind::select_shortcut || kind == CommandInputKind::record_shortcut)
        return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}

}  // namespace

CommandInputView::CommandInputView(CommandInputDialog& dialog, const QString& caption, bool sizeable)
    : QDialog(plat::widget_of(dialog.owner()), dialog_flags(dialog.kind())), dialog_(dialog)
{
    setWindowTitle(caption);
    setModal(true);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setBold(true);
    setFont(font);
    if (sizeable) {
        setMinimumSize(kMinSizeable, kMinSizeable);
        setMaximumWidth(kMaxSizeableWidth);
        setSizeGripEnabled(true);
    }
}

void CommandInputView::finish_layout(QWidget* contents, std::function<void()> take)
{
    ok_ = new QPushButton(QStringLiteral("&OK"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    ok_->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(contents, 1);
    layout->addWidget(new CentredButtons(ok_, cancel_, this));
    connect(ok_, &QPushButton::clicked, this, [this, take = std::move(take)] {
        // What the person typed goes into the entry: characters a glossary cannot keep are named first.
        QList<QWidget*> boxes;
        for (QLineEdit* line : findChildren<QLineEdit*>())
            boxes << line;
        for (QPlainTextEdit* memo : findChildren<QPlainTextEdit*>())
            boxes << memo;
        if (Refuse_Unheld_Characters(dialog_.owner(), boxes))
            return;
        take();
        if (dialog_.accept())
            accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void CommandInputView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

PasteRichTextView::PasteRichTextView(PasteRichTextDialog& dialog)
    : CommandInputView(dialog, QStringLiteral("Paste rich text"), true), paste_(dialog)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    editor_ = new QTextEdit(this);
    editor_->setEnabled(false);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    finish_layout(editor_, [] {});
    if (dialog.shows_instruction())
        show_instruction();
    if (!dialog.captured().empty())
        plat::read_rtf_into_document(dialog.captured(), *editor_->document());
    dialog.on_capture = [this](const std::string& rtf) {
        editor_->clear();
        plat::read_rtf_into_document(rtf, *editor_->document());
    };
}

PasteRichTextView::~PasteRichTextView()
{
    paste_.on_capture = nullptr;
}

void PasteRichTextView::show_instruction()
{
    struct Part {
        const char* text;
        int colour;
        bool bold, italic, underline, line_break;
    };
    const Part parts[] = {
        {"Select the ", 0x000000, false, false, false, false},
        {"rich text", 0xFF0000, true, false, true, false},
        {" you want", 0x000000, false, false, false, true},
        {"inside your ", 0x000000, false, false, false, false},
        {"client application", 0x000080, true, false, false, true},
        {"and ", 0x000000, false, false, false, false},
        {"copy it to the clipboard.", 0x800080, false, true, false, false},
    };
    QTextCursor cursor(editor_->document());
    for (const Part& part : parts) {
        QTextCharFormat format;
        format.setFontPointSize(12);
        format.setForeground(tcolor(part.colour));
        format.setFontWeight(part.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(part.italic);
        format.setFontUnderline(part.underline);
        cursor.insertText(QString::fromLatin1(part.text), format);
        if (part.line_break)
            cursor.insertBlock();
    }
}

RecordShortcutView::RecordShortcutView(RecordShortcutDialog& dialog)
    : CommandInputView(dialog, QStringLiteral("Record a keyboard shortcut command"), false), record_(dialog)
{
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const char* line : {"Type the keyboard shortcut  for which", "you want to generate a command."}) {
        auto* l = new QLabel(QString::fromLatin1(line), contents);
        l->setAlignment(Qt::AlignCenter);
        layout->addWidget(l);
    }
    label_ = SelectShortcutView::shortcut_panel(contents, layout, nullptr, nullptr);
    label_->setMinimumWidth(260);
    finish_layout(contents, [] {});
    // Every key of the application comes here first while a combination is being recorded.
    qApp->installEventFilter(this);
    filtering_ = true;
}

RecordShortcutView::~RecordShortcutView()
{
    stop_filtering();
}

void RecordShortcutView::stop_filtering()
{
    if (filtering_)
        qApp->removeEventFilter(this);
    filtering_ = false;
}

bool RecordShortcutView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ShortcutOverride) {
        // Accepted: no shortcut (not even the OK button's Alt+O) takes a key that is being recorded.
        event->accept();
        return true;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QDialog::eventFilter(watched, event);
    // Each key reaches the filter once per object it is delivered to; only its delivery to the focus counts.
    if (watched != QApplication::focusWidget() && watched != this)
        return true;
    const plat::VirtualKeyEvent key = plat::virtual_key_of(*static_cast<QKeyEvent*>(event));
    const plat::MessageId message = key.down ? plat::WM_KEYDOWN : plat::WM_KEYUP;
    record_.key_message(message, key.vk, key.scan, key.repeat);
    if (!record_.recording()) {
        label_->setText(text_of(record_.shortcut()));
        stop_filtering();
    }
    return true;
}

std::unique_ptr<QDialog> Make_Command_Input_View(CommandInputDialog& dialog)
{
    switch (dialog.kind()) {
    case CommandInputKind::launch_program:
        return std::make_unique<LaunchProgramView>(static_cast<LaunchProgramDialog&>(dialog));
    case CommandInputKind::paste_rich_text:
        return std::make_unique<PasteRichTextView>(static_cast<PasteRichTextDialog&>(dialog));
    case CommandInputKind::pick_list:
        return std::make_unique<PickListView>(static_cast<PickListDialog&>(dialog));
    case CommandInputKind::select_shortcut:
        return std::make_unique<SelectShortcutView>(static_cast<SelectShortcutDialog&>(dialog));
    case CommandInputKind::record_shortcut:
        return std::make_unique<RecordShortcutView>(static_cast<RecordShortcutDialog&>(dialog));
    default:
        return std::make_unique<TextInputView>(static_cast<TextInputDialog&>(dialog));
    }
}

bool Run_Qt_Command_Input(CommandInputDialog& dialog)
{
    const std::unique_ptr<QDialog> view = Make_Command_Input_View(dialog);
    return view->exec() == QDialog::Accepted;
}

void Install_Qt_Command_Inputs()
{
    Set_Command_Input_Runner(&Run_Qt_Command_Input);
}

}  // namespace qx
