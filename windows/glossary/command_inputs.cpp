/*
 * Holds the rules of the command-argument dialogs and the program-wide buffers they fill. Each
 * Show_ routine builds a dialog object, hands it to the installed runner through run, and on OK
 * copies its text through answer into the shared result. The select and record routines write
 * their own buffers instead. All shared values live in one function-local state object, so every
 * run overwrites the last result, and a dialog run before a runner is set answers Cancel. The
 * rich-text dialog also listens to clipboard changes for as long as it exists.
 */
#include "windows/glossary/command_inputs.h"

#include "core/glossary/active_glossaries.h"
#include "core/dialogs/file_dialogs.h"
#include "core/glossary/glossary.h"
#include "core/collections/glossary_entry.h"
#include "core/minidos/message_boxes.h"
#include "engine/expansion/command_text.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/message_box.h"
#include "platform/input/keyboard_layout.h"
#include "platform/input/vk.h"
#include "windows/program/window_services.h"

#include <algorithm>

namespace qx {

namespace {

struct CommandInputState {
    std::string result;
    std::string select_shortcut;
    std::string record_shortcut;
    CommandInputRunner runner;
};

CommandInputState& state()
{
    static CommandInputState s;
    return s;
}

// The runner is copied before the call, so a runner that replaces itself while a dialog is open
// does not destroy the one that is running.
bool run(CommandInputDialog& dialog)
{
    const CommandInputRunner runner = state().runner;
    return runner && runner(dialog);
}

// Every text result passes through here, so no dialog's answer exceeds kCommandResultLimit,
// whatever its own field limit.
std::optional<std::string> answer(const std::string& text)
{
    state().result = text.substr(0, kCommandResultLimit);
    return state().result;
}

std::optional<std::string> show_text(CommandInputKind kind, plat::Hwnd owner)
{
    TextInputDialog dialog(kind, owner);
    if (!run(dialog))
        return std::nullopt;
    return answer(dialog.text());
}

std::string cut(const std::string& text, std::size_t limit)
{
    return text.size() > limit ? text.substr(0, limit) : text;
}

// Lower case as the combo box shows it: ASCII and the accented capitals of Windows-1252.
std::string lower_case(std::string text)
{
    // Only single bytes are mapped, and each maps to one byte, so the length never changes: 'Q'
    // becomes 'q'.
    for (char& ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            ch = static_cast<char>(c + 0x20);
        else if (c == 0x8A || c == 0x8C || c == 0x8E)
            ch = static_cast<char>(c + 0x10);
        else if (c == 0x9F)
            ch = static_cast<char>(0xFF);
    }
    return text;
}

// Keys that the record dialog names whatever is held (and that end the combination when nothing is).
bool is_named_key(std::uint32_t vk)
{
    // Digits and letters are left out on purpose: key_message names them only while a modifier is
    // held.
    switch (vk) {
    case 8: case 9: case 13: case 19: case 20: case 27: case 32: case 45: case 46: case 93: case 144: case 145:
        return true;
    default:
        return (vk >= 33 && vk <= 40) || (vk >= 96 && vk <= 107) || (vk >= 109 && vk <= 111) ||
               (vk >= 112 && vk <= 135);
    }
}

}  // namespace

void Set_Command_Input_Runner(CommandInputRunner runner)
{
    state().runner = std::move(runner);
}

const std::string& Command_Input_Result()
{
    return state().result;
}

const std::string& Select_Shortcut_Buffer()
{
    return state().select_shortcut;
}

const std::string& Record_Shortcut_Buffer()
{
    return state().record_shortcut;
}

void reset_command_inputs()
{
    // A fresh state drops the runner along with the buffers, so every dialog answers Cancel until
    // a runner is set again.
    state() = CommandInputState();
}

// ---- text dialogs ----

std::size_t TextInputDialog::limit() const
{
    switch (kind()) {
    case CommandInputKind::activate_window: return 255;
    case CommandInputKind::browse_web: return 1024;
    default: return kCommandResultLimit;
    }
}

void TextInputDialog::set_text(const std::string& text)
{
    text_ = cut(text, limit());
}

std::string TextInputDialog::items_label() const
{
    // A memo counts its lines without an empty last one: "a" is one line, so is "a" with a line break after it.
    std::size_t lines = 0;
    // Counts each CR LF. "a\r\nb" has one separator and an unfinished last line, so it gives 2
    // items.
    for (std::size_t at = text_.find("\r\n"); at != std::string::npos; at = text_.find("\r\n", at + 2))
        ++lines;
    // The size check keeps compare from reading before the start of a one-character text.
    const bool open_last = !text_.empty() && (text_.size() < 2 || text_.compare(text_.size() - 2, 2, "\r\n") != 0);
    if (open_last)
        ++lines;
    return std::to_string(lines) + " pick list items";
}

// ---- launch program ----

bool LaunchProgramDialog::browse()
{
    std::string path;
    // When the file dialog is cancelled, the program text stays as it was.
    if (!Select_Program_File(owner(), "", path))
        return false;
    program = cut(path, kProgramLimit);
    return true;
}

std::string LaunchProgramDialog::result() const
{
    // A program "x.exe" with the command line "-v" gives "x.exe|-v". With no command line, only
    // "x.exe".
    return command_line.empty() ? program : program + "|" + command_line;
}

// ---- paste rich text ----

PasteRichTextDialog::PasteRichTextDialog(plat::Hwnd owner)
    : CommandInputDialog(CommandInputKind::paste_rich_text, owner)
{
    // The shared result is emptied as the dialog opens, so a text left by an earlier dialog is
    // gone even when this one captures nothing.
    state().result.clear();
    const unsigned rtf = plat::register_clipboard_format(plat::kRichTextFormatName);
    // Read before the first capture below, so it reflects the clipboard as the dialog opened.
    instruction_ = !plat::is_clipboard_format_available(rtf);
    // The listener holds `this`; the destructor removes it with the id kept here.
    listener_ = plat::add_clipboard_listener([this] { clipboard_changed(); });
    // Joining the chain of clipboard viewers is announced as a change: rich text on the clipboard already is
    // taken at once.
    clipboard_changed();
}

PasteRichTextDialog::~PasteRichTextDialog()
{
    plat::remove_clipboard_listener(listener_);
}

void PasteRichTextDialog::clipboard_changed()
{
    const unsigned rtf = plat::register_clipboard_format(plat::kRichTextFormatName);
    // A clipboard that cannot be opened is skipped, and the last capture is kept.
    if (!plat::is_clipboard_format_available(rtf) || !plat::open_clipboard(0))
        return;
    std::optional<std::string> data = plat::get_clipboard_data(rtf);
    plat::close_clipboard();
    if (!data)
        return;
    // RTF cut anywhere is no longer RTF: an over-long text is refused whole.
    const std::string text = data->substr(0, data->find('\0'));
    // A refused text leaves captured_ as it was, and on_capture is not called.
    if (text.size() > kCommandResultLimit) {
        Res_Message_Box(0, kStrFormattedEntryTooLong, kStrGlossaryViewerCaption,
                        plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return;
    }
    captured_ = text;
    if (on_capture)
        on_capture(captured_);
}

// ---- pick list ----

PickListDialog::PickListDialog(plat::Hwnd owner) : CommandInputDialog(CommandInputKind::pick_list, owner)
{
    const glossaryT* picks = Pick_List_Glossary();
    // Without a pick-list glossary or its phrases, the combo box offers no names.
    if (!picks || !picks->phrases)
        return;
    for (int32_t i = 0; i < picks->phrases->Count(); ++i) {
        const std::string& short_form = (*picks->phrases)[i].short_form;
        // Only a name equal to the one just added is skipped, so duplicates are dropped only where
        // they lie next to each other: a, a, b gives a, b.
        if (names_.empty() || names_.back() != short_form)
            names_.push_back(short_form);
    }
}

void PickListDialog::set_name(const std::string& name)
{
    // The cut comes first and keeps 63 bytes; lower-casing does not change the length.
    name_ = lower_case(cut(name, kNameLimit));
}

bool PickListDialog::accept()
{
    unsigned refusal = 0;
    // The length test comes first, so an empty or one-character name gets the too-short message,
    // never the invalid one.
    if (name_.size() < 2)
        refusal = kStrPickListNameTooShort;
    else if (!Is_Valid_List_Name(name_))
        refusal = kStrPickListNameInvalid;
    if (refusal)
        Res_Message_Box(0, refusal, kStrGlossaryViewerCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return refusal == 0;
}

void PickListDialog::help_clicked()
{
    if (const auto& help = window_services().help_topic)
        help(kHelpPickListGlossary);
}

// ---- select shortcut ----

SelectShortcutDialog::SelectShortcutDialog(plat::Hwnd owner)
    : CommandInputDialog(CommandInputKind::select_shortcut, owner)
{
    // The printable range is tried character by character. A character with no key (-1), or one
    // that needs Shift, Ctrl or Alt (bits 0x700 of the scan result), is left out.
    for (int c = 33; c <= 127; ++c) {
        const int scan = plat::vk_key_scan(static_cast<unsigned char>(c));
        if (scan == -1 || (scan & 0x700) != 0)
            continue;
        char shown = static_cast<char>(c);
        // Letters are listed as capitals: 'a' is shown as "A".
        if (shown >= 'a' && shown <= 'z')
            shown = static_cast<char>(shown - 'a' + 'A');
        characters_.emplace_back(1, shown);
    }
}

const std::vector<std::string>& SelectShortcutDialog::special_keys()
{
    // Built once, on the first call, and shared by every dialog.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"Application", "Backspace", "CapsLock", "Delete", "Down", "End", "Enter",
                                      "Escape", "Home", "Insert", "Left", "NumDecimal", "NumDivide", "NumEnter",
                                      "NumLock", "NumMult", "NumPlus", "NumSub", "PageDown", "PageUp", "Pause",
                                      "PrintScreen", "Right", "ScrollLock", "Space", "Tab", "Up"};
        for (int i = 1; i <= 24; ++i)
            k.push_back("F" + std::to_string(i));
        for (int i = 0; i <= 9; ++i)
            k.push_back("Num" + std::to_string(i));
        // A sorted list box orders its items by their text without regard to case.
        std::sort(k.begin(), k.end(), [](const std::string& a, const std::string& b) {
            return lower_case(a) < lower_case(b);
        });
        return k;
    }();
    return keys;
}

void SelectShortcutDialog::choose_character(const std::string& item)
{
    character = item;
    source = Source::character;
}

void SelectShortcutDialog::choose_key(const std::string& item)
{
    key = item;
    source = Source::key;
}

std::string SelectShortcutDialog::shortcut() const
{
    // With no source chosen, or with the chosen item still empty, no command is formed.
    const std::string& chosen = source == Source::character ? character : source == Source::key ? key : "";
    if (chosen.empty())
        return std::string();
    return Format_Shortcut_Command(control, alt, win, chosen, shift);
}

// ---- record shortcut ----

bool RecordShortcutDialog::key_message(plat::MessageId message, std::uint32_t vk, std::uint32_t scan, bool repeat)
{
    // Once a combination is recorded, every message goes back to the dialog.
    if (!recording_)
        return false;
    const bool down = message == plat::WM_KEYDOWN || message == plat::WM_SYSKEYDOWN;
    if (down) {
        // Auto-repeats, and presses that keys_.modifier_down takes, are consumed without adding a
        // name.
        if (repeat || keys_.modifier_down(vk))
            return true;
        if (is_named_key(vk)) {
            keys_.add_name(Virtual_Key_Name(vk));
            // A named key pressed with nothing held is a whole combination: Enter alone records
            // "{Enter}" at once.
            if (!keys_.any_held())
                end_combination();
        } else if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
            if (keys_.any_held())
                keys_.add_name(Virtual_Key_Name(vk));
        } else if (vk != plat::kVkPrintScreen && keys_.any_held()) {
            if (const char c = Key_Alone_Char(vk, scan))
                keys_.add_name(std::string(1, c));
        }
        return true;
    }
    // Any message that is not a press is treated as a release.
    keys_.modifier_up(vk);
    if (vk == plat::kVkPrintScreen)
        keys_.add_name(Virtual_Key_Name(vk));
    if (!keys_.any_held())
        end_combination();
    return true;
}

