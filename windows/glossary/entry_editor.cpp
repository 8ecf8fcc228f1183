/*
 * Runs the one glossary entry dialog that adds, edits, deletes or transfers an entry, and keeps
 * the single program-wide state it works from: the request, the view's runner and raiser, and the
 * open form. A `Maintain_Entry_` call fills the request, then `Show_Maintain_Glossary_Form` checks
 * the files and builds the form. The form's constructor reads that request, loads the file's lines
 * and finds the entry's line. The runner must `attach` the long form before `create`. OK then runs
 * `collect`, `apply` and `commit`, and the answer comes back through `entry_request().result`.
 */
#include "windows/glossary/entry_editor.h"

#include "core/glossary/glossary.h"
#include "core/glossary/glossary_line.h"
#include "core/text/letters.h"
#include "core/minidos/message_boxes.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "core/strings/string_table.h"
#include "core/text/text_routines.h"
#include "engine/advisories/advisory_tables.h"
#include "engine/client/client_context.h"
#include "glossary_tools/edits/entry_collect.h"
#include "glossary_tools/edits/glossary_commit.h"
#include "glossary_tools/edits/line_edits.h"
#include "platform/clipboard/clipboard.h"
#include "platform/desktop/system_metrics.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "windows/glossary/entry_menus.h"
#include "windows/glossary/keystroke_recorder.h"

#include <algorithm>

