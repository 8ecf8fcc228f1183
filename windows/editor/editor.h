#pragma once
// The full-screen editor: a borderless form in the editor pane holding one rich edit, into which the user types
// and where expansions work as in any other client. The rich edit's window is a client of the key road: a
// person's keys enter the layer's input path (the keyboard hook sees them first) and what passes reaches the
// window as WM_KEYDOWN, which it turns into WM_CHAR and applies to the text, as an edit control does; the output
// engine's typed and posted keys, pastes (rich text kept formatted), WM_COPY and select-all reach it the same
// way. This unit also owns the editor's file and font handling and the ten Edit commands.
//
// Contract:
// - `Create_Editor_Form(owner)` makes the one form as a child window of `owner` (the maxi window) and answers
//   its window; 0 when no control factory is set (a program without a screen has no editor). The control is
//   what shows the text (windows/editor/qt/editor_widget.h makes a QTextEdit one); `Set_Editor_Control_Factory`
//   installs its maker. `Free_Editor_Form` drops the form (the main window's end, tests).
// - Every routine below does nothing (or answers its "nothing" value) while there is no editor.
// - Files: a loaded file is kept as RTF when it begins with "{\rtf" (the rich edit reads it formatted), else as
//   plain text; a save writes the same kind, beside the file and renamed over it. A plain text is read as UTF-8
//   when it is UTF-8 (with or without a byte-order mark), else as Windows-1252, and saved in the encoding and
//   line ends it was read with; a new one is UTF-8 with LF line ends (platform/text/text_file.h). What a
//   person writes is kept by every save: RTF holds every character (what Windows-1252 lacks as \uN) and reads
//   back the same, and a Windows-1252 text given a character that code page lacks is saved as UTF-8 from then
//   on. A file that cannot be read, one whose text is longer than the editor's limit, and a save that fails each
//   show a box naming the file and change nothing: the text, its modified state, the caption and the file
//   history stay as they were. A file that is not text (it holds a NUL byte) is named in a box that asks whether
//   to open it anyway (No, the default, changes nothing).
// - [RTF Editor] of the main settings file holds the default font: five whole numbers written with "%i" (a
//   value that is not a whole number reads as 0) and the face name (at most 31 characters).
// - Main thread only.
#include "core/dialogs/rich_edit.h"
#include "platform/richtext/rich_text.h"
#include "platform/text/screen_text.h"
#include "platform/text/text_file.h"
#include "platform/window/gdi.h"
#include "platform/window/window.h"

#include <functional>
#include <memory>
#include <string>

namespace qx {

constexpr const char* kRtfEditorSection = "RTF Editor";
constexpr const char* kEditorFontHeightKey = "QX Editor Font Height";
constexpr const char* kEditorFontWeightKey = "QX Editor Font Weight";
constexpr const char* kEditorFontItalicKey = "QX Editor Font Italic";
constexpr const char* kEditorFontUnderlineKey = "QX Editor Font Underline";
constexpr const char* kEditorFontStrikeOutKey = "QX Editor Font StrikeOut";
constexpr const char* kEditorFontNameKey = "QX Editor Font Name";

constexpr int kEditorMaxLength = 1000000;
constexpr int kEditorMargin = 30;
constexpr const char* kEditorFormClass = "TQXEditorForm";
constexpr const char* kRichEditClass = "TQXRichedit";

// Boxes of the editor's files.
constexpr unsigned kStrEditorFileTooLarge = 9501;
constexpr unsigned kStrEditorSaveFails = 9502;
constexpr unsigned kStrEditorSaveFailsCaption = 9503;
constexpr unsigned kStrEditorFileTooLargeCaption = 9504;
constexpr unsigned kStrEditorNotText = 9521;
constexpr unsigned kStrEditorNotTextCaption = 9522;

// Caret movements of the editing keys.
enum class CaretMove { left, right, word_left, word_right, up, down, line_start, line_end, page_up, page_down,
                       text_start, text_end };
enum class TextStyle { bold, italic, underline };

// The rich edit on the screen, as the editor drives it. Positions and `text()` are those of RichEdit (a
// paragraph break counts one character, "\n").
class EditorControl : public RichEdit {
public:
    // The content, replaced or read whole.
    virtual void clear() = 0;
    virtual void load(const plat::RichText& text) = 0;
    // A plain text in UTF-8 (paragraphs separated by LF) in the control's default font, and the whole text back
    // the same way: a text file holds what Windows-1252 cannot.
    virtual void load_plain_utf8(const std::string& text) = 0;
    virtual std::string text_utf8() const = 0;
    // The text as RTF, every character kept (what Windows-1252 lacks as \uN).
    virtual std::string rtf() const = 0;
    // The selection as RTF, the same way (what a copy puts on the clipboard beside its text).
    virtual std::string selection_rtf() const = 0;
    // The selection as UTF-8 (paragraphs separated by LF), and a UTF-8 text in its place (the caret after it): a
    // copy and a paste keep what Windows-1252 cannot hold.
    virtual std::string selection_utf8() const = 0;
    virtual void replace_selection_utf8(const std::string& text) = 0;
    // A formatted text (in either encoding) in place of the selection; the caret stands after it.
    virtual void insert_rich(const plat::RichText& text) = 0;
    // The characters held (each paragraph break counts one), without building the text.
    virtual int character_count() const = 0;
    virtual bool modified() const = 0;
    virtual void set_modified(bool modified) = 0;
    virtual void undo() = 0;
    virtual void move_caret(CaretMove move, bool extend) = 0;
    // Attributes: of the selection (at the caret, what typing takes), and the control's default font.
    virtual plat::LogFont selection_font() const = 0;
    virtual void set_selection_font(const plat::LogFont& font) = 0;
    virtual bool selection_style(TextStyle style) const = 0;
    virtual void set_selection_style(TextStyle style, bool on) = 0;
    virtual void set_default_font(const plat::LogFont& font) = 0;
    // The screen.
    virtual void set_margins(int left, int right) = 0;
    virtual void repaint() = 0;
    virtual void take_focus() = 0;
    // A mouse press reached the window (no hook swallowed it): the control's own handling of it follows (the
    // caret is placed, a selection begins).
    virtual void default_mouse_press() {}
    // Prints the text as one document with this title; false when the printer could not begin.
    // The title names the file printed, as it is written.
    virtual bool print(const plat::ScreenText& title) = 0;
};

class TQXEditorForm;

// The rich edit: the control with the editor's fields, and the window through which keys, mouse presses and
// the output engine's messages reach it.
class TQXRichedit {
public:
    // The window is made at once; the control that shows it comes with `Attach_Control`.
    explicit TQXRichedit(plat::Hwnd parent);
    ~TQXRichedit();
    TQXRichedit(const TQXRichedit&) = delete;
    TQXRichedit& operator=(const TQXRichedit&) = delete;

