#pragma once
// The entry editor: the one modal dialog through which a single glossary entry is added, edited, deleted or
// transferred to another glossary. The long form is a rich edit (plain text, formatted text or a command
// sequence), the short and display forms are plain fields; OK checks what the user typed against the rules of
// the glossary's kind, builds the entry line and applies it to the loaded collections and the file's lines
// (glossary_tools/edits/line_edits.h), then writes the file (glossary_tools/edits/glossary_commit.h).
//
// Contract:
// - The four `Maintain_Entry_` operations set up the program-wide request and run `Show_Maintain_Glossary_Form`;
//   each answers the result: 0 nothing changed, 1 the word collection changed, 2 the phrase collection changed.
// - `TMaintainGlossaryForm` is the dialog as a plain object: its fields (what the view shows and the user typed)
//   and its rules. A runner shows it modally (windows/glossary/qt/entry_editor_view.h installs the Qt one; tests
//   install their own); without a runner the dialog answers Cancel. The runner attaches the long form's rich edit
//   (`attach`), then the form fills its fields (`create`), and the view acts through the handlers below.
// - The view reads the fields after each call; `on_fields_changed` tells it of changes that come from
//   elsewhere (the menus).
// - The pair handed to edit, delete and transfer is copied when the form is made: once a change was applied,
//   the glossary's entries may have been made anew.
// - A failed file write (the commit's box was shown, the glossaries were read again from disk) keeps the dialog
//   open with what the user typed; the file's lines are read again, and the result keeps its value so that the
//   caller, whichever way the dialog then ends, shows the glossary afresh.
// - Only one dialog at a time; main thread only. `reset_entry_editor()` for tests.
#include "core/collections/glossary_entry.h"
#include "core/glossary/line_editor.h"
#include "core/dialogs/rich_edit.h"
#include "glossary_tools/edits/entry_collect.h"
#include "platform/text/screen_text.h"
#include "platform/window/messages.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qx {

class glossaryT;
class RecordTarget;
class TMaintainGlossaryMenuModule;

constexpr int kEntryAdd = 1;
constexpr int kEntryEdit = 2;
constexpr int kEntryDelete = 3;
constexpr int kEntryTransfer = 4;

constexpr int kHelpAddEntry = 1040;
constexpr int kHelpEditEntry = 1690;
constexpr int kHelpDeleteEntry = 1530;
constexpr int kHelpTransferEntry = 2850;

// The longest entry line the editor builds or reads.
constexpr std::size_t kMaxEntryLine = 20000;
// The default size of the dialog and its least height.
constexpr int kEntryEditorDefaultWidth = 520;
constexpr int kEntryEditorDefaultHeight = 370;
constexpr int kEntryEditorMinHeight = 300;
constexpr int kEntryEditorButtonWidth = 75;


// The long form's rich edit as the editor uses it. Positions and `text()` follow core/dialogs/rich_edit.h (a paragraph
// break is one character, "\n").
class EntryLongForm : public RichEdit {
public:
    // Replaces the contents: RTF read into the edit (formatted), or a plain text whose CR LF, lone CR or lone LF
    // end paragraphs.
    virtual void load_rtf(const std::string& rtf) = 0;
    virtual void set_plain_text(const std::string& text) = 0;
    // The contents as the RTF a rich edit writes.
    virtual std::string rtf() const = 0;
    // A paste at the selection: the rich text when there is one and `plain_only` is off, else the plain text
    // (CR LF line ends).
    virtual void paste(const std::string& rich_text, const std::string& plain_text, bool plain_only) = 0;
    // Every character back to the edit's default format; the selection stays.
    virtual void reset_formatting() = 0;
    // Paints the command text (windows/glossary/command_colouring.h): the whole text or only the visible part.
    virtual void colour_commands(bool whole_text) = 0;
    virtual void set_read_only(bool read_only) = 0;
    virtual bool read_only() const = 0;
    // The line that holds the position becomes the first visible one.
    virtual void scroll_to_line_of(int position) = 0;
    virtual void scroll_caret_into_view() = 0;
    virtual void focus() = 0;
    // Whether the user changed the contents since the last `set_modified(false)`.
    virtual bool modified() const = 0;
    virtual void set_modified(bool modified) = 0;
    // Where recorded keystrokes go.
    virtual RecordTarget* record_target() = 0;
};

// The request the four operations set before the dialog opens.
struct EntryRequest {
    int mode = 0;
    int result = 0;
    plat::Hwnd owner = 0;
    glossaryT* glossary = nullptr;
    glossaryT* target = nullptr;
    const pairT* entry = nullptr;
    int add_source = 0;  // 0 empty, 1 a pair, 2 the message API's text, 3 the clipboard
    const pairT* prefill = nullptr;
    std::string api_text;  // add source 2: the text as the API's buffer holds it (pilcrows for line breaks)
    int selection_start = 0;
    int selection_length = 0;
};
EntryRequest& entry_request();

// Which control holds the focus.
enum class EntryFocus { long_form, short_form, display_form, ok_button };

// Where collecting stopped, for the view and tests.
enum class CollectResult { ok, refused };

class TMaintainGlossaryForm {
public:
    // Loads the glossary's lines and finds the entry's line (edit, delete, transfer); the request must be set.
    TMaintainGlossaryForm();
    ~TMaintainGlossaryForm();
    TMaintainGlossaryForm(const TMaintainGlossaryForm&) = delete;
    TMaintainGlossaryForm& operator=(const TMaintainGlossaryForm&) = delete;