namespace qx {

namespace {

// Shared by every entry point: the request the operations fill, the runner and raiser the view
// installs, and the form that is open while `Show_Maintain_Glossary_Form` runs.
struct EntryEditorState {
    EntryRequest request;
    EntryEditorRunner runner;
    std::function<void()> raiser;
    // Non-null only from the moment a form with a found entry is shown until its `Closer` runs; a
    // second request only raises the open dialog.
    TMaintainGlossaryForm* open = nullptr;
};

// A function-local static, made on first use; `reset_entry_editor` puts it back to its defaults.
EntryEditorState& state()
{
    static EntryEditorState s;
    return s;
}

// Case-blind prefix tests; the command and formatted flags of the form come from these two.
bool is_command_text(std::string_view text) { return starts_with_nocase(text, kCommandPrefix); }
bool is_rtf_text(std::string_view text) { return starts_with_nocase(text, kRtfPrefix); }

// Lowers byte by byte through `lower_char`, so "ABC" becomes "abc"; short forms are stored and
// compared this way.
std::string lower_text(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(lower_char(static_cast<unsigned char>(c)));
    return out;
}

// The file name without folder and extension, a first letter a to z upper case, as it is written.
plat::ScreenText target_title(const std::string& path)
{
    // For example "C:\g\mine.gls" gives "Mine": everything up to the last slash or backslash is
    // cut, then the last extension.
    std::string name = path;
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    // A leading dot is not taken as an extension, so ".gls" stays whole rather than becoming
    // empty.
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return plat::shown_name(name);
}

// The clipboard's rich text and plain text (either empty when it has none).
void read_clipboard(std::string& rich, std::string& plain)
{
    rich.clear();
    plain.clear();
    // When the clipboard cannot be opened, both texts stay empty.
    if (!plat::open_clipboard(0))
        return;
    // The rich text format is looked up by its registered name; either read may find nothing and
    // leave its string empty.
    if (auto r = plat::get_clipboard_data(plat::register_clipboard_format(plat::kRichTextFormatName)))
        rich = std::move(*r);
    if (auto t = plat::get_clipboard_data(plat::CF_TEXT))
        plain = std::move(*t);
    plat::close_clipboard();
    // Clipboard text may carry its C terminator along.
    const auto nul = plain.find('\0');
    if (nul != std::string::npos)
        plain.erase(nul);
}

}  // namespace

EntryRequest& entry_request() { return state().request; }

TMaintainGlossaryForm::TMaintainGlossaryForm()
{
    // The pair's three texts are copied here, so the form no longer needs the pair once it is
    // made.
    const EntryRequest& r = entry_request();
    mode_ = r.mode;
    glossary_ = r.glossary;
    target_ = r.target;
    kind_ = glossary_ ? glossary_->kind() : kGeneralGlossary;
    has_entry_ = r.entry != nullptr;
    if (has_entry_) {
        old_short_ = r.entry->short_form;
        old_long_ = r.entry->long_form;
        old_display_ = r.entry->display_form;
    }
    if (glossary_)
        lines_.load(glossary_->path());
    if (has_entry_) {
        find_entry_line();
        // When the line is missing, the form stops half-built: `entry_found()` is false, and Show
        // refuses it before any field is used.
        if (entry_line_index_ < 0)
            return;
    }
    // Only a transfer writes a second file, so only then are the target's lines loaded.
    if (mode_ == kEntryTransfer && target_)
        target_lines_.load(target_->path());
    // An add starts as an unformatted, non-command entry; otherwise the flags follow the stored
    // long form.
    set_flags_from(has_entry_ ? old_long_ : std::string());
}

TMaintainGlossaryForm::~TMaintainGlossaryForm() = default;

void TMaintainGlossaryForm::find_entry_line()
{
    // Takes the first entry line whose short form and expansion both equal the old ones exactly;
    // when the same entry appears twice, the later copies are never picked.
    entry_line_index_ = -1;
    for (int i = 0; i < lines_.count(); ++i) {
        const std::string& line = lines_.Line_Text(i);
        const ParsedLine parsed = Parse_Glossary_Line(line);
        if (!is_entry_kind(parsed.kind) || parsed.short_form != old_short_ || parsed.expansion != old_long_)
            continue;
        entry_line_index_ = i;
        // The kept line and prefix are cut to the editor's limits; `collect` and a transfer reuse
        // them.
        old_line_ = line.substr(0, kMaxEntryLine);
        old_prefix_ = parsed.prefix.substr(0, kMaxShortForm);
        return;
    }
}

void TMaintainGlossaryForm::set_flags_from(const std::string& long_form)
{
    command_entry_ = is_command_text(long_form);
    formatted_entry_ = is_rtf_text(long_form);
}

int TMaintainGlossaryForm::help_topic() const
{
    // Add, and any mode not listed, share the add topic.
    switch (mode_) {
    case kEntryEdit: return kHelpEditEntry;
    case kEntryDelete: return kHelpDeleteEntry;
    case kEntryTransfer: return kHelpTransferEntry;
    default: return kHelpAddEntry;
    }
}

// The result lives in the shared request, so it outlives the form and is what Show returns.
int TMaintainGlossaryForm::result() const { return entry_request().result; }

int TMaintainGlossaryForm::box(unsigned text_id, unsigned flags) const
{
    // Every box is owned by the window that made the request.
    return Res_Message_Box(entry_request().owner, text_id, entry_str::kCaption, flags);
}

void TMaintainGlossaryForm::fields_changed()
{
    if (on_fields_changed)
        on_fields_changed();
}

void TMaintainGlossaryForm::show_long_form(const std::string& long_form)
{
    // A formatted entry is read straight into the edit: the user's clipboard stays as it was.
    if (is_rtf_text(long_form)) {
        long_form_->load_rtf(long_form);
        return;
    }
    // Plain and command text is shown with its pilcrows turned into CR LF breaks; command text is
    // coloured in full.
    long_form_->set_plain_text(Pilcrow_To_CrLf(long_form, false));
    if (is_command_text(long_form))
        long_form_->colour_commands(true);
}

void TMaintainGlossaryForm::paste_clipboard()
{
    std::string rich, plain;
    read_clipboard(rich, plain);
    // Rich text wins when the clipboard has it, since plain-only is off here.
    long_form_->paste(rich, plain, false);
    std::string text = long_form_->text();
    if (!text.empty()) {
        // A copied passage often drags the paragraph end along, which the expansion would then type.
        if (text.back() == '\n' && !plain.empty() && plain.back() != '\r') {
            // For "Hello\n" (size 6) the last character, 5..6, is selected and replaced with
            // nothing, and the local copy is kept in step.
            const int end = static_cast<int>(text.size());
            long_form_->set_selection(end - 1, end);
            long_form_->replace_selection({});
            text.pop_back();
        }
        // That client puts a key tag before the text it copies.
        if (current_layout() == kLowerLayout && same_text_no_case(Client_Top_Context().exe, "MTClient.exe") &&
            text.compare(0, 5, "KEY=<") == 0) {
            // When there is no '>', `close + 1` wraps to 0, the selection is empty and nothing is
            // removed.
            const auto close = text.find('>');
            long_form_->set_selection(0, static_cast<int>(close + 1));
            long_form_->replace_selection({});
        }
    }
    // When the rich paste left nothing, the plain text is set instead.
    if (long_form_->text().empty())
        long_form_->set_plain_text(plain);
    long_form_->set_selection(0, 0);
    long_form_changed();
    // With text in place, the Tab handler proposes a short form and moves the focus on, as if the
    // user had pressed Tab.
    if (!long_form_->text().empty())
        tab_in_long_form();
}

void TMaintainGlossaryForm::create()
{
    const EntryRequest& r = entry_request();
    switch (kind_) {
    case kPickListGlossary: glossary_entry_label = "Pick List Item:"; break;
    case kSinglesGlossary: glossary_entry_label = "Singles &Glossary Entry:"; break;
    case kShortsGlossary: glossary_entry_label = "Shorts &Glossary Entry:"; break;
    case kTypoGlossary: glossary_entry_label = "Typo &Glossary Entry:"; break;
    default: glossary_entry_label = "&Glossary Entry:"; break;
    }
    // Shorts and typo entries have no display form, so its field is disabled for every mode.
    const bool no_display = kind_ == kShortsGlossary || kind_ == kTypoGlossary;
    display_enabled = !no_display;

    switch (mode_) {
    case kEntryAdd:
        caption = plat::ScreenText(res_string(entry_str::kAddCaption));
        // Prefill from a pair: a singles entry keeps only the first letter; for a shorts entry,
        // `short_form_changed` already mirrors the short form into the long form.
        if (r.add_source == 1 && r.prefill) {
            std::string short_form = r.prefill->short_form;
            if (kind_ == kSinglesGlossary)
                short_form = short_form.substr(0, 1);
            short_form_changed(short_form);
            if (kind_ != kShortsGlossary) {
                const std::string prefill_long(r.prefill->long_form);
                set_flags_from(prefill_long);
                show_long_form(prefill_long);
            }
            if (!no_display)
                display_text = r.prefill->display_form;
            focus = EntryFocus::ok_button;
        } else if (r.add_source == 2) {
            long_form_->set_plain_text(Pilcrow_To_CrLf(r.api_text, false));
            long_form_changed();
        } else if (r.add_source == 3) {
            paste_clipboard();
        }
        break;
    case kEntryEdit:
        caption = plat::ScreenText(res_string(entry_str::kEditCaption));
        short_form_changed(old_short_);
        if (!no_display)
            display_text = old_display_;
        show_long_form(old_long_);
        // The form is marked unmodified after loading, so `collect` can tell rich text the user
        // never touched.
        long_form_->set_modified(false);
        long_form_->scroll_to_line_of(r.selection_start);
        long_form_->set_selection(r.selection_start, r.selection_start + r.selection_length);
        break;
    default:
        // Delete and transfer only show the entry: every field is read-only, and the return skips
        // the menu, the short limit and the type label.
        caption = mode_ == kEntryDelete ? plat::ScreenText(res_string(entry_str::kDeleteCaption))
                                        : "Transfer Glossary Entry to " + target_title(target_ ? target_->path() : "");
        short_text = old_short_;
        if (!no_display)
            display_text = old_display_;
        show_long_form(old_long_);
        entry_type_text.clear();
        entry_type_centred = false;
        short_read_only = true;
        long_form_->set_read_only(true);
        fields_enabled = false;
        display_enabled = false;
        focus = EntryFocus::ok_button;
        return;
    }

    // Every kind but shorts gets the menu; a singles short form is one letter; a shorts long form
    // is never typed, so the focus starts in the short form.
    if (kind_ != kShortsGlossary)
        menu_ = Create_Maintain_Glossary_Menu(*this);
    if (kind_ == kSinglesGlossary)
        short_limit = 1;
    if (kind_ == kShortsGlossary) {
        long_form_->set_read_only(true);
        focus = EntryFocus::short_form;
        short_caret_at_end = true;
    }
    update_entry_type();
}

void TMaintainGlossaryForm::update_entry_type()
{
    // A command entry is labelled as one even when the formatted flag is also set.
    if (command_entry_) {
        entry_type_text = "Command entry";
        entry_type_centred = true;
    } else if (formatted_entry_) {
        entry_type_text = "Entry formatting will be kept";
        entry_type_centred = true;
    } else {
        entry_type_text = "Unformatted entry";
        entry_type_centred = false;
    }
}

void TMaintainGlossaryForm::tab_in_long_form()
{
    const std::string text = long_form_->text();
    // Only a new, non-command entry gets a proposal: the initials key for a general glossary
    // (hyphens split words when the preference says so), the first character for singles.
    if (mode_ == kEntryAdd && !command_entry_) {
        if (kind_ == kGeneralGlossary)
            short_form_changed(Make_Initials_Key(text, preferences().hyphens_separate_words));
        else if (kind_ == kSinglesGlossary && !text.empty())
            short_form_changed(text.substr(0, 1));
    }
    if (mode_ != kEntryDelete && mode_ != kEntryTransfer) {
        focus = EntryFocus::short_form;
        short_caret_at_end = true;
    }
    // The view reads the fields again, since focus and short text may have moved outside its own
    // edits.
    fields_changed();
}

void TMaintainGlossaryForm::long_form_changed()
{
    // A formatted entry keeps its formatting, and before `attach` there is no edit to read.
    if (formatted_entry_ || !long_form_)
        return;
    const bool command = is_command_text(long_form_->text());
    // Only a change between command and plain text redoes the menu, the label and the formatting;
    // plain text stops any recording into the client.
    if (command != command_entry_) {
        command_entry_ = command;
        if (menu_)
            menu_->update_enabling();
        update_entry_type();
        long_form_->reset_formatting();
        if (command_entry_)
            long_form_->colour_commands(true);
        else
            Stop_Record_In_Client();
        fields_changed();
    } else if (command_entry_) {
        // An entry that stays a command is recoloured only in its visible part.
        long_form_->colour_commands(false);
    }
}

void TMaintainGlossaryForm::short_form_changed(const std::string& text)
{
    // Cut to `short_limit`, then lowered: for singles, "Abc" becomes "a".
    short_text = lower_text(text.substr(0, short_limit));
    if (kind_ == kGeneralGlossary) {
        // One character labels a word entry and more a phrase entry, so "a" gives Word and "ab"
        // gives Phrase.
        glossary_entry_label = short_text.empty()       ? "&Glossary Entry:"
                               : short_text.size() == 1 ? "&Glossary Word Entry:"
                                                        : "&Glossary Phrase Entry:";
    } else if (kind_ == kShortsGlossary && long_form_) {
        // A shorts entry expands to its own short form.
        long_form_->set_plain_text(short_text);
    }
}

CollectResult TMaintainGlossaryForm::collect()
{
    EntryTexts in;
    in.kind = kind_;
    // The typo check runs for an add, and for an edit only when the short form was changed.
    in.check_typo = mode_ == kEntryAdd || (mode_ == kEntryEdit && lower_text(short_text) != old_short_);
    in.prefix = old_prefix_;
    in.short_text = short_text;
    in.display_text = display_text;
    in.long_text = long_form_->text();
    in.command = command_entry_;
    in.formatted = formatted_entry_;
    // The RTF is asked for only when the collector needs it.
    in.rtf = [this] { return long_form_->rtf(); };
    in.word_letters = preferences().glossary_word_letters;
    in.typos = glossary_;
    CollectedEntry out;
    // Refusals and questions are shown through `box`, with the dialog's caption and owner.
    const bool accepted = Collect_Entry_Texts(in, out, [this](unsigned id, unsigned flags) { return box(id, flags); });
    if (in.formatted != formatted_entry_) {
        // Yes to saving a single-letter entry without its formatting.
        formatted_entry_ = in.formatted;
        update_entry_type();
        if (menu_)
            menu_->update_enabling();
        fields_changed();
    }
    if (!accepted)
        return CollectResult::refused;
    if (formatted_entry_ && !long_form_->modified() && is_rtf_text(old_long_)) {
        // Rich text the user did not touch keeps its own RTF: written again it would differ in form only, and
        // an unchanged entry would be rewritten.
        out.long_form = old_long_;
        out.display_form = display_text.substr(0, kMaxDisplayForm);
        // The line is rebuilt with the old prefix around the kept RTF.
        out.line = Format_Glossary_Line(old_prefix_, out.short_form, out.display_form, out.long_form);
    }
    new_short_ = out.short_form;
    new_long_ = out.long_form;
    new_display_ = out.display_form;
    new_line_ = out.line;
    // The collector's result picks the word or the phrase path in `apply`.
    entry_request().result = out.result;
    return CollectResult::ok;
}

bool TMaintainGlossaryForm::commit()
{
    // On failure, the lines and the entry's index are read again so that the next OK edits what
    // the file now holds.
    if (Commit_Glossary_Lines(*glossary_, lines_, true))
        return true;
    // The glossaries were read again from the file: so are its lines, for another try.
    lines_.load(glossary_->path());
    if (has_entry_)
        find_entry_line();
    return false;
}

bool TMaintainGlossaryForm::apply()
{
    EntryRequest& r = entry_request();
    glossaryT& g = *glossary_;
    const PhraseOrder order{preferences().phrase_sorting, preferences().phrase_alphabetization};
    switch (mode_) {
    case kEntryAdd:
        // A result of 1 means a word entry (a singles glossary has its own collection); anything
        // else goes in as a phrase.
        if (r.result == 1 && kind_ == kSinglesGlossary)
            Add_Singles_Entry(g, lines_, new_short_, new_line_, new_display_, new_long_);
        else if (r.result == 1)
            Add_Word_Entry_To_File(g, lines_, new_short_, new_line_, new_display_, new_long_);
        else
            Add_Phrase_Entry_To_File(g, lines_, new_short_, new_line_, new_display_, new_long_);
        return commit();
    case kEntryEdit:
        if (r.result == 1 && kind_ == kSinglesGlossary) {
            // A singles entry whose first letter stays the same is replaced where it is; otherwise
            // it moves.
            if (new_short_[0] == old_short_[0]) {
                Replace_Singles_Entry(g, lines_, old_short_, new_line_, new_display_, new_long_, new_short_,
                                      old_long_);
            } else {
                Delete_Singles_Entry(g, lines_, old_short_, old_long_);
                Add_Singles_Entry(g, lines_, new_short_, new_line_, new_display_, new_long_);
            }
        } else if (r.result == 1) {
            // The old entry leaves whichever collection its length put it in, and the new one goes
            // in as a word.
            if (old_short_.size() > 1)
                Delete_Phrase_Entry(g, lines_, old_short_, old_long_);
            else
                Delete_Word_Entry(g, lines_, old_short_, old_long_);
            Add_Word_Entry_To_File(g, lines_, new_short_, new_line_, new_display_, new_long_);
        } else {
            // A phrase is replaced in place only outside shorts and typo glossaries, when the
            // first two characters stay the same, the length stays the same under length sorting,
            // and the short form stays the same under alphabetizing. For example "abc" to "abd"
            // keeps its place with only length sorting on, but moves once alphabetizing is on.
            const bool keeps_place = kind_ != kShortsGlossary && kind_ != kTypoGlossary &&
                                     new_short_.compare(0, 2, old_short_, 0, 2) == 0 &&
                                     (!order.by_length || new_short_.size() == old_short_.size()) &&
                                     (!order.alphabetize || new_short_ == old_short_);
            if (keeps_place) {
                Replace_Phrase_Entry(g, lines_, old_short_, new_line_, new_display_, new_long_, new_short_,
                                     old_long_);
            } else {
                // A one-letter old short form was a word entry, except in a typo glossary.
                if (old_short_.size() == 1 && kind_ != kTypoGlossary)
                    Delete_Word_Entry(g, lines_, old_short_, old_long_);
                else
                    Delete_Phrase_Entry(g, lines_, old_short_, old_long_);
                Add_Phrase_Entry_To_File(g, lines_, new_short_, new_line_, new_display_, new_long_);
            }
        }
        return commit();
    case kEntryDelete:
        // The result records which collection lost the entry: 1 for a word or singles entry, 2 for
        // a phrase.
        if (old_short_.size() == 1 && kind_ != kTypoGlossary) {
            r.result = 1;
            if (kind_ == kSinglesGlossary)
                Delete_Singles_Entry(g, lines_, old_short_, old_long_);
            else
                Delete_Word_Entry(g, lines_, old_short_, old_long_);
        } else {
            r.result = 2;
            Delete_Phrase_Entry(g, lines_, old_short_, old_long_);
        }
        return commit();
    case kEntryTransfer: {
        // A transfer writes the old line as it stands, and its length picks word or phrase in both
        // files.
        r.result = old_short_.size() == 1 ? 1 : 2;
        // The target is written first: a failed write there leaves the source untouched, so the entry is never
        // in neither file.
        if (r.result == 1)
            Add_Word_Entry_To_File(*target_, target_lines_, old_short_, old_line_, old_display_, old_long_);
        else
            Add_Phrase_Entry_To_File(*target_, target_lines_, old_short_, old_line_, old_display_, old_long_);
        if (!Commit_Glossary_Lines(*target_, target_lines_, true)) {
            // The target's lines are read again; the source has not been touched yet.
            target_lines_.load(target_->path());
            return false;
        }
        if (r.result == 1)
            Delete_Word_Entry(g, lines_, old_short_, old_long_);
        else
            Delete_Phrase_Entry(g, lines_, old_short_, old_long_);
        if (!commit()) {
            // The target holds the entry now; another OK would file it there twice.
            target_lines_.load(target_->path());
            return false;
        }
        return true;
    }
    default:
        return false;
    }
}

bool TMaintainGlossaryForm::ok_pressed(bool& cancelled)
{
    cancelled = false;
    // Delete and transfer have nothing to collect and go straight to `apply`.
    if (mode_ == kEntryAdd || mode_ == kEntryEdit) {
        if (collect() != CollectResult::ok)
            return false;
        // An edit that changes none of the three forms writes nothing, sets result 0 and closes as
        // cancelled.
        if (mode_ == kEntryEdit && new_short_ == old_short_ && new_long_ == old_long_ &&
            new_display_ == old_display_) {
            entry_request().result = 0;
            cancelled = true;
            return true;
        }
    }
    if (!apply())
        return false;
    // Advisories are refreshed only after a successful write.
    Refresh_Advisories();
    return true;
}

void TMaintainGlossaryForm::closing()
{
    // Runs from the `Closer` on every way out of Show.
    menu_.reset();
    Stop_Record_In_Client();
}

void Set_Entry_Editor_Runner(EntryEditorRunner runner) { state().runner = std::move(runner); }
void Set_Entry_Editor_Raiser(std::function<void()> raise) { state().raiser = std::move(raise); }
TMaintainGlossaryForm* Maintain_Glossary_Form() { return state().open; }

int Show_Maintain_Glossary_Form(plat::Hwnd owner, int mode)
{
    EntryEditorState& s = state();
    // While a dialog is open, it is only raised: the request is not changed and 0 is returned.
    if (s.open) {
        if (s.raiser)
            s.raiser();
        return 0;
    }
    EntryRequest& r = s.request;
    r.owner = owner;
    // A glossary whose file is gone or read-only is refused before the form reads it.
    auto refused = [&](const glossaryT* g) { return !plat::file_exists(g->path()) || plat::is_read_only(g->path()); };
    if (refused(r.glossary)) {
        Res_Message_Box(owner, entry_str::kReadOnly, entry_str::kCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return 0;
    }
    if (mode == kEntryTransfer && refused(r.target)) {
        Res_Message_Box(owner, entry_str::kTargetReadOnly, entry_str::kCaption,
                        plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return 0;
    }
    r.mode = mode;
    // Starts at 0, so a dialog without a runner, or one that is cancelled, answers 0.
    r.result = 0;
    TMaintainGlossaryForm form;
    if (!form.entry_found()) {
        Res_Message_Box(owner, entry_str::kLineNotEntry, entry_str::kCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return 0;
    }
    s.open = &form;
    // The destructor runs `closing` and clears `open` on every way out, exceptions included.
    struct Closer {
        TMaintainGlossaryForm& form;
        ~Closer()
        {
            form.closing();
            state().open = nullptr;
        }
    } closer{form};
    if (s.runner)
        s.runner(form);
    // The runner's own answer is ignored; the result is whatever OK left in the request.
    return r.result;
}

namespace {

int run_request(plat::Hwnd owner, int mode, glossaryT* glossary, const pairT* entry)
{
    EntryRequest& r = entry_request();
    // Clears everything an earlier request left behind before setting the new one.
    r = EntryRequest{};
    r.glossary = glossary;
    r.entry = entry;
    return Show_Maintain_Glossary_Form(owner, mode);
}

}  // namespace

int Maintain_Entry_Add(plat::Hwnd owner, glossaryT* glossary, int add_source, const pairT* prefill,
                       const std::string& api_text)
{
    if (!glossary)
        return 0;
    // The open dialog keeps its request: it only comes to the front.
    if (Maintain_Glossary_Form())
        return Show_Maintain_Glossary_Form(owner, kEntryAdd);
    EntryRequest& r = entry_request();
    r = EntryRequest{};
    r.glossary = glossary;
    r.add_source = add_source;
    r.prefill = prefill;
    r.api_text = api_text;
    return Show_Maintain_Glossary_Form(owner, kEntryAdd);
}

int Maintain_Entry_Edit(plat::Hwnd owner, glossaryT* glossary, const pairT* entry, int selection_length,
                        int selection_start)
{
    if (!glossary || !entry)
        return 0;
    if (Maintain_Glossary_Form())
        return Show_Maintain_Glossary_Form(owner, kEntryEdit);
    EntryRequest& r = entry_request();
    r = EntryRequest{};
    r.glossary = glossary;
    r.entry = entry;
    // Negative selection values are clamped to 0.
    r.selection_start = std::max(0, selection_start);
    r.selection_length = std::max(0, selection_length);
    return Show_Maintain_Glossary_Form(owner, kEntryEdit);
}

int Maintain_Entry_Delete(plat::Hwnd owner, glossaryT* glossary, const pairT* entry)
{
    if (!glossary || !entry)
        return 0;
    if (Maintain_Glossary_Form())
        return Show_Maintain_Glossary_Form(owner, kEntryDelete);
    return run_request(owner, kEntryDelete, glossary, entry);
}

int Maintain_Entry_Transfer(plat::Hwnd owner, glossaryT* source, glossaryT* target, const pairT* entry)
{
    if (!source || !target || !entry)
        return 0;
    struct Refusal {
        int kind;
        unsigned text;
    };
    // A transfer is refused when either side is one of these kinds; the first match in table order
    // picks the message, so singles to a pick list shows the pick-list text.
    constexpr Refusal refusals[] = {{kPickListGlossary, entry_str::kTransferPickList},
                                    {kSinglesGlossary, entry_str::kTransferSingles},
                                    {kShortsGlossary, entry_str::kTransferShorts},
                                    {kTypoGlossary, entry_str::kTransferTypo}};
    for (const Refusal& refusal : refusals) {
        if (source->kind() == refusal.kind || target->kind() == refusal.kind) {
            Res_Message_Box(owner, refusal.text, entry_str::kCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
            return 0;
        }
    }
    if (Maintain_Glossary_Form())
        return Show_Maintain_Glossary_Form(owner, kEntryTransfer);
    EntryRequest& r = entry_request();
    r = EntryRequest{};
    r.glossary = source;
    r.target = target;
    r.entry = entry;
    return Show_Maintain_Glossary_Form(owner, kEntryTransfer);
}

int Entry_Editor_Min_Width()
{
    // Two frame widths, three buttons and 60 pixels: with a 4-pixel frame, 8 + 225 + 60 = 293.
    return 2 * plat::get_system_metrics(plat::SM_CXFRAME) + 3 * kEntryEditorButtonWidth + 60;
}

EntryButtonLefts Entry_Editor_Button_Lefts(int form_width, int button_width)
{
    EntryButtonLefts lefts;
    // For a width of 520, a 4-pixel frame and 75-wide buttons: cancel 260 - 4 - 37 = 219, OK 219 -
    // 5 - 75 = 139, help 219 + 75 + 5 = 299.
    lefts.cancel = form_width / 2 - plat::get_system_metrics(plat::SM_CXFRAME) - button_width / 2;
    lefts.ok = lefts.cancel - 5 - button_width;
    lefts.help = lefts.cancel + button_width + 5;
    return lefts;
}

EditPopupItems Edit_Popup_Items(bool read_only, bool has_selection, bool empty)
{
    EditPopupItems items;
    // A read-only edit hides Cut and Paste; Cut and Copy need a selection, and Select All needs
    // some text.
    items.cut_shown = !read_only;
    items.cut_enabled = has_selection;
    items.copy_enabled = has_selection;
    items.paste_shown = !read_only;
    items.select_all_enabled = !empty;
    return items;
}

void reset_entry_editor()
{
    EntryEditorState& s = state();
    // Drops the request and the handlers and forgets the open form without closing it.
    s.request = EntryRequest{};
    s.runner = nullptr;
    s.raiser = nullptr;
    s.open = nullptr;
}

}  // namespace qx
