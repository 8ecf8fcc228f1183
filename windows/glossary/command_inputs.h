#pragma once
// The small modal dialogs in which the entry editor's command menus ask for a command's argument: a window
// title, a web address, a program with its command line, a text or a rich text to paste, a pick-list name, the
// items of a quick pick, and a keyboard shortcut chosen from lists or recorded by pressing it.
//
// Contract:
// - Each dialog is a plain object holding what the user typed or chose and the dialog's rules; a runner shows it
//   modally and answers true when it ended with OK. The program installs the Qt runner
//   (windows/glossary/qt/command_input_views.h); tests install their own. Without a runner every dialog answers Cancel.
// - The `Show_` routines make the dialog, run it and copy its text into one program-wide result buffer, cut at
//   16000 characters; a result is valid until the next dialog runs. Cancel answers none (the record dialog an
//   empty text). The select and record dialogs keep their key text in buffers of their own.
// - Texts are Windows-1252; lines of the memos are separated by CR LF.
// - Main thread only. `reset_command_inputs()` forgets the buffers and the runner (tests).
#include "platform/window/messages.h"
#include "windows/glossary/key_combination.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qx {

constexpr std::size_t kCommandResultLimit = 16000;
constexpr int kHelpPickListGlossary = 2465;

// String numbers of the dialogs' boxes (core/strings/command_inputs.inc).
constexpr unsigned kStrGlossaryViewerCaption = 248;
constexpr unsigned kStrPickListNameTooShort = 846;
constexpr unsigned kStrPickListNameInvalid = 847;
constexpr unsigned kStrFormattedEntryTooLong = 4720;

enum class CommandInputKind {
    activate_window,
    browse_web,
    launch_program,
    paste_text,
    paste_rich_text,
    pick_list,
    quick_pick,
    select_shortcut,
    record_shortcut,
};

class CommandInputDialog {
public:
    CommandInputDialog(CommandInputKind kind, plat::Hwnd owner) : kind_(kind), owner_(owner) {}
    virtual ~CommandInputDialog() = default;
    CommandInputDialog(const CommandInputDialog&) = delete;
    CommandInputDialog& operator=(const CommandInputDialog&) = delete;

    CommandInputKind kind() const { return kind_; }
    plat::Hwnd owner() const { return owner_; }
    // OK was pressed: true when the dialog may close with OK (the pick-list dialog refuses some names and
    // stays open).
    virtual bool accept() { return true; }

private:
    CommandInputKind kind_;
    plat::Hwnd owner_;
};

// Shows the dialog modally; true when it ended with OK (after `accept` allowed it).
using CommandInputRunner = std::function<bool(CommandInputDialog& dialog)>;
void Set_Command_Input_Runner(CommandInputRunner runner);

// Activate window, browse web, paste text and quick pick: one text.
class TextInputDialog : public CommandInputDialog {
public:
    TextInputDialog(CommandInputKind kind, plat::Hwnd owner) : CommandInputDialog(kind, owner) {}
    // The longest text the dialog's field takes (255 for a title, 1024 for an address, 16000 for the memos).
    std::size_t limit() const;
    // Sets the text as the field takes it: cut at the limit.
    void set_text(const std::string& text);
    const std::string& text() const { return text_; }
    // The quick pick's count line: the memo's lines (a last empty line not counted) and " pick list items".
    std::string items_label() const;

private:
    std::string text_;
};

class LaunchProgramDialog : public CommandInputDialog {
public:
    static constexpr std::size_t kProgramLimit = 260;
    static constexpr std::size_t kCommandLineLimit = 1024;

    explicit LaunchProgramDialog(plat::Hwnd owner) : CommandInputDialog(CommandInputKind::launch_program, owner) {}
    std::string program;
    std::string command_line;
    // The browse button: a chosen program file replaces the program text (true; the focus then goes to the
    // command line).
    bool browse();
    // The program, then "|" and the command line when there is one.
    std::string result() const;
};

// Captures the rich text that the user copies in another program while the dialog is open.
class PasteRichTextDialog : public CommandInputDialog {
public:
    explicit PasteRichTextDialog(plat::Hwnd owner);
    ~PasteRichTextDialog() override;

