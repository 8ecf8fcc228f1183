/*
 * Turns the text the user copied into additions to the current glossary. Enrich_Glossary writes
 * the clipboard selection to a time-named Temp file and compiles it in enrich mode. It loads the
 * compiled glossary into an EnrichList, which hides entries the current glossary already holds,
 * and hands the list to the registered form runner. When the runner accepts, the trimmed list is
 * written back over the compiled file, joined with the user's glossary in a private Temp file, and
 * that file replaces the glossary, which is then reloaded. The runner must be registered before
 * enriching; without one nothing is joined.
 */
#include "glossary_tools/wizard/enrich.h"

#include "core/glossary/active_glossaries.h"
#include "core/glossary/glossary.h"
#include "core/glossary/glossary_backup.h"
#include "core/install/environment.h"
#include "core/main_window_messages.h"
#include "core/minidos/file_routines.h"
#include "core/minidos/message_boxes.h"
#include "core/program_services.h"
#include "core/text/letters.h"
#include "glossary_tools/compile/compile_driver.h"
#include "glossary_tools/compile/compile_state.h"
#include "glossary_tools/glossary_merge.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/locale/local_clock.h"
#include "platform/locale/locale_formats.h"
#include "platform/richtext/rtf_reader.h"
#include "platform/window/message_queue.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace qx {

namespace {

constexpr unsigned kExclamation = plat::MB_OK | plat::MB_ICONEXCLAMATION;

// A function-local static, so the runner set by Set_Enrich_Form_Runner lasts for the whole program
// and starts empty.
EnrichFormRunner& runner()
{
    static EnrichFormRunner r;
    return r;
}

// The lines of a file without their line ends (CR LF, or LF alone).
std::vector<std::string> split_lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The selection the enrich command copied, as plain text: rich text goes through the main window's hidden rich
// edit, which is what the user's text looked like in the client.
std::string copied_selection()
{
    const plat::Hwnd main = program_services().main_window;
    if (!plat::open_clipboard(main))
        return {};
    std::optional<std::string> rtf =
        plat::get_clipboard_data(plat::register_clipboard_format(plat::kRichTextFormatName));
    std::optional<std::string> text;
    if (!rtf)
        text = plat::get_clipboard_data(plat::CF_TEXT);
    plat::close_clipboard();
    if (rtf) {
        std::string plain;
        if (main != 0)
            plat::send_message(main, kMsgRichTextToPlain, reinterpret_cast<plat::WParam>(&*rtf),
                               reinterpret_cast<plat::LParam>(&plain));
        else
            plain = plat::rtf_to_plain_text(*rtf);
        return plain;
    }
    return text.value_or(std::string());
}

}  // namespace

void Set_Enrich_Form_Runner(EnrichFormRunner r) { runner() = std::move(r); }

std::string Enrich_Text_Name(int year, int month, int day, int hour, int minute, int second)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char name[64];
    // The month is 1-based: month 1 gives (1 + 11) % 12 = 0, "Jan", and month 12 gives 11, "Dec".
    // Hour 9, minute 5, second 7 give "-090507" before ".txt".
    std::snprintf(name, sizeof name, "Enrich-%04d%s%02d-%02d%02d%02d.txt", year, months[(month + 11) % 12], day, hour,
                  minute, second);
    return name;
}

// Returns false and leaves the list as it was when the file cannot be read or there is no
// glossary. Otherwise lines_, parsed_ and deleted_ run in parallel, one element per line, and both
// filters are cleared.
bool EnrichList::Load(const std::string& compiled_path, glossaryT* glossary)
{
    const std::optional<std::string> bytes = plat::read_whole_file(plat::to_native_path(compiled_path));
    if (!bytes || !glossary)
        return false;
    path_ = compiled_path;
    glossary_ = glossary;
    // The glossary's own file index, used by fill so that only entries stored under that file
    // count as known.
    number_ = glossary->file_index(glossary->path());
    lines_ = split_lines(*bytes);
    parsed_.clear();
    for (const std::string& line : lines_)
        parsed_.push_back(Parse_Glossary_Line(line));
    deleted_.assign(lines_.size(), false);
    words_only_ = phrases_only_ = false;
    fill();
    return true;
}

// Rows keep the index of their line, so deletions and Result map back to the file. A row is shown
// only for an entry line that is not deleted, passes the word or phrase filter, and is not in the
// glossary's word or phrase table. A missing table means nothing is known. The selection goes back
// to the first row.
void EnrichList::fill()
{
    rows_.clear();
    for (std::size_t i = 0; i < parsed_.size(); ++i) {
        const ParsedLine& p = parsed_[i];
        if (!is_entry_kind(p.kind) || deleted_[i])
            continue;
        const bool word = p.kind == kWordEntry;
        if ((word && phrases_only_) || (!word && words_only_))
            continue;
        if (glossary_) {
            const bool known = word ? glossary_->words && glossary_->words->Find_Numbered(p.short_form, p.expansion,
                                                                                         number_) >= 0
                                    : glossary_->phrases && glossary_->phrases->Find_Numbered(
                                                                p.short_form, p.expansion, number_) >= 0;
            if (known)
                continue;
        }
        rows_.push_back({static_cast<int>(i), p.short_form, p.expansion});
    }
    selected = 0;
}