    // False when an entry was passed and its line is not in the file.
    bool entry_found() const { return !has_entry_ || entry_line_index_ >= 0; }

    // The runner gives the form its long form, then lets it fill the fields by mode.
    void attach(EntryLongForm& long_form) { long_form_ = &long_form; }
    void create();

    // --- What the view shows.
    int mode() const { return mode_; }
    int kind() const { return kind_; }
    plat::ScreenText caption;  // names the target glossary of a transfer as it is written
    std::string glossary_entry_label;
    std::string entry_type_text;
    bool entry_type_centred = false;  // centred on the info colour; else right-aligned on the button face
    bool display_enabled = true;      // false for shorts and typo glossaries (and delete, transfer)
    bool fields_enabled = true;       // false for delete and transfer
    bool short_read_only = false;
    std::size_t short_limit = kMaxShortForm;
    bool stay_on_top = false;
    EntryFocus focus = EntryFocus::long_form;
    int help_topic() const;
    // The short form's caret goes to its end when the view next gives it the focus.
    bool short_caret_at_end = false;

    // What the user typed (the view writes these as the fields change).
    std::string short_text;
    std::string display_text;

    bool command_entry() const { return command_entry_; }
    bool formatted_entry() const { return formatted_entry_; }
    void set_formatted_entry(bool formatted) { formatted_entry_ = formatted; }
    EntryLongForm* long_form() const { return long_form_; }
    TMaintainGlossaryMenuModule* menu() const { return menu_.get(); }
    std::function<void()> on_fields_changed;
    void fields_changed();

    // --- Handlers.
    // The Tab character in the long form: proposes a short form and moves the focus.
    void tab_in_long_form();
    // The long form's text changed (not called while the entry is formatted: the view checks).
    void long_form_changed();
    // The short form field's text changed.
    void short_form_changed(const std::string& text);
    // Paste mode for the long form: true when Ctrl+V, Shift+Insert and the popup paste plain text only.
    bool plain_paste() const { return command_entry_; }
    // Updates the entry type label from the flags.
    void update_entry_type();

    // OK: true when the dialog closes with OK; `cancelled` is set when it closes as cancelled (an edit that
    // changed nothing).
    bool ok_pressed(bool& cancelled);
    // The steps of OK (exposed for tests): collecting the entry, and applying it.
    CollectResult collect();
    const std::string& new_line() const { return new_line_; }
    const std::string& new_short() const { return new_short_; }
    const std::string& new_long() const { return new_long_; }
    const std::string& new_display() const { return new_display_; }
    int result() const;

    // Closing: recording in the client stops.
    void closing();

private:
    void show_long_form(const std::string& long_form);
    void paste_clipboard();
    void set_flags_from(const std::string& long_form);
    bool apply();
    bool commit();
    int box(unsigned text_id, unsigned flags) const;

    int mode_ = 0;
    int kind_ = 0;
    glossaryT* glossary_ = nullptr;
    glossaryT* target_ = nullptr;
    bool has_entry_ = false;
    EntryLongForm* long_form_ = nullptr;
    std::unique_ptr<TMaintainGlossaryMenuModule> menu_;

    bool command_entry_ = false;
    bool formatted_entry_ = false;

    lineEditorT lines_;
    int entry_line_index_ = -1;
    lineEditorT target_lines_;

    std::string old_line_;
    std::string old_prefix_;
    std::string old_short_;
    std::string old_display_;
    std::string old_long_;

    std::string new_line_;
    std::string new_short_;
    std::string new_display_;
    std::string new_long_;

    void find_entry_line();
};

// Shows the dialog modally; true when it ended with OK.
using EntryEditorRunner = std::function<bool(TMaintainGlossaryForm& form)>;
void Set_Entry_Editor_Runner(EntryEditorRunner runner);
// Brings the open dialog to the front (the Qt view installs it).
void Set_Entry_Editor_Raiser(std::function<void()> raise);
// The open dialog, or null.
TMaintainGlossaryForm* Maintain_Glossary_Form();

int Maintain_Entry_Add(plat::Hwnd owner, glossaryT* glossary, int add_source, const pairT* prefill,
                       const std::string& api_text = {});
int Maintain_Entry_Edit(plat::Hwnd owner, glossaryT* glossary, const pairT* entry, int selection_length,
                        int selection_start);
int Maintain_Entry_Delete(plat::Hwnd owner, glossaryT* glossary, const pairT* entry);
int Maintain_Entry_Transfer(plat::Hwnd owner, glossaryT* source, glossaryT* target, const pairT* entry);
int Show_Maintain_Glossary_Form(plat::Hwnd owner, int mode);

// The dialog's least width: room for its three buttons and a margin, and where the buttons stand in a form of
// the given width (Cancel centred, OK 5 pixels to its left, Help 5 pixels to its right).
int Entry_Editor_Min_Width();
struct EntryButtonLefts {
    int ok = 0;
    int cancel = 0;
    int help = 0;
};
EntryButtonLefts Entry_Editor_Button_Lefts(int form_width, int button_width = kEntryEditorButtonWidth);

// The edit popup menu's items for a rich edit in its state.
struct EditPopupItems {
    bool cut_shown = false;
    bool cut_enabled = false;
    bool copy_enabled = false;
    bool paste_shown = false;
    bool select_all_enabled = false;
};
EditPopupItems Edit_Popup_Items(bool read_only, bool has_selection, bool empty);

void reset_entry_editor();

}  // namespace qx