    // True when the clipboard held no rich text when the dialog opened: the editor shows how to copy some.
    bool shows_instruction() const { return instruction_; }
    // The rich text captured so far (empty: none).
    const std::string& captured() const { return captured_; }
    // The view shows each capture.
    std::function<void(const std::string& rtf)> on_capture;

    // A change of the clipboard's contents: its "Rich Text Format" data, when it holds some, is taken. Rich
    // text longer than the long-form limit is refused with a box and the last capture kept.
    void clipboard_changed();

private:
    int listener_ = 0;
    bool instruction_ = false;
    std::string captured_;
};

class PickListDialog : public CommandInputDialog {
public:
    static constexpr std::size_t kNameLimit = 63;

    explicit PickListDialog(plat::Hwnd owner);
    // The distinct short forms of the pick-list glossary, in its order.
    const std::vector<std::string>& names() const { return names_; }
    // As the combo box takes a name: lower case, cut at 63 characters.
    void set_name(const std::string& name);
    const std::string& name() const { return name_; }
    // Refuses a name of fewer than 2 characters (846) or with characters other than a-z, 0-9, '-' and '_' (847).
    bool accept() override;
    // The line "pick list glossary" was clicked.
    void help_clicked();

private:
    std::vector<std::string> names_;
    std::string name_;
};

class SelectShortcutDialog : public CommandInputDialog {
public:
    explicit SelectShortcutDialog(plat::Hwnd owner);

    // Characters that the keyboard layout types without Shift, Ctrl or Alt (upper case as shown).
    const std::vector<std::string>& characters() const { return characters_; }
    // The named keys, sorted.
    static const std::vector<std::string>& special_keys();

    bool shift = false;
    bool control = false;
    bool alt = false;
    bool win = false;
    enum class Source { none, character, key };
    Source source = Source::none;
    std::string character;  // the chosen items, empty when none
    std::string key;

    // Choosing an item checks its radio button.
    void choose_character(const std::string& item);
    void choose_key(const std::string& item);
    // The command the choices make (Win as WinL), or empty without a key.
    std::string shortcut() const;

private:
    std::vector<std::string> characters_;
};

// The record dialog's rules: the key messages that reach the application while it records.
class RecordShortcutDialog : public CommandInputDialog {
public:
    explicit RecordShortcutDialog(plat::Hwnd owner)
        : CommandInputDialog(CommandInputKind::record_shortcut, owner) {}

    // One key message (WM_KEYDOWN, WM_SYSKEYDOWN, WM_KEYUP, WM_SYSKEYUP) with its virtual key and the
    // previous-state bit (set on an auto-repeat). While recording every key message is consumed (true); after
    // a combination is recorded none is, so keys act on the dialog again (Enter presses OK).
    bool key_message(plat::MessageId message, std::uint32_t vk, std::uint32_t scan, bool repeat);
    bool recording() const { return recording_; }
    // The recorded command shown in the dialog (empty until one is recorded).
    const std::string& shortcut() const { return shortcut_; }

private:
    void end_combination();

    KeyCombination keys_;
    bool recording_ = true;
    std::string shortcut_;
};

std::optional<std::string> Show_Activate_Window_Input(plat::Hwnd owner);
std::optional<std::string> Show_Browse_Web_Input(plat::Hwnd owner);
std::optional<std::string> Show_Launch_Program_Input(plat::Hwnd owner);
std::optional<std::string> Show_Paste_Text_Input(plat::Hwnd owner);
std::optional<std::string> Show_Paste_Rich_Text_Input(plat::Hwnd owner);
std::optional<std::string> Show_Pick_List_Input(plat::Hwnd owner);
std::optional<std::string> Show_Quick_Pick_Input(plat::Hwnd owner);
std::optional<std::string> Show_Select_Keyboard_Shortcut(plat::Hwnd owner);
std::string Show_Record_Keyboard_Shortcut(plat::Hwnd owner);

// The program-wide buffers: the text dialogs' result and the two shortcut dialogs' own.
const std::string& Command_Input_Result();
const std::string& Select_Shortcut_Buffer();
const std::string& Record_Shortcut_Buffer();

void reset_command_inputs();

}  // namespace qx
