#include "windows/editor/editor.h"

#include "core/dialogs/dialogs_module.h"
#include "core/history_lists.h"
#include "core/install/environment.h"
#include "core/minidos/message_boxes.h"
#include "core/strings/string_table.h"
#include "engine/engine_services.h"
#include "engine/output/output_engine.h"
#include "platform/clipboard/clipboard.h"
#include "platform/desktop/desktop.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/input/keyboard_layout.h"
#include "platform/input/keyboard_state.h"
#include "platform/input/vk.h"
#include "platform/richtext/rich_edit_file.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/settings/profile.h"
#include "platform/text/codepage.h"
#include "platform/text/oem_codepage.h"
#include "platform/window/message_queue.h"
#include "windows/program/main_form.h"
#include "windows/program/window_services.h"

#include <algorithm>
#include <cstdlib>

namespace qx {
namespace {

struct EditorState {
    std::unique_ptr<TQXEditorForm> form;
    EditorControlFactory factory;
    EditorShortcutHandler shortcuts;
};

EditorState& state()
{
    static EditorState s;
    return s;
}

void reset_typing() { call_service(engine_services().reset_typing_state); }

bool held(int vk) { return plat::get_key_state(vk) < 0; }

bool is_modifier(int vk)
{
    return vk == plat::kVkShift || vk == plat::kVkControl || vk == plat::kVkAlt ||
           (vk >= plat::kVkLeftShift && vk <= plat::kVkRightAlt) || vk == plat::kVkLeftWin ||
           vk == plat::kVkRightWin;
}

// Line ends of a text that comes from outside (a file, the clipboard) as the control keeps them.
std::string paragraphs_of(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
        else {
            out += text[i];
        }
    }
    return out;
}

// The characters of a UTF-8 text: every byte that does not continue a sequence.
std::size_t characters_of_utf8(const std::string& text)
{
    std::size_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Whether a UTF-8 text holds a character that Windows-1252 lacks.
bool beyond_windows_1252(const std::string& utf8)
{
    return plat::cp1252_to_utf8(plat::utf8_to_cp1252(utf8)) != utf8;
}

// The number of characters the control holds for a UTF-8 text: each paragraph break counts one.
std::size_t length_of(const plat::RichText& text)
{
    std::size_t n = text.paragraphs.empty() ? 0 : text.paragraphs.size() - 1;
    for (const plat::RichParagraph& p : text.paragraphs)
        for (const plat::RichRun& r : p.runs)
            n += characters_of_utf8(r.text);
    return n;
}

std::string base_name(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

plat::Hwnd main_window() { return engine_services().main_window; }

// Strict whole numbers: an optional sign and digits only, within the range of an int.
bool whole_number(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size())
        return false;
    for (std::size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9')
            return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

// The text as the editor keeps it on the clipboard: plain with CR LF (in Windows-1252, and as the system's text,
// which keeps what that code page cannot hold), and the same as RTF.
void copy_selection(EditorControl& control, plat::Hwnd owner)
{
    if (!control.has_selection() || !plat::open_clipboard(owner))
        return;
    std::string text = control.text().substr(static_cast<std::size_t>(control.selection_start()),
                                              static_cast<std::size_t>(control.selection_end() - control.selection_start()));
    plat::empty_clipboard();
    plat::set_clipboard_data(plat::CF_TEXT, plat::with_crlf_line_ends(text));
    plat::set_clipboard_data(plat::CF_UNICODETEXT, plat::with_crlf_line_ends(control.selection_utf8()));
    plat::set_clipboard_data(Rich_Text_Clipboard_Format(), control.selection_rtf());
    plat::close_clipboard();
}

// How many characters of a replacement for the selection still fit the limit.
std::size_t room_for(const EditorControl& control)
{
    const long long kept = control.character_count() - (control.selection_end() - control.selection_start());
    return static_cast<std::size_t>(std::max(0LL, kEditorMaxLength - kept));
}

void paste_clipboard(EditorControl& control, plat::Hwnd owner)
{
    if (!plat::open_clipboard(owner))
        return;
    const auto rtf = plat::get_clipboard_data(Rich_Text_Clipboard_Format());
    const auto text = plat::get_clipboard_data(plat::CF_UNICODETEXT);
    plat::close_clipboard();
    const std::string plain = text ? paragraphs_of(text->substr(0, text->find('\0'))) : std::string();
    // Rich text comes in formatted when it holds every character of the plain text beside it: RTF that carries
    // Unicode (\uN) does, and so does any RTF when the plain text holds nothing beyond Windows-1252. RTF written
    // in Windows-1252 alone beside a text that holds more goes in plain, every character kept.
    if (rtf && plat::looks_like_rtf(*rtf)) {
        plat::RichText rich = plat::read_rtf(*rtf, plat::RichEncoding::utf8);
        if (!beyond_windows_1252(plain) || beyond_windows_1252(plat::plain_text_of(rich))) {
            plat::limit_rich_text(rich, room_for(control));
            control.insert_rich(rich);
            return;
        }
    }
    if (text)
        control.replace_selection_utf8(std::string(plat::utf8_prefix(plain, room_for(control))));
}

bool show_file_box(unsigned text_id, const std::string& path, unsigned caption_id)
{
    Res_Path_Message_Box(main_window(), text_id, path, plat::MB_OK | plat::MB_ICONEXCLAMATION, caption_id);
    return false;
}

TQXRichedit* rich() { return Editor_Rich_Edit(); }

}  // namespace

// ---- the rich edit ----

TQXRichedit::TQXRichedit(plat::Hwnd parent)
{
    plat::WindowSpec spec;
    spec.class_name = kRichEditClass;
    spec.parent = parent;
    spec.style = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_VSCROLL | plat::WS_TABSTOP;
    handle_ = plat::create_window(spec, [this](plat::Hwnd, plat::MessageId m, plat::WParam w, plat::LParam l) {
        return Window_Proc(m, w, l);
    });
}

TQXRichedit::~TQXRichedit()
{
    // The control's widget follows the window; the window goes first so that nothing reaches a gone control.
    const plat::Hwnd h = handle_;
    handle_ = 0;
    if (plat::is_window(h))
        plat::destroy_window(h);
}

plat::LResult TQXRichedit::Window_Proc(plat::MessageId message, plat::WParam wparam, plat::LParam lparam)
{
    if (!control_)
        return 0;
    switch (message) {
    case plat::WM_ERASEBKGND: return 0;
    case plat::WM_LBUTTONDOWN:
    case plat::WM_MBUTTONDOWN:
        reset_typing();
        control_->default_mouse_press();
        return 0;
    case plat::WM_RBUTTONDOWN: {
        const auto at = static_cast<std::uintptr_t>(lparam);
        const plat::Point client{static_cast<std::int16_t>(plat::loword(at)), static_cast<std::int16_t>(plat::hiword(at))};
        const plat::Point screen = plat::client_to_screen(handle_, client);
        call_service(window_services().show_edit_popup_menu, handle_, screen.x + 1, screen.y + 1, 0);
        reset_typing();
        control_->default_mouse_press();
        return 0;
    }
    case plat::WM_KEYDOWN:
    case plat::WM_SYSKEYDOWN:
        // A character without a key of its own comes in the scan code's place.
        if ((wparam & 0xFF) == plat::kVkPacket)
            on_char(static_cast<unsigned char>((static_cast<std::uintptr_t>(lparam) >> 16) & 0xFF));
        else
            key_down(static_cast<int>(wparam & 0xFF));
        return 0;
    case plat::WM_KEYUP:
    case plat::WM_SYSKEYUP: key_up(static_cast<int>(wparam & 0xFF)); return 0;
    case plat::WM_CHAR: on_char(static_cast<unsigned char>(wparam & 0xFF)); return 0;
    case plat::WM_COPY: copy_selection(*control_, handle_); return 0;
    case plat::WM_CUT:
        copy_selection(*control_, handle_);
        control_->replace_selection({});
        return 0;
    case plat::WM_PASTE: paste_clipboard(*control_, handle_); return 0;
    case plat::WM_CLEAR: control_->replace_selection({}); return 0;
    case plat::WM_UNDO: control_->undo(); return 1;
    case plat::WM_GETTEXTLENGTH: return control_->character_count();
    case plat::EM_GETSEL: {
        const int start = control_->selection_start();
        const int end = control_->selection_end();
        if (auto* s = reinterpret_cast<std::uint32_t*>(wparam))
            *s = static_cast<std::uint32_t>(start);
        if (auto* e = reinterpret_cast<std::uint32_t*>(lparam))
            *e = static_cast<std::uint32_t>(end);
        return static_cast<plat::LResult>(plat::make_lparam(static_cast<std::uint16_t>(std::min(start, 0xFFFF)),
                                                            static_cast<std::uint16_t>(std::min(end, 0xFFFF))));
    }
    case plat::EM_SETSEL: {
        const auto start = static_cast<std::intptr_t>(wparam);
        const auto end = static_cast<std::intptr_t>(lparam);
        const int length = control_->character_count();
        if (start < 0) {
            control_->set_selection(control_->selection_end(), control_->selection_end());
            return 0;
        }
        control_->set_selection(static_cast<int>(start), end < 0 ? length : static_cast<int>(end));
        return 0;
    }
    default: return 0;
    }
}

void TQXRichedit::key_down(int vk)
{
    if (vk == plat::kVkMarker || is_modifier(vk))
        return;
    const bool shift = held(plat::kVkShift);
    const bool ctrl = held(plat::kVkControl);
    const bool alt = held(plat::kVkAlt);
    // The menus' shortcuts come first, as they do for every key of the program's windows.
    if (const auto& shortcuts = state().shortcuts; shortcuts && shortcuts(vk, ctrl, shift, alt))
        return;
    if (alt && !ctrl) {
        if (vk >= plat::kVkNumpad0 && vk <= plat::kVkNumpad0 + 9)
            numpad_ += static_cast<char>('0' + vk - plat::kVkNumpad0);
        return;
    }
    EditorControl& c = *control_;
    switch (vk) {
    case plat::kVkLeft: c.move_caret(ctrl ? CaretMove::word_left : CaretMove::left, shift); return;
    case plat::kVkRight: c.move_caret(ctrl ? CaretMove::word_right : CaretMove::right, shift); return;
    case plat::kVkUp: c.move_caret(CaretMove::up, shift); return;
    case plat::kVkDown: c.move_caret(CaretMove::down, shift); return;
    case plat::kVkHome: c.move_caret(ctrl ? CaretMove::text_start : CaretMove::line_start, shift); return;
    case plat::kVkEnd: c.move_caret(ctrl ? CaretMove::text_end : CaretMove::line_end, shift); return;
    case plat::kVkPageUp: c.move_caret(CaretMove::page_up, shift); return;
    case plat::kVkPageDown: c.move_caret(CaretMove::page_down, shift); return;
    case plat::kVkDelete:
        if (shift) {
            plat::send_message(handle_, plat::WM_CUT, 0, 0);
            return;
        }
        if (!c.has_selection())
            c.move_caret(CaretMove::right, true);
        c.replace_selection({});
        return;
    case plat::kVkInsert:
        if (shift)
            plat::send_message(handle_, plat::WM_PASTE, 0, 0);
        else if (ctrl)
            plat::send_message(handle_, plat::WM_COPY, 0, 0);
        return;
    default: break;
    }
    if (ctrl && !alt) {
        switch (vk) {
        case 'A': c.set_selection(0, c.character_count()); return;
        case 'C': plat::send_message(handle_, plat::WM_COPY, 0, 0); return;
        case 'X': plat::send_message(handle_, plat::WM_CUT, 0, 0); return;
        case 'V': plat::send_message(handle_, plat::WM_PASTE, 0, 0); return;
        case 'Z': c.undo(); return;
        default: return;
        }
    }
    // What the key types goes to the window as WM_CHAR, before the next key is handled.
    std::uint8_t keys[256];
    plat::get_keyboard_state(keys);
    char out[2];
    const int n = plat::active_keyboard_layout().translate(static_cast<unsigned>(vk), 0, keys, out, dead_);
    for (int i = 0; i < n; ++i)
        plat::send_message(handle_, plat::WM_CHAR, static_cast<unsigned char>(out[i]), 1);
}

void TQXRichedit::key_up(int vk)
{
    if ((vk != plat::kVkAlt && vk != plat::kVkLeftAlt && vk != plat::kVkRightAlt) || numpad_.empty())
        return;
    const int code = std::atoi(numpad_.c_str()) % 256;
    const bool ansi = numpad_[0] == '0';
    numpad_.clear();
    if (code == 0)
        return;
    const auto byte = static_cast<unsigned char>(code);
    plat::send_message(handle_, plat::WM_CHAR, ansi ? byte : static_cast<unsigned char>(plat::oem_to_char(byte)), 1);
}

void TQXRichedit::on_char(unsigned char c)
{
    switch (c) {
    case 0x08:
        if (!control_->has_selection())
            control_->move_caret(CaretMove::left, true);
        control_->replace_selection({});
        return;
    case 0x0D: insert("\n"); return;
    case 0x09: insert("\t"); return;
    default:
        if (c >= 0x20 && c != 0x7F)
            insert(std::string(1, static_cast<char>(c)));
        return;
    }
}

void TQXRichedit::insert(const std::string& text)
{
    // A full editor takes no more typing.
    if (room_for(*control_) < text.size())
        return;
    control_->replace_selection(text);
}

// ---- the form ----

TQXEditorForm::TQXEditorForm(plat::Hwnd owner)
{
    plat::WindowSpec spec;
    spec.class_name = kEditorFormClass;
    spec.parent = owner;
    spec.style = plat::WS_CHILD;
    spec.rect = plat::client_rect(owner);
    handle_ = plat::create_window(spec, [this](plat::Hwnd, plat::MessageId m, plat::WParam, plat::LParam) -> plat::LResult {
        if (m == plat::WM_SIZE)
            FormResize();
        return 0;
    });
}

TQXEditorForm::~TQXEditorForm()
{
    FormClose();
    if (plat::is_window(handle_))
        plat::destroy_window(handle_);
}

void TQXEditorForm::FormCreate(const std::function<std::unique_ptr<EditorControl>(plat::Hwnd, plat::Hwnd)>& make)
{
    rich_edit_ = std::make_unique<TQXRichedit>(handle_);
    if (make)
        rich_edit_->Attach_Control(make(handle_, rich_edit_->Handle()));
    if (!rich_edit_->Has_Control()) {
        rich_edit_.reset();
        return;
    }
    FormResize();
}

void TQXEditorForm::FormClose() { rich_edit_.reset(); }

void TQXEditorForm::FormResize()
{
    if (!rich_edit_ || !rich_edit_->Has_Control())
        return;
    const plat::Rect r = plat::client_rect(handle_);
    plat::move_window(rich_edit_->Handle(), r);
    rich_edit_->Control().set_margins(kEditorMargin, kEditorMargin);
}

// ---- module routines ----

void Set_Editor_Control_Factory(EditorControlFactory factory) { state().factory = std::move(factory); }
void Set_Editor_Shortcut_Handler(EditorShortcutHandler handler) { state().shortcuts = std::move(handler); }

plat::Hwnd Create_Editor_Form(plat::Hwnd owner)
{
    EditorState& s = state();
    if (!s.factory || !plat::is_window(owner))
        return 0;
    auto form = std::make_unique<TQXEditorForm>(owner);
    form->FormCreate(s.factory);
    if (!form->Rich_Edit())
        return 0;
    s.form = std::move(form);
    Load_Editor_Font();
    Apply_Editor_Font();
    s.form->Rich_Edit()->Control().set_modified(false);
    return s.form->Handle();
}

void Free_Editor_Form() { state().form.reset(); }

TQXEditorForm* Editor_Form() { return state().form.get(); }

TQXRichedit* Editor_Rich_Edit()
{
    TQXEditorForm* f = Editor_Form();
    return f ? f->Rich_Edit() : nullptr;
}

bool Editor_Has_Focus()
{
    const TQXRichedit* r = rich();
    return r && plat::focus_window() == r->Handle();
}

void Show_Editor()
{
    if (TQXEditorForm* f = Editor_Form())
        plat::show_window(f->Handle(), plat::SW_SHOW);
}

void Focus_Editor()
{
    TQXRichedit* r = rich();
    if (!r)
        return;
    // The focus within the program's window only: bringing the window forward is the caller's (a command given
    // while another program is in front leaves it there, so that its keys keep reaching it).
    plat::set_focus(r->Handle());
    r->Control().take_focus();
    Update_Editor_Caption();
}

void Update_Editor_Caption()
{
    TQXRichedit* r = rich();
    TQXMainForm* form = main_form();
    if (!r || !form)
        return;
    form->Set_Caption(r->file_name.empty() ? plat::ScreenText("Quillex - Untitled")
                                           : "Quillex - " + plat::shown_name(base_name(r->file_name)));
}

// ---- [RTF Editor] ----

int Read_Editor_Value(const std::string& key)
{
    const std::string text = plat::get_profile_string(installation().Main_Ini, kRtfEditorSection, key, "0");
    int value = 0;
    return whole_number(text, value) ? value : 0;
}

bool Write_Editor_Value(const std::string& key, int value)
{
    return plat::write_profile_string(installation().Main_Ini, kRtfEditorSection, key, std::to_string(value));
}

std::string Read_Editor_Text(const std::string& key, int size)
{
    return plat::get_profile_string(installation().Main_Ini, kRtfEditorSection, key, "",
                                    static_cast<std::size_t>(std::max(size, 1)));
}

bool Write_Editor_Text(const std::string& key, const std::string& text)
{
    return plat::write_profile_string(installation().Main_Ini, kRtfEditorSection, key, text);
}

void Load_Editor_Font()
{
    TQXRichedit* r = rich();
    if (!r)
        return;
    plat::LogFont f{};
    f.height = Read_Editor_Value(kEditorFontHeightKey);
    f.weight = Read_Editor_Value(kEditorFontWeightKey);
    f.italic = static_cast<std::uint8_t>(Read_Editor_Value(kEditorFontItalicKey));
    f.underline = static_cast<std::uint8_t>(Read_Editor_Value(kEditorFontUnderlineKey));
    f.strike_out = static_cast<std::uint8_t>(Read_Editor_Value(kEditorFontStrikeOutKey));
    f.set_face(Read_Editor_Text(kEditorFontNameKey, 32));
    r->font = f;
}

void Save_Editor_Font()
{
    TQXRichedit* r = rich();
    if (!r)
        return;
    const plat::LogFont& f = r->font;
    Write_Editor_Value(kEditorFontHeightKey, f.height);
    Write_Editor_Value(kEditorFontWeightKey, f.weight);
    Write_Editor_Value(kEditorFontItalicKey, f.italic);
    Write_Editor_Value(kEditorFontUnderlineKey, f.underline);
    Write_Editor_Value(kEditorFontStrikeOutKey, f.strike_out);
    Write_Editor_Text(kEditorFontNameKey, f.face());
}

void Apply_Editor_Font()
{
    TQXRichedit* r = rich();
    if (!r)
        return;
    r->Control().set_default_font(r->font);
    r->Control().set_selection_font(r->font);
}

void Set_Editor_Format(bool rtf)
{
    if (TQXRichedit* r = rich())
        r->plain_text = !rtf;
}

// ---- files ----

void Editor_New()
{
    TQXRichedit* r = rich();
    if (!r)
        return;
    EditorControl& c = r->Control();
    c.clear();
    c.repaint();
    r->file_name.clear();
    r->plain_text = false;
    r->text_format = {};
    Apply_Editor_Font();
    c.set_modified(false);
    reset_typing();
    Update_Editor_Caption();
}

bool Editor_Load(const std::string& path)
{
    TQXRichedit* r = rich();
    if (!r)
        return false;
    std::string bytes;
    // A file that is not there (gone since it was listed) is named in a box as one that cannot be read.
    if (!plat::file_exists(path) || !plat::read_file_bytes(path, bytes)) {
        Opening_File_Fails_Box(path);
        return false;
    }
    // A text the rich edit reads as RTF is kept as RTF; any other file is a plain text and saved as one.
    const bool rtf = plat::looks_like_rtf(bytes);
    // No text holds a NUL byte; a program, a picture or another program's document does. Opened by mistake, it
    // would show as rubbish and a save would ruin it: the person is asked first.
    if (!rtf && bytes.find('\0') != std::string::npos &&
        Res_Path_Message_Box(main_window(), kStrEditorNotText, path,
                             plat::MB_YESNO | plat::MB_ICONEXCLAMATION | plat::MB_DEFBUTTON2,
                             kStrEditorNotTextCaption) != plat::ID_YES)
        return false;
    plat::RichText text;
    std::string plain;
    plat::TextFileFormat format;
    std::size_t length = 0;
    if (rtf) {
        text = plat::read_rtf(bytes, plat::RichEncoding::utf8);
        length = length_of(text);
    }
    else {
        plain = plat::read_text_file(bytes, format);
        length = characters_of_utf8(plain);
    }
    // Loaded cut, a later save would write the cut text over the whole file.
    if (length > static_cast<std::size_t>(kEditorMaxLength))
        return show_file_box(kStrEditorFileTooLarge, path, kStrEditorFileTooLargeCaption);
    EditorControl& c = r->Control();
    if (rtf)
        c.load(text);
    else
        c.load_plain_utf8(plain);
    r->file_name = path;
    r->plain_text = !rtf;
    r->text_format = format;
    c.repaint();
    c.set_modified(false);
    reset_typing();
    Update_Editor_Caption();
    Add_File_History(path);
    return true;
}

namespace {

// Writes the text beside the file and renames it over it; false (after a box naming the file) when that failed.
// Every character written is kept: RTF holds them all, and a Windows-1252 text file given a character that code
// page lacks is written as UTF-8 (its line ends kept) from then on.
bool write_editor_file(TQXRichedit& r, const std::string& path)
{
    const EditorControl& c = r.Control();
    plat::TextFileFormat format = r.text_format;
    std::string bytes;
    if (r.plain_text) {
        const std::string text = c.text_utf8();
        if (format.encoding == plat::TextEncoding::windows_1252 && beyond_windows_1252(text))
            format.encoding = plat::TextEncoding::utf8;
        bytes = plat::write_text_file(text, format);
    }
    else {
        bytes = c.rtf();
    }
    if (!plat::replace_file_atomically(plat::to_native_path(path), bytes))
        return show_file_box(kStrEditorSaveFails, path, kStrEditorSaveFailsCaption);
    r.text_format = format;
    return true;
}

}  // namespace

bool Editor_Save_To(const std::string& path)
{
    TQXRichedit* r = rich();
    if (!r || path.empty())
        return false;
    if (!write_editor_file(*r, path))
        return false;
    r->file_name = path;
    r->Control().set_modified(false);
    Update_Editor_Caption();
    Add_File_History(path);
    return true;
}

bool Editor_Save_Current()
{
    TQXRichedit* r = rich();
    if (!r || !r->Control().modified())
        return true;
    if (r->file_name.empty())
        return false;
    if (!write_editor_file(*r, r->file_name))
        return false;
    r->Control().set_modified(false);
    return true;
}

bool Editor_Modified()
{
    TQXRichedit* r = rich();
    return r && r->Control().modified();
}

std::string Editor_Document_Name()
{
    TQXRichedit* r = rich();
    return r && !r->file_name.empty() ? base_name(r->file_name) : std::string();
}

bool Editor_Print()
{
    TQXRichedit* r = rich();
    return r && r->Control().print(plat::shown_name(r->file_name));
}

// ---- Edit commands ----

void Editor_Undo()
{
    if (TQXRichedit* r = rich()) {
        r->Control().undo();
        reset_typing();
    }
}

void Editor_Cut()
{
    if (TQXRichedit* r = rich()) {
        plat::send_message(r->Handle(), plat::WM_CUT, 0, 0);
        reset_typing();
    }
}

void Editor_Copy()
{
    if (TQXRichedit* r = rich()) {
        if (r->Control().has_selection())
            plat::send_message(r->Handle(), plat::WM_COPY, 0, 0);
        reset_typing();
    }
}

void Editor_Paste()
{
    if (TQXRichedit* r = rich()) {
        plat::send_message(r->Handle(), plat::WM_PASTE, 0, 0);
        // The Ctrl+V of a pasted expansion comes here too: the engine has taken that text as typed already, and
        // a reset would lose the capital after an expansion that ends a sentence.
        if (!Output_Busy())
            reset_typing();
    }
}

void Editor_Select_All()
{
    if (TQXRichedit* r = rich()) {
        r->Control().set_selection(0, r->Control().character_count());
        reset_typing();
    }
}

void Editor_Copy_All()
{
    if (TQXRichedit* r = rich()) {
        EditorControl& c = r->Control();
        c.set_selection(0, c.character_count());
        plat::send_message(r->Handle(), plat::WM_COPY, 0, 0);
        c.set_selection(c.character_count(), c.character_count());
        reset_typing();
    }
}

namespace {

void toggle(TextStyle style)
{
    if (TQXRichedit* r = rich())
        r->Control().set_selection_style(style, !r->Control().selection_style(style));
}

}  // namespace

void Editor_Toggle_Bold() { toggle(TextStyle::bold); }
void Editor_Toggle_Italic() { toggle(TextStyle::italic); }
void Editor_Toggle_Underline() { toggle(TextStyle::underline); }

void Editor_Change_Font()
{
    TQXRichedit* r = rich();
    TQXDialogsModule* dialogs = QXDialogs();
    if (!r || !dialogs)
        return;
    EditorControl& c = r->Control();
    dialogs->FontDialogFont = c.selection_font();
    if (dialogs->Execute_Font_Dialog()) {
        const plat::LogFont& chosen = dialogs->FontDialogFont;
        c.set_selection_font(chosen);
        if (!c.has_selection()) {
            plat::LogFont f{};
            f.set_face(chosen.face().substr(0, 31));
            f.height = chosen.height;
            f.weight = chosen.weight > plat::FW_MEDIUM ? plat::FW_BOLD : plat::FW_NORMAL;
            f.italic = chosen.italic;
            f.underline = chosen.underline;
            f.strike_out = chosen.strike_out;
            r->font = f;
            Save_Editor_Font();
        }
    }
    c.take_focus();
}

unsigned Rich_Text_Clipboard_Format()
{
    static const unsigned format = plat::register_clipboard_format(plat::kRichTextFormatName);
    return format;
}

}  // namespace qx