void EnrichList::Words()
{
    words_only_ = true;
    phrases_only_ = false;
    fill();
}

void EnrichList::Phrases()
{
    phrases_only_ = true;
    words_only_ = false;
    fill();
}

void EnrichList::Undo()
{
    words_only_ = phrases_only_ = false;
    std::fill(deleted_.begin(), deleted_.end(), false);
    fill();
}

// Indices refer to the rows before the call. Each erase shifts later rows down by one, hence row -
// removed. For example, {3, 1, 1} on five rows becomes {1, 3}: row 1 is erased, then old row 3 at
// 2, leaving selected at 2. Deleting every row leaves selected at 0.
void EnrichList::Delete_Rows(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    int removed = 0;
    int last = -1;
    for (int row : rows) {
        if (row < 0 || row >= static_cast<int>(rows_.size()) + removed)
            continue;
        const int at = row - removed;
        deleted_[static_cast<std::size_t>(rows_[static_cast<std::size_t>(at)].line)] = true;
        rows_.erase(rows_.begin() + at);
        ++removed;
        last = at;
    }
    if (last >= 0)
        selected = std::min(last, std::max(0, static_cast<int>(rows_.size()) - 1));
}

// Entry lines without a row are dropped, whether deleted, filtered out or already known. All other
// lines stay, with runs of blank lines reduced to one and CR LF line ends.
std::string EnrichList::Result() const
{
    std::vector<bool> listed(lines_.size(), false);
    for (const Row& row : rows_)
        listed[static_cast<std::size_t>(row.line)] = true;
    std::string out;
    bool last_blank = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const ParsedLine& p = parsed_[i];
        if (is_entry_kind(p.kind) && !listed[i])
            continue;
        const bool blank = p.kind == kBlankLine;
        if (blank && last_blank)
            continue;
        last_blank = blank;
        out += lines_[i] + "\r\n";
    }
    return out;
}

bool EnrichList::Apply()
{
    // Needs a successful Load for path_, and refuses to write unless the glossary's one-time
    // backup succeeds.
    if (path_.empty() || !Backup_Glossary_Once(path_))
        return false;
    return plat::replace_file_atomically(plat::to_native_path(path_), Result());
}

void Enrich_Glossary(const std::function<void()>& viewer_refresh)
{
    const plat::Hwnd main = program_services().main_window;
    glossaryT* glossary = Current_Glossary();
    if (!glossary) {
        Res_Message_Box(main, kStrEnrichReport, kStrEnrichFailsCaption, kExclamation);
        return;
    }
    const std::string text = copied_selection();
    // Nothing to compile: said at once, not as a compilation that found no words in a file the person never saw.
    if (std::none_of(text.begin(), text.end(), [](char c) { return is_word_char(static_cast<unsigned char>(c)); })) {
        Res_Message_Box(main, kStrEnrichNoWords, kStrEnrichFailsCaption, kExclamation);
        return;
    }
    const plat::LocalDateTime now = plat::local_now();
    const std::string text_path = installation().Temp_Folder + "/" +
                                  Enrich_Text_Name(now.year, now.month, now.day, now.hour, now.minute, now.second);
    if (!plat::replace_file_atomically(plat::to_native_path(text_path), text)) {
        File_Error_Box(text_path, kStrEnrichFailsCaption);
        return;
    }

    // Enrich mode is switched off again on both outcomes. After a failed compile, its errors are
    // reset so they do not carry over.
    Set_Enrich_Mode(true);
    const bool compiled = Compile_Glossary(text_path, main, true);
    if (!compiled) {
        Res_Message_Box(main, kStrEnrichCannotCompile, kStrEnrichFailsCaption, kExclamation);
        Reset_Compile_Errors();
    }
    Set_Enrich_Mode(false);

    if (compiled) {
        const std::string path = glossary->path();
        EnrichList list;
        // The runner stands for the form and answers true only when the user accepts the list. Any
        // false answer leaves the user's glossary untouched.
        if (list.Load(Compiled_Glossary_Path(), glossary) && runner() && runner()(list) && list.Apply()) {
            // The joined glossary is a file of this enrich's own, which no other program's merge writes or
            // removes meanwhile; it goes once it has replaced the glossary.
            const std::string temp = installation().Temp_Folder;
            plat::remove_abandoned_files(temp, kEnrichMergePrefix, ".glo");
            plat::PrivateFile merge;
            std::vector<std::string> missing;
            // The user's glossary is kept whole until the joined one replaces it in one step.
            if (merge.create(temp, kEnrichMergePrefix, ".glo") && Backup_Glossary(path) &&
                Join_Glossary_Files({path, Compiled_Glossary_Path()}, merge.path(), missing) && missing.empty() &&
                Overwrite_File(path, merge.path()) != 0) {
                Reload_Current_Glossary();
                if (viewer_refresh)
                    viewer_refresh();
            }
        }
    }
    // The Temp text is erased on every path that wrote it, whether or not compiling or joining
    // succeeded.
    Erase_File(text_path);
}

}  // namespace qx