    plat::Hwnd Handle() const { return handle_; }
    void Attach_Control(std::unique_ptr<EditorControl> control) { control_ = std::move(control); }
    bool Has_Control() const { return control_ != nullptr; }
    EditorControl& Control() { return *control_; }
    const EditorControl& Control() const { return *control_; }

    std::string file_name;     // empty for an untitled text
    bool plain_text = false;   // saved as plain text rather than RTF
    plat::TextFileFormat text_format;  // a plain text's encoding and line ends, as read (new: the system's)
    int number = 80;
    plat::LogFont font;        // the editor's default font

    plat::LResult Window_Proc(plat::MessageId message, plat::WParam wparam, plat::LParam lparam);

private:
    void key_down(int vk);
    void key_up(int vk);
    void on_char(unsigned char c);
    void insert(const std::string& text);

    plat::Hwnd handle_ = 0;
    std::unique_ptr<EditorControl> control_;
    unsigned char dead_ = 0;
    std::string numpad_;  // digits typed with Alt held
};

class TQXEditorForm {
public:
    explicit TQXEditorForm(plat::Hwnd owner);
    ~TQXEditorForm();
    TQXEditorForm(const TQXEditorForm&) = delete;
    TQXEditorForm& operator=(const TQXEditorForm&) = delete;

    plat::Hwnd Handle() const { return handle_; }
    TQXRichedit* Rich_Edit() const { return rich_edit_.get(); }

    // Makes the rich edit and, through the factory, the control that shows it.
    void FormCreate(const std::function<std::unique_ptr<EditorControl>(plat::Hwnd form, plat::Hwnd edit)>& make);
    void FormClose();
    void FormResize();

private:
    plat::Hwnd handle_ = 0;
    std::unique_ptr<TQXRichedit> rich_edit_;
};

// Makes the control of a new editor: `form` is the form's window, `edit` the rich edit's (its child).
using EditorControlFactory = std::function<std::unique_ptr<EditorControl>(plat::Hwnd form, plat::Hwnd edit)>;
void Set_Editor_Control_Factory(EditorControlFactory factory);

plat::Hwnd Create_Editor_Form(plat::Hwnd owner);
void Free_Editor_Form();
TQXEditorForm* Editor_Form();
// The editor's rich edit, or null.
TQXRichedit* Editor_Rich_Edit();
// The editor's rich edit window holds the keyboard focus of the desktop.
bool Editor_Has_Focus();
// The editor form visible, and the rich edit given the focus (the program's window in front).
void Show_Editor();
void Focus_Editor();

void Update_Editor_Caption();
void Load_Editor_Font();
void Save_Editor_Font();
void Apply_Editor_Font();
void Set_Editor_Format(bool rtf);

void Editor_New();
// False (after its box) when the file cannot be loaded, or is not text and the person does not open it anyway.
bool Editor_Load(const std::string& path);
bool Editor_Save_To(const std::string& path);
bool Editor_Save_Current();
bool Editor_Modified();
// The file name, without folder, of the text in the editor: what its caption shows; empty for an untitled text.
std::string Editor_Document_Name();
bool Editor_Print();

void Editor_Undo();
void Editor_Cut();
void Editor_Copy();
void Editor_Paste();
void Editor_Select_All();
void Editor_Copy_All();
void Editor_Toggle_Bold();
void Editor_Toggle_Italic();
void Editor_Toggle_Underline();
void Editor_Change_Font();

int Read_Editor_Value(const std::string& key);
bool Write_Editor_Value(const std::string& key, int value);
std::string Read_Editor_Text(const std::string& key, int size);
bool Write_Editor_Text(const std::string& key, const std::string& text);

// The registered clipboard format of rich text ("Rich Text Format").
unsigned Rich_Text_Clipboard_Format();

// A key of the menus that the rich edit's window hands on before it edits: the main menu's and the main window's
// shortcuts (true: handled). Filled by the menu unit; empty, every key edits.
using EditorShortcutHandler = std::function<bool(int vk, bool ctrl, bool shift, bool alt)>;
void Set_Editor_Shortcut_Handler(EditorShortcutHandler handler);

}  // namespace qx