void RecordShortcutDialog::end_combination()
{
    // Releasing modifiers that named no key keeps the dialog recording.
    if (!keys_.has_names())
        return;
    shortcut_ = keys_.text();
    recording_ = false;
}

// ---- the Show_ routines ----

std::optional<std::string> Show_Activate_Window_Input(plat::Hwnd owner)
{
    return show_text(CommandInputKind::activate_window, owner);
}

std::optional<std::string> Show_Browse_Web_Input(plat::Hwnd owner)
{
    return show_text(CommandInputKind::browse_web, owner);
}

std::optional<std::string> Show_Paste_Text_Input(plat::Hwnd owner)
{
    return show_text(CommandInputKind::paste_text, owner);
}

std::optional<std::string> Show_Quick_Pick_Input(plat::Hwnd owner)
{
    return show_text(CommandInputKind::quick_pick, owner);
}

std::optional<std::string> Show_Launch_Program_Input(plat::Hwnd owner)
{
    LaunchProgramDialog dialog(owner);
    if (!run(dialog))
        return std::nullopt;
    return answer(dialog.result());
}

std::optional<std::string> Show_Paste_Rich_Text_Input(plat::Hwnd owner)
{
    PasteRichTextDialog dialog(owner);
    // OK without any captured rich text answers none, like Cancel.
    if (!run(dialog) || dialog.captured().empty())
        return std::nullopt;
    return answer(dialog.captured());
}

std::optional<std::string> Show_Pick_List_Input(plat::Hwnd owner)
{
    PickListDialog dialog(owner);
    if (!run(dialog))
        return std::nullopt;
    return answer(dialog.name());
}

std::optional<std::string> Show_Select_Keyboard_Shortcut(plat::Hwnd owner)
{
    SelectShortcutDialog dialog(owner);
    const bool ok = run(dialog);
    // The select buffer takes the choices even when the dialog is cancelled.
    state().select_shortcut = dialog.shortcut();
    if (!ok)
        return std::nullopt;
    return state().select_shortcut;
}

std::string Show_Record_Keyboard_Shortcut(plat::Hwnd owner)
{
    RecordShortcutDialog dialog(owner);
    const bool ok = run(dialog);
    // A cancelled record dialog empties its buffer, so callers see an empty text rather than none.
    state().record_shortcut = ok ? dialog.shortcut() : std::string();
    return state().record_shortcut;
}

}  // namespace qx
