#include "core/glossary/glossary_reader.h"

#include "core/collections/collections.h"
#include "core/glossary/glossary.h"
#include "core/glossary/glossary_files.h"
#include "core/glossary/glossary_line.h"
#include "core/glossary/glossary_strings.h"
#include "core/minidos/message_boxes.h"
#include "core/preferences.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"

#include <algorithm>
#include <cstring>

namespace qx {

namespace {

// The reader's error boxes carry the stop sign.
constexpr unsigned kStopBox = plat::MB_OK | plat::MB_ICONSTOP;

std::string include_path_of(const std::string& line)
{
    std::string text = line.substr(0, kMaxIncludeLine);
    size_t close = text.find(']');
    if (close == std::string::npos)
        return std::string();
    text.resize(close);
    size_t pos = 8;  // after "[Include"
    if (pos < text.size() && text[pos] == ' ')
        ++pos;
    if (pos < text.size() && text[pos] == '\t')
        ++pos;
    return pos < text.size() ? text.substr(pos) : std::string();
}

}  // namespace

GlossaryStoreSettings& glossary_store_settings()
{
    static GlossaryStoreSettings settings;
    return settings;
}

void reset_glossary_store_settings()
{
    glossary_store_settings() = GlossaryStoreSettings();
}

TFileReader::TFileReader(GlossaryLoad& load, std::int32_t mode, glossaryT& glossary, const std::string& path)
    : load_(load), mode_(mode), glossary_(glossary), path_(path)
{
    if (file_.open(path) != FileReadStatus::ok) {
        if (own_file())
            glossary_.mark_load_incomplete();
        Res_Path_Message_Box(0, kStrCannotFindFile, path, kStopBox, kStrFilesErrorCaption);
        return;
    }
    readable_ = true;
    eof_ = false;
    // A large file passes through a text block (a spare one when the process has one: its pages are present
    // already), so the load never holds the whole file; a small one through a window about its size.
    const size_t small = std::max(file_.size_hint() + 2, kMaxGlossaryLine + 2);
    if (small < kGlossaryReadWindow) {
        window_bytes_ = small;
        window_ = new char[window_bytes_];
    } else {
        static_assert(kGlossaryReadWindow == kTextBlockBytes, "the window is a text block");
        window_bytes_ = kGlossaryReadWindow;
        window_ = Take_Text_Block();
    }
}

TFileReader::~TFileReader()
{
    if (window_bytes_ == kGlossaryReadWindow)
        Give_Text_Block(window_);
    else
        delete[] window_;
}

bool TFileReader::own_file() const
{
    return mode_ == kOwnFileNumber && same_file_path(path_, glossary_.path());
}

void TFileReader::stop_load()
{
    load_.stop = true;
    glossary_.mark_load_incomplete();
}

bool TFileReader::fill()
{
    const size_t held = end_ - pos_;
    if (pos_ > 0 && held > 0)
        std::memmove(window_, window_ + pos_, held);
    pos_ = 0;
    end_ = held;
    const long n = file_.read(window_ + end_, window_bytes_ - end_);
    if (n < 0)
        return false;
    if (n == 0)
        eof_ = true;
    end_ += static_cast<size_t>(n);
    return true;
}

bool TFileReader::ReadLine()
{
    // A line ends at CR (a CR LF counts as one end); the last one may end at the file's end instead. A line is
    // taken once its end is in the window and, for a CR, the byte after it too (or the file has ended).
    for (;;) {
        if (AtEnd())
            return false;
        const char* const start = window_ + pos_;
        const size_t held = end_ - pos_;
        const auto* cr = static_cast<const char*>(std::memchr(start, '\r', held));
        const size_t length = cr ? static_cast<size_t>(cr - start) : held;
        if (length > kMaxGlossaryLine) {
            Path_Res_Message_Box(0, path_, kStrGlossaryIncorrect, kStopBox, kStrFilesErrorCaption);
            stop_load();
            pos_ = end_;
            eof_ = true;
            return false;
        }
        if ((cr && length + 1 < held) || eof_) {
            line_.assign(start, length);
            ++line_number_;
            pos_ += length;
            if (cr) {
                ++pos_;  // the CR
                if (pos_ < end_ && window_[pos_] == '\n')
                    ++pos_;
            }
            return true;
        }
        if (!fill()) {
            Res_Message_Box(0, kStrFilesError, kStrFilesErrorCaption, kStopBox);
            stop_load();
            readable_ = false;
            pos_ = end_;
            eof_ = true;
            return false;
        }
    }
}

void TFileReader::ReadAll()
{
    if (load_.stop)
        return;
    next_line();
    while (have_line_ && !load_.stop) {
        switch (Parse_Glossary_Line(line_).kind) {
        case kIncludeLine:
            ReadInclude();
            break;
        case kWordsLine:
            ReadWordSection();
            break;
        case kPhrasesLine:
            ReadPhraseSection();
            break;
        default:
            next_line();
            break;
        }
    }
    // "Continue without the line" holds for good: a load read whole leaves the file without it.
    if (!skipped_.empty() && !load_.stop && AtEnd())
        Drop_Glossary_Lines(path_, skipped_);
}

bool Drop_Glossary_Lines(const std::string& path, const std::vector<std::pair<std::size_t, std::string>>& lines)
{
    const std::optional<std::string> bytes = plat::read_whole_file(plat::to_native_path(path));
    if (!bytes)
        return false;
    std::string kept;
    kept.reserve(bytes->size());
    std::size_t number = 0;
    std::size_t next = 0;  // the next entry of `lines` (in line order)
    bool dropped = false;
    for (std::size_t at = 0; at < bytes->size();) {
        const std::size_t cr = bytes->find('\r', at);
        const std::size_t text_end = cr == std::string::npos ? bytes->size() : cr;
        std::size_t end = cr == std::string::npos ? bytes->size() : cr + 1;
        if (cr != std::string::npos && end < bytes->size() && (*bytes)[end] == '\n')
            ++end;
        ++number;
        while (next < lines.size() && lines[next].first < number)
            ++next;
        const bool drop = next < lines.size() && lines[next].first == number &&
                          std::string_view(*bytes).substr(at, text_end - at) == lines[next].second;
        if (drop)
            dropped = true;
        else if ((*bytes)[at] == '[')
            kept += Line_To_Write(std::string_view(*bytes).substr(at, text_end - at)) +
                    bytes->substr(text_end, end - text_end);
        else
            kept.append(*bytes, at, end - at);
        at = end;
    }
    return dropped && plat::replace_file_atomically(plat::to_native_path(path), kept);
}

void TFileReader::ReadInclude()
{
    if (mode_ == kOwnFileNumber && glossary_.kind() == kGeneralGlossary) {
        // Kept as written (backslashes too): a rewrite of the file gives the line back unchanged.
        std::string include = include_path_of(line_);
        if (!include.empty() && glossary_.file_index(include) < 0) {
            const int files_before = static_cast<int>(glossary_.files.size());
            const bool seen = load_.visited.count(canonical_path(include)) > 0;
            // An include of the own file that could not be read, or whose file added nothing to the file list
            // (empty, or without sections), stays in the file when it is rewritten.
            const bool read = Read_Glossary_File_Into(load_, kOwnFileNumber, include, glossary_);
            if (own_file() && !seen && (!read || static_cast<int>(glossary_.files.size()) == files_before))
                glossary_.unread_includes.push_back({include, files_before});
        }
    }
    next_line();
}

void TFileReader::ReadWordSection()
{
    if (mode_ == kMergedShortsNumber || !glossary_.words)
        next_line();
    else
        ReadEntries(glossary_.words.get());
}

void TFileReader::ReadPhraseSection()
{
    if (glossary_.kind() == kSinglesGlossary || !glossary_.phrases)
        next_line();
    else
        ReadEntries(glossary_.phrases.get());
}

void TFileReader::ReadEntries(pairCollectionT* collection)
{
    if (load_.stop || !collection) {
        next_line();
        return;
    }
    if (file_index_ < 0)
        file_index_ = glossary_.add_file(path_, mode_);
    for (;;) {
        next_line();
        if (!have_line_ || load_.stop)
            return;
        Parse_Glossary_Line_Into(line_, parsed_);
        switch (parsed_.kind) {
        case kInvalidLine:
            if (Text_Res_Message_Box(0, line_, kStrSkipLineQuestion, plat::MB_OKCANCEL | plat::MB_ICONSTOP,
                                     kStrIncorrectLineCaption) != plat::ID_OK) {
                Path_Res_Message_Box(0, path_, kStrGlossaryIncorrect, kStopBox, kStrFilesErrorCaption);
                stop_load();
                return;
            }
            skipped_.emplace_back(line_number_, line_);
            break;
        case kHeaderLine:
        case kIncludeLine:
        case kWordsLine:
        case kPhrasesLine:
        case kEndLine:
            return;
        case kWordEntry:
            if (collection == glossary_.words.get() ||
                (glossary_.kind() == kTypoGlossary && collection == glossary_.phrases.get()))
                take_entry(collection, parsed_);
            break;
        case kPlainEntry:
        case kCommandEntry:
        case kRichEntry:
            if (collection == glossary_.phrases.get())
                take_entry(collection, parsed_);
            break;
        default:
            break;
        }
        if (load_.stop)
            return;
    }
}

void TFileReader::take_entry(pairCollectionT* collection, ParsedLine& parsed)
{
    if (collection->Is_Full()) {
        Path_Res_Message_Box(0, path_, kStrTooManyEntries, kStopBox, kStrGlossaryIncorrect);
        stop_load();
        return;
    }
    std::string& short_form = parsed.short_form;
    std::string& expansion = parsed.expansion;
    std::string& display_form = parsed.display_form;
    // A shorts file contributes only the entries that expand to their own short form, never a display form.
    if (mode_ == kMergedShortsNumber || glossary_.kind() == kShortsGlossary) {
        if (expansion != short_form)
            return;
        display_form.clear();
    }
    if (glossary_.kind() == kTypoGlossary) {
        if (collection->Contains_Short(short_form))
            return;
    } else if (collection->Holds_Exact(short_form, expansion, file_index_)) {
        return;
    }
    if (glossary_.kind() == kGeneralGlossary && collection == glossary_.words.get() &&
        static_cast<int>(expansion.size()) < preferences().glossary_word_letters) {
        glossary_.set_aside_word(short_form, expansion, display_form, file_index_);
        return;
    }
    // Copied into the collection's text blocks (while it keeps its load index), not kept as heap strings.
    collection->Insert(short_form, expansion, display_form, file_index_);
}

bool Read_Glossary_File_Into(GlossaryLoad& load, std::int32_t mode, const std::string& path, glossaryT& glossary)
{
    if (!load.visited.insert(canonical_path(path)).second)
        return true;
    TFileReader reader(load, mode, glossary, path);
    reader.ReadAll();
    return reader.readable();
}

void Read_Shorts_Into(GlossaryLoad& load, glossaryT& glossary)
{
    const std::string& shorts = glossary_store_settings().shorts_path;
    if (!shorts.empty() && plat::file_exists(plat::to_native_path(shorts)))
        Read_Glossary_File_Into(load, kMergedShortsNumber, plat::to_native_path(shorts), glossary);
}

}  // namespace qx
