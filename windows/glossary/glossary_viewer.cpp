/*
 * Holds the glossary viewer's state and rules apart from its window. SetGlossary puts a glossary
 * into the browse list and makes it glossary_. Redisplay and attach_only then re-attach the table,
 * rebuild the include list and status texts, and report through on_changed. Table events come back
 * through the lambdas set in the constructor: Highlight fills the preview and the file panel.
 * Searches try the preview before the table. Back and forward move browse_index_ and look up the
 * previous entry again by its file in the newly shown glossary.
 */
#include "windows/glossary/glossary_viewer.h"

#include "core/dialogs/file_dialogs.h"
#include "core/glossary/glossary.h"
#include "core/glossary/glossary_pool.h"
#include "core/history_lists.h"
#include "core/install/environment.h"
#include "core/minidos/file_routines.h"
#include "core/minidos/message_boxes.h"
#include "core/program_services.h"
#include "core/strings/string_table.h"
#include "platform/dialogs/message_box.h"
#include "platform/settings/profile.h"
#include "platform/text/screen_text.h"
#include "windows/program/main_form.h"

#include <algorithm>
#include <strings.h>

namespace qx {

namespace {

// Case-insensitive, so "A.GLO" and "a.glo" name the same browse item.
bool same_path(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }

// A missing glossary or list counts as 0 entries.
int word_count(const glossaryT* g) { return g && g->words ? g->words->Count() : 0; }
int phrase_count(const glossaryT* g) { return g && g->phrases ? g->phrases->Count() : 0; }

}  // namespace

// A function-local static: made on the first call, it lasts for the rest of the run, past any
// viewer.
std::optional<pairT>& Viewer_Pair_Clipboard()
{
    static std::optional<pairT> clipboard;
    return clipboard;
}

plat::ScreenText Viewer_Name_Of(const std::string& path)
{
    std::string folder, name, extension;
    Split_File_Name(path, folder, name, extension);
    // Only an ASCII a to z first letter is raised; "notes" gives "Notes", and "élan" is left as it
    // is.
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return plat::shown_name(name);
}

TViewGlossaryForm::TViewGlossaryForm(plat::Hwnd owner) : owner_(owner)
{
    const std::vector<std::string> history = Read_Search_History();
    if (!history.empty())
        search_text = history.front();
    table_ = std::make_unique<viewerTableT>(owner);
    table_->OnSetFocus = [this] { Table_Focus(true); };
    table_->OnKillFocus = [this] { Table_Focus(false); };
    table_->OnHighlightPair = [this](const pairT* pair) { Highlight(pair); };
    // A double-click on a row without a pair does not start the editor.
    table_->OnDoubleClickPair = [this](const pairT* pair) {
        if (pair)
            Edit();
    };
    const std::string flag = plat::get_profile_string(installation().Main_Ini, "Elements", kViewerPreviewKey, "Y");
    // The preview is shown only when the stored value starts with 'Y'; a missing key reads as "Y",
    // and "y" hides it.
    preview_visible_ = !flag.empty() && flag[0] == 'Y';
    caption = plat::ScreenText(res_string(kStrViewerCaption));
}

TViewGlossaryForm::~TViewGlossaryForm()
{
    // The table drops its callback and its glossary before the browse list's references are
    // released.
    table_->OnHighlightPair = nullptr;
    table_->Set_Glossary(nullptr);
    for (const BrowseItem& item : browse_)
        Release_Glossary(item.glossary);
}

int TViewGlossaryForm::help_topic() const
{
    if (!glossary_)
        return kHelpViewerGeneral;
    switch (glossary_->kind()) {
    case kPickListGlossary: return kHelpViewerPickList;
    case kSinglesGlossary: return kHelpViewerSingles;
    case kShortsGlossary: return kHelpViewerShorts;
    case kTypoGlossary: return kHelpViewerTypo;
    default: return kHelpViewerGeneral;
    }
}

void TViewGlossaryForm::changed()
{
    if (on_changed)
        on_changed();
}

void TViewGlossaryForm::focus(ViewerFocus where)
{
    if (where == ViewerFocus::table)
        table_->Focus();
    if (on_focus)
        on_focus(where);
}

int TViewGlossaryForm::box(unsigned text_id, unsigned icon) const
{
    // In the lower layout the box is also system modal, so it stays above every window.
    unsigned flags = plat::MB_OK | icon;
    // Over the client in the lower layout the box must stay in front of every window.
    if (current_layout() == kLowerLayout)
        flags |= plat::MB_SYSTEMMODAL;
    // The modal flag stays true for exactly as long as the box is up.
    Set_Modal_Flag(true);
    const int answer = Res_Message_Box(owner_, text_id, kStrViewerCaption, flags);
    Set_Modal_Flag(false);
    return answer;
}

// --- Showing.

bool TViewGlossaryForm::SetGlossary(const std::string& path, int kind)
{
    // A path already browsed is moved to the end instead of being acquired again, so each item
    // keeps one pool reference. With [A, B, C], SetGlossary(A) gives [B, C, A] and index 2.
    auto listed = std::find_if(browse_.begin(), browse_.end(),
                               [&](const BrowseItem& item) { return same_path(item.path, path); });
    if (listed != browse_.end()) {
        BrowseItem item = *listed;
        browse_.erase(listed);
        browse_.push_back(item);
    }
    else {
        glossaryT* acquired = Acquire_Glossary(path, kind);
        // When the pool gives nothing, the list, browse_index_ and glossary_ stay as they were.
        if (!acquired)
            return false;
        browse_.push_back({path, acquired});
    }
    browse_index_ = static_cast<int>(browse_.size()) - 1;
    glossary_ = browse_.back().glossary;
    Redisplay();
    return true;
}

void TViewGlossaryForm::Show_Glossary(glossaryT* glossary)
{
    // The glossary goes through its path and kind, so it is entered in the browse list too.
    if (glossary)
        SetGlossary(glossary->path(), glossary->kind());
}

void TViewGlossaryForm::Show_Word(glossaryT* glossary, const pairT* entry)
{
    if (glossary && glossary != glossary_)
        Show_Glossary(glossary);
    // When switching failed or glossary is null, the two differ and no entry is shown, but the
    // table still gets the focus.
    if (glossary_ == glossary)
        table_->Show_Word_Pair(entry);
    focus(ViewerFocus::table);
}

void TViewGlossaryForm::Show_Phrase(glossaryT* glossary, const pairT* entry)
{
    if (glossary && glossary != glossary_)
        Show_Glossary(glossary);
    if (glossary_ == glossary)
        table_->Show_Phrase_Pair(entry);
    focus(ViewerFocus::table);
}

void TViewGlossaryForm::Show_At_Text(glossaryT* glossary, const char* position, const pairT* item)
{
    const pairT* entry = nullptr;
    int32_t offset = 0;
    // The phrase whose expansion contains position is found, with offset inside it. Without one,
    // only the glossary is shown.
    if (!glossary || !glossary->phrases || !position ||
        !glossary->phrases->Find_Pair_Containing(position, &entry, &offset) || !entry) {
        Show_Glossary(glossary);
        return;
    }
    Show_Phrase(glossary, entry);
    if (preview.set_selection)
        preview.set_selection(offset, item ? static_cast<int>(item->long_form.size()) : 0);
}

void TViewGlossaryForm::Redisplay()
{
    if (!glossary_)
        return;
    caption = res_string(kStrViewerCaption) + " - " + Viewer_Name_Of(glossary_->path());
    attach_only();
    // Phrases take precedence: the table opens on the words only when there are no phrases.
    if (phrase_count(glossary_) > 0)
        table_->Go_Phrases();
    else if (word_count(glossary_) > 0)
        table_->Go_Words();
    table_->Reselect();
    changed();
}

void TViewGlossaryForm::attach_only()
{
    // Resetting this lets the next highlight preview even an expansion equal to the last one.
    previewed_any_ = false;
    last_previewed_.clear();
    include_paths.clear();
    include_highlight = -1;
    include_own = -1;
    if (glossary_) {
        for (const GlossaryFile& file : glossary_->files)
            include_paths.push_back(file.path);
        const int kind = glossary_->kind();
        // Singles and pick lists keep include_own at -1, so their rows are not coloured by file.
        if (kind != kSinglesGlossary && kind != kPickListGlossary)
            include_own = glossary_->own_file_index();
    }
    table_->Clear_Visible_Rows();
    // The rows the attach shows first are not the ones the user is taken to: no preview for them.
    attaching_ = true;
    table_->Set_Glossary(glossary_);
    attaching_ = false;
    update_status();
}

void TViewGlossaryForm::Attach()
{
    attach_only();
    changed();
}

void TViewGlossaryForm::update_status()
{
    const int words = word_count(glossary_);
    const int phrases = phrase_count(glossary_);
    const int kind = glossary_ ? glossary_->kind() : kGeneralGlossary;
    // Panels: 0 is the total ("1 entry", "3 entries"), 1 the words, 2 the phrases named by kind, 3
    // the clauses, and 4 the highlighted entry's file, cleared here. An empty count shows " ".
    status[0] = plat::ScreenText(std::to_string(words + phrases) + (words + phrases == 1 ? " entry" : " entries"));
    status[1] = plat::ScreenText(words > 0 ? std::to_string(words) + (kind == kSinglesGlossary ? " Singles" : " Words")
                                           : " ");
    const char* phrase_name = " Phrases";
    if (kind == kPickListGlossary)
        phrase_name = " Items";
    else if (kind == kShortsGlossary)
        phrase_name = " Shorts";
    else if (kind == kTypoGlossary)
        phrase_name = " Typos";
    status[2] = plat::ScreenText(phrases > 0 ? std::to_string(phrases) + phrase_name : " ");
    const int clauses = glossary_ && glossary_->phrases && glossary_->phrases->Clauses()
                            ? glossary_->phrases->Clauses()->Count()
                            : 0;
    status[3] = plat::ScreenText(clauses >= 1 ? std::to_string(clauses) + " clauses" : " ");
    status[4] = plat::ScreenText();
}

void TViewGlossaryForm::Highlight(const pairT* pair)
{
    if (!glossary_ || attaching_)
        return;
    if (!pair) {
        if (preview.clear)
            preview.clear();
        return;
    }
    // An entry whose expansion equals the last previewed one leaves the preview, include highlight
    // and file panel as they are.
    if (previewed_any_ && pair->long_form == last_previewed_)
        return;
    previewed_any_ = true;
    last_previewed_ = pair->long_form;
    include_highlight = pair->number;
    const auto number = static_cast<size_t>(pair->number);
    // The file the entry comes from, named as it is written.
    status[4] = pair->number >= 0 && number < glossary_->files.size() ? plat::shown_name(glossary_->files[number].path)
                                                                       : plat::ScreenText();
    if (preview.show_pair)
        preview.show_pair(*pair);
    changed();
}

void TViewGlossaryForm::Table_Focus(bool gained) { pair_actions_enabled_ = gained; }

// --- Commands.

void TViewGlossaryForm::Open_File()
{
    std::string path;
    if (Select_Glossary_File(owner_, std::string(), path))
        SetGlossary(path, kGeneralGlossary);
}

void TViewGlossaryForm::Search_With(bool forward_, bool whole_words_, bool ignore_case_)
{
    forward = forward_;
    whole_words = whole_words_;
    ignore_case = ignore_case_;
    Search();
}

void TViewGlossaryForm::Search_Next()
{
    forward = true;
    Search();
}

void TViewGlossaryForm::Search_Previous()
{
    forward = false;
    Search();
}

void TViewGlossaryForm::Search()
{
    if (search_text.empty()) {
        box(kStrNoSearchString, plat::MB_ICONEXCLAMATION);
        focus(ViewerFocus::search_edit);
        return;
    }
    if (!glossary_)
        return;
    // The preview is searched first, from its own selection; the table is searched only when that
    // fails.
    bool found = preview_visible_ && preview.search && preview.search(search_text, forward, whole_words, ignore_case);
    if (!found) {
        found = table_->Search(search_text, forward ? kSearchForward : kSearchBackward, ignore_case, whole_words);
        // Once the table has moved to a matching entry, the preview is searched again so the
        // occurrence is selected in the newly shown entry.
        if (found) {
            // The entry now shown: its first (or last) occurrence selected in the preview.
            if (preview_visible_ && preview.search)
                preview.search(search_text, forward, whole_words, ignore_case);
            focus(ViewerFocus::table);
        }
    }
    if (!found) {
        box(kStrSearchNotFound, plat::MB_ICONEXCLAMATION);
        focus(ViewerFocus::search_edit);
        return;
    }
    // Only a text that was found goes into the search history.
    Add_Search_History(search_text);
}

void TViewGlossaryForm::Group()
{
    if (!group_text.empty() && glossary_)
        table_->Go_Phrase_Short(group_text);
    // The focus goes to the group edit even when there is no text or glossary.
    focus(ViewerFocus::group_edit);
}

void TViewGlossaryForm::locate(const pairT& entry, const std::string& file_path)
{
    if (!glossary_)
        return;
    // Gives up when the file is not one of the shown glossary's files.
    const int number = glossary_->file_index(file_path);
    if (number < 0)
        return;
    // A one-character short form is looked up among the words, except in a typo glossary. Every
    // other entry is looked up among the phrases, by short form, expansion and file number.
    if (entry.short_form.size() == 1 && glossary_->kind() != kTypoGlossary) {
        if (glossary_->words) {
            const int32_t i = glossary_->words->Find_Numbered(entry.short_form, entry.long_form, number);
            if (i >= 0)
                table_->Go_Index(i);
        }
    }
    else if (glossary_->phrases) {
        const int32_t j = glossary_->phrases->Find_Numbered(entry.short_form, entry.long_form, number);
        if (j >= 0)
            table_->Go_Phrase_Index(j);
    }
}

std::string TViewGlossaryForm::entry_file() const
{
    const pairT* entry = table_->Current_Pair();
    if (!glossary_ || !entry || entry->number < 0 || static_cast<size_t>(entry->number) >= glossary_->files.size())
        return std::string();
    return glossary_->files[static_cast<size_t>(entry->number)].path;
}

void TViewGlossaryForm::Browse_Back()
{
    if (browse_index_ <= 0)
        return;
    const pairT* current = table_->Current_Pair();
    // current points into the table's present glossary, so a copy is kept across the switch.
    const std::optional<pairT> entry = current ? std::optional<pairT>(*current) : std::nullopt;
    // The entry and its file are read before glossary_ changes; afterwards they would come from
    // the other glossary.
    const std::string file = entry_file();
    --browse_index_;
    glossary_ = browse_[static_cast<size_t>(browse_index_)].glossary;
    Redisplay();
    // The same entry is selected again when the newly shown glossary has it from the same file.
    if (entry && !file.empty())
        locate(*entry, file);
}

void TViewGlossaryForm::Browse_Forward()
{
    if (browse_index_ < 0 || browse_index_ + 1 >= static_cast<int>(browse_.size()))
        return;
    const pairT* current = table_->Current_Pair();
    const std::optional<pairT> entry = current ? std::optional<pairT>(*current) : std::nullopt;
    const std::string file = entry_file();
    ++browse_index_;
    glossary_ = browse_[static_cast<size_t>(browse_index_)].glossary;
    Redisplay();
    if (entry && !file.empty())
        locate(*entry, file);
}

void TViewGlossaryForm::Open_An_Include()
{
    const pairT* current = table_->Current_Pair();
    if (!glossary_ || !current)
        return;
    // An entry from the glossary's own file has no include to open.
    if (current->number == glossary_->file_index(glossary_->path()))
        return;
    const std::string file = entry_file();
    if (file.empty())
        return;
    // Copied before SetGlossary re-attaches the table and the current pair changes.
    const pairT entry = *current;
    if (SetGlossary(file, kGeneralGlossary))
        locate(entry, glossary_->path());
}

void TViewGlossaryForm::Show_Words()
{
    if (glossary_)
        table_->Go_Words();
    focus(ViewerFocus::table);
}

void TViewGlossaryForm::Show_Phrases()
{
    if (glossary_)
        table_->Go_Phrases();
    focus(ViewerFocus::table);
}

void TViewGlossaryForm::Toggle_Preview()
{
    preview_visible_ = !preview_visible_;
    // The new state is written to the profile as "Y" or "N", so the next viewer starts with it.
    plat::write_profile_string(installation().Main_Ini, "Elements", kViewerPreviewKey, preview_visible_ ? "Y" : "N");
    if (preview_visible_) {
        // The preview shows the highlighted entry again, with the search text found in it.
        previewed_any_ = false;
        Highlight(table_->Current_Pair());
        if (!search_text.empty() && preview.search)
            preview.search(search_text, true, whole_words, ignore_case);
    }
    changed();
}

void TViewGlossaryForm::Status_Click(int x)
{
    // The boundaries add up the widths. With 100 for each panel, x = 150 shows the words, 250 the
    // phrases, and anything past 400 opens the include. Clicks on panels 0 and 3, or exactly on a
    // boundary, do nothing.
    const int panel1 = status_widths[0];
    const int panel2 = panel1 + status_widths[1];
    const int panel3 = panel2 + status_widths[2];
    const int panel4 = panel3 + status_widths[3];
    if (x > panel1 && x < panel2)
        Show_Words();
    else if (x > panel2 && x < panel3)
        Show_Phrases();
    else if (x > panel4)
        Open_An_Include();
}

}  // namespace qx
