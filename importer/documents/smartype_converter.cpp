#include "importer/documents/smartype_converter.h"

#include "core/install/environment.h"
#include "core/text/letters.h"
#include "core/minidos/clipboard_cursor.h"
#include "core/minidos/file_routines.h"
#include "core/text/text_routines.h"
#include "importer/documents/document_text.h"
#include "importer/kernel/glossary_builder.h"
#include "importer/kernel/import_kit.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/kernel/run_files.h"
#include "importer/documents/office_folders.h"
#include "importer/kernel/text_source.h"
#include "platform/files/files.h"
#include "platform/files/private_files.h"
#include "platform/richtext/rtf_reader.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace qx::imp {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kWindowsMark("\0STEWin323", 10);
constexpr std::string_view kDosMark("\0STEWPD51", 9);
constexpr std::size_t kZerosBeforeGroup = 9;
constexpr std::size_t kGroupTest = 10;
constexpr std::string_view kReference = "<=>";
constexpr const char* kMissingMark = " ***";

bool group_byte(unsigned char byte)
{
    if (byte == 0)
        return true;
    const auto c = class_of(byte);
    return c == kLetterClass || c == kDigitClass || c == kPunctuationClass || c == kSymbolClass || c == kBlankClass;
}

std::string with_separator(const std::string& folder)
{
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + "/";
}

// The short form of an entry text's part before its first "=" (or of a block file's base name).
std::string short_form_of(std::string_view text)
{
    std::string short_form;
    for (const char c : text)
        Short_Form_Char(static_cast<unsigned char>(c), short_form);
    return short_form;
}

// The path of an entry of `folder` named `name` without regard to case (an exact match first) that `fits`; "" when
// there is none.
template <class Fits>
std::string find_without_case(const std::string& folder, const std::string& name, Fits fits)
{
    const std::string base = with_separator(folder);
    if (name.empty())
        return {};
    if (fits(base + name))
        return base + name;
    const std::string wanted = Ascii_Lower(name);
    std::vector<std::string> matches;
    std::error_code error;
    for (fs::directory_iterator it(base.empty() ? "." : base, error), end; !error && it != end; it.increment(error)) {
        const std::string found = it->path().filename().string();
        if (Ascii_Lower(found) == wanted && fits(it->path()))
            matches.push_back(base + found);
    }
    if (matches.empty())
        return {};
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

// Any entry of the folder under the name, whatever it is.
std::string find_any_without_case(const std::string& folder, const std::string& name)
{
    return find_without_case(folder, name, [](const fs::path& path) {
        std::error_code error;
        return fs::exists(fs::symlink_status(path, error));
    });
}

// What one conversion holds: the run's texts and the blocks.
class SmartypeRun {
public:
    SmartypeRun(const std::string& source, SmartypeKind kind, const std::string& blocks_folder, bool formatted)
        : source_(source), kind_(kind), blocks_folder_(blocks_folder), formatted_(formatted)
    {
    }

    // One entry text into the glossary.
    void Add_Entry(TGlossary& glossary, std::string text, bool include)
    {
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        // A lone CR or LF inside a line or a binary string would break the glossary line it ends up in.
        Line_Breaks_To_Pilcrows(text);
        ImportState& s = import_state();
        const std::size_t reference = text.find(kReference);
        if (reference != std::string::npos) {
            const std::string short_form = short_form_of(std::string_view(text).substr(0, text.find('=')));
            const std::string block = Find_Block(short_form);
            if (include) {
                // The blocks glossary holds the blocks; one it cannot hold is named.
                if (block.empty())
                    Note_Missing(short_form);
                return;
            }
            Add_Reference(glossary, text, reference, short_form, block);
            return;
        }
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos) {
            s.line_buffer = text;
            if (Has_Blank(text))
                Add_Phrase_From_Line(&glossary);
            else if (Is_Single_Word(text))
                Add_Word_Entry(&glossary);
            return;
        }
        if (kind_ == SmartypeKind::Text && equals == text.size() - 1) {
            s.line_buffer = text;
            Add_Word_Entry(&glossary);
            return;
        }
        Add_Pair(glossary, text, equals);
    }

    // A block file into the blocks glossary: its base name gives the short form.
    void Add_Block_File(TGlossary& glossary, const std::string& path)
    {
        std::string folder, name, extension;
        Split_File_Name(path, folder, name, extension);
        Add_Block(glossary, short_form_of(name), path);
    }

    // The blocks the vocabulary names that were not found, in the order they were named.
    const std::vector<std::string>& Missing() const { return missing_; }

private:
    void Add_Pair(TGlossary& glossary, const std::string& text, std::size_t equals)
    {
        std::size_t from = equals + 1;
        while (from < text.size() && text[from] == ' ')
            ++from;
        Add_Read_Entry(glossary, short_form_of(std::string_view(text).substr(0, equals)), text.substr(from));
    }

    void Add_Reference(TGlossary& glossary, std::string text, std::size_t reference, const std::string& short_form,
                       const std::string& block)
    {
        if (!block.empty()) {
            Add_Block(glossary, short_form, block);
            return;
        }
        Note_Missing(short_form);
        // The entry stays, marked: the text after the reference, then " ***".
        text.replace(reference, kReference.size(), " = ");
        text += kMissingMark;
        Add_Pair(glossary, text, text.find('='));
    }

    void Add_Block(TGlossary& glossary, const std::string& short_form, const std::string& path)
    {
        const bool word_block = kind_ == SmartypeKind::Windows;
        std::string bytes;
        if (word_block) {
            auto read = plat::read_whole_file(path);
            if (!read)
                throw File_Error(unreadable(path));
            bytes = std::move(*read);
        }
        if (word_block && formatted_) {
            plat::RichText rich;
            std::string plain;
            if (plat::looks_like_rtf(bytes)) {
                rich = plat::read_rtf(bytes);
                plain = plat::plain_text_of(rich);
            } else {
                plain = Working_Text(path, kDocumentWord, true);
                if (plain.size() >= 2 && plain.compare(plain.size() - 2, 2, "\r\n") == 0)
                    plain.resize(plain.size() - 2);
                rich = plat::rich_text_from_plain(plain);
            }
            ImportState& s = import_state();
            s.plain_text = plain;
            s.rich_text = Read_Clipboard_Rtf(rich);
            Add_Formatted_Entry(glossary, short_form, Build_Rtf_Entry(s.plain_text, s.rich_text), s.plain_text);
            return;
        }
        std::string text;
        if (word_block && plat::looks_like_rtf(bytes))
            text = plat::rtf_to_plain_text(bytes);  // a ".doc" saved as rich text is still the block's text
        else
            text = Working_Text(path, word_block ? kDocumentWord : kDocumentWordPerfect, false);
        Crlf_To_Pilcrow(text);
        // The document's final line break is not part of the entry.
        if (!text.empty() && text.back() == kPilcrow)
            text.pop_back();
        Add_Read_Entry(glossary, short_form, text);
    }

    // The block's text through a working file of this run's own (runs side by side each read their own blocks),
    // which is gone afterwards however the reading ended.
    std::string Working_Text(const std::string& path, int code, bool plain_breaks)
    {
        const std::string& temp = installation().Temp_Folder;
        if (!temp_swept_) {
            plat::remove_abandoned_files(temp, kWorkingFilePrefix, kWorkingFileSuffix);
            temp_swept_ = true;
        }
        plat::PrivateFile working;
        // A reader that writes no text file gives false: the block is then unreadable, as its missing text is.
        if (!working.create(temp, kWorkingFilePrefix, kWorkingFileSuffix) ||
            !ExtractDocumentText(path, working.path(), code, plain_breaks))
            throw File_Error(unreadable(path));
        auto text = plat::read_whole_file(working.path());
        if (!text)
            throw File_Error(unreadable(path));
        return std::move(*text);
    }

    static plat::ScreenText unreadable(const std::string& path)
    {
        return "The text of the block " + plat::shown_name(path) + " cannot be read.";
    }

    // The block file of a short form in the blocks folder, found without regard to case ("" when there is none).
    std::string Find_Block(const std::string& short_form) const
    {
        if (blocks_folder_.empty())
            return {};
        return Find_Without_Case(blocks_folder_, short_form + Smartype_Block_Extension(kind_), false);
    }

    // A block that is not there, named as the loss it is: where it was looked for, and why it was not taken when
    // something else stands under its name (a folder, a FIFO).
    void Note_Missing(const std::string& short_form)
    {
        const std::string name = short_form + Smartype_Block_Extension(kind_);
        if (blocks_folder_.empty()) {
            missing_.push_back(name);
            return;
        }
        const std::string other = find_any_without_case(blocks_folder_, name);
        missing_.push_back(other.empty() ? blocks_folder_ + name : other + " (no regular file)");
    }

    std::string source_;
    SmartypeKind kind_;
    std::string blocks_folder_;
    bool formatted_;
    bool temp_swept_ = false;  // what killed runs left in the Temp folder is gone
    std::vector<std::string> missing_;
};

bool save(TGlossary& glossary)
{
    return import_state().Keep_Abbreviations ? glossary.SaveCondensed() : glossary.Save();
}

// The block files of the folder with the extension, in name order.
std::vector<std::string> block_files(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> files;
    std::error_code error;
    if (folder.empty())
        return files;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= extension.size() || !it->is_regular_file(error))
            continue;
        if (Ascii_Lower(name.substr(name.size() - extension.size())) == extension)
            files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

SmartypeKind Smartype_Kind(std::string_view bytes)
{
    if (bytes.substr(0, kWindowsMark.size()) == kWindowsMark)
        return SmartypeKind::Windows;
    if (bytes.substr(0, kDosMark.size()) == kDosMark)
        return SmartypeKind::Dos;
    if (!bytes.empty() && bytes[0] == '+')
        return SmartypeKind::Text;
    return SmartypeKind::Not_Smartype;
}

const char* Smartype_Block_Extension(SmartypeKind kind)
{
    return kind == SmartypeKind::Windows ? ".doc" : ".bwp";
}

SmartypeEntries::SmartypeEntries(std::string_view bytes, SmartypeKind kind) : bytes_(bytes), kind_(kind)
{
    at_ = kind == SmartypeKind::Text ? 0 : kSmartypeStart;
}

bool SmartypeEntries::Next(std::string& text)
{
    if (kind_ == SmartypeKind::Not_Smartype)
        return false;
    return kind_ == SmartypeKind::Text ? next_line(text) : next_binary(text);
}

bool SmartypeEntries::group_starts_at(std::size_t at) const
{
    for (std::size_t i = at; i < at + kGroupTest; ++i)
        if (i < bytes_.size() && !group_byte(static_cast<unsigned char>(bytes_[i])))
            return false;
    return true;
}

bool SmartypeEntries::next_binary(std::string& text)
{
    for (;;) {
        if (!in_group_) {
            std::size_t zeros = 0;
            for (;; ++at_) {
                if (at_ >= bytes_.size())
                    return false;
                const auto byte = static_cast<unsigned char>(bytes_[at_]);
                if (byte == 0) {
                    ++zeros;
                    continue;
                }
                if (zeros >= kZerosBeforeGroup && class_of(byte) == kLetterClass && group_starts_at(at_))
                    break;
                zeros = 0;
            }
            in_group_ = true;
        }
        const std::size_t end = bytes_.find('\0', at_);
        if (end == std::string_view::npos) {
            cut_short_ = at_ < bytes_.size();
            at_ = bytes_.size();
            return false;
        }
        const std::string_view found = bytes_.substr(at_, end - at_);
        at_ = end + 1;
        if (found.empty()) {
            in_group_ = false;  // the group ends; the next one follows a run of zeros of its own
            continue;
        }
        text.assign(found.substr(0, kMaxSmartypeString));
        return true;
    }
}

bool SmartypeEntries::next_line(std::string& text)
{
    while (at_ < bytes_.size()) {
        const std::size_t end = bytes_.find("\r\n", at_);
        const std::string_view line = bytes_.substr(at_, end == std::string_view::npos ? std::string_view::npos : end - at_);
        at_ = end == std::string_view::npos ? bytes_.size() : end + 2;
        if (line.size() >= 2 && line[0] == '+' && line[1] == ' ') {
            text.assign(line.substr(2));
            return true;
        }
    }
    return false;
}

std::string Find_Without_Case(const std::string& folder, const std::string& name, bool want_folder)
{
    return find_without_case(folder, name, [want_folder](const fs::path& path) {
        std::error_code error;
        return want_folder ? fs::is_directory(path, error) : fs::is_regular_file(path, error);
    });
}

std::string Smartype_Blocks_Folder(const std::string& source)
{
    // The source's folder as Linux reads its name: a backslash is part of the file's name.
    const std::string folder = source.substr(0, source.rfind('/') + 1);
    const std::string blocks = Find_Without_Case(folder, "BLOCKS", true);
    return blocks.empty() ? std::string() : blocks + "/";
}

ConversionResult Convert_Smartype_File(const std::string& source, const std::string& target,
                                       const std::string& blocks_folder, const std::string& blocks_glossary,
                                       bool include, bool formatted)
{
    ConversionResult result;
    const plat::ScreenText caption = kSmartypeCaption + plat::shown_name(source);
    auto say = [&caption](std::string_view text) {
        QuietMessageBox(0, text, caption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    };
    TextImportScope scope;
    Run_Files files(source);
    if (!Open_Conversion(source, caption, result) || !Alloc_Text_Buffers())
        return result;
    ImportState& s = import_state();
    SmartypeKind kind = Smartype_Kind(s.input->Bytes());
    // A text export is text as any list of lines: UTF-8 or UTF-16 with their marks, and CR or LF line ends, are
    // made the glossary's text first.
    if (kind == SmartypeKind::Text || Has_Unicode_Mark(s.input->Bytes())) {
        if (!Make_Glossary_Text(*s.input, true)) {
            say(kNotATextFile);
            result.reason = NotWrittenReason::Bad_Header;
            return result;
        }
        kind = Smartype_Kind(s.input->Bytes());
    }
    if (kind == SmartypeKind::Not_Smartype) {
        say(kNotSmartypeFile);
        result.reason = NotWrittenReason::Bad_Header;
        return result;
    }
    // The blocks are the run's sources too: none is ever written as the target or the blocks glossary.
    for (const std::string& block : block_files(blocks_folder, Smartype_Block_Extension(kind)))
        files.Note_Read(block);
    const std::string_view bytes = s.input->Bytes();
    // Weighed before anything is written (the blocks glossary comes first): a vocabulary that yields no entry text
    // is none, whatever its start.
    {
        SmartypeEntries entries(bytes, kind);
        std::size_t whole = 0;
        std::string text;
        while (entries.Next(text))
            whole += text.find_first_not_of(' ') != std::string::npos;
        if (Refused_Source(whole, {}, false)) {
            say(std::string(kNotSmartypeFile) + ". " + Refusal_Text(whole, {}, entries.Cut_Short()));
            result.reason = NotWrittenReason::Bad_Header;
            return result;
        }
    }
    SmartypeRun run(source, kind, blocks_folder, formatted);
    std::string blocks_note;  // blocks left out of the blocks glossary for their length
    Show_Hourglass();
    try {
        if (include) {
            TGlossary blocks;
            blocks.Init(blocks_glossary);
            if (!Add_Title_Section(&blocks, blocks_glossary))
                throw Glossary_Error("Error in Glossary Creation");
            for (const std::string& file :
                 block_files(blocks_folder, Smartype_Block_Extension(kind)))
                run.Add_Block_File(blocks, file);
            result.left_out += blocks.Left_Out().size();
            Note_Full_Lists(blocks, result);
            if (!save(blocks)) {
                result.reason = NotWrittenReason::Save_Failed;
                return result;
            }
            blocks_note = Take_Left_Out_Note(blocks_glossary);
        }
        TGlossary glossary;
        glossary.Init(target);
        if (!Add_Title_Section(&glossary, source))
            throw Glossary_Error("Error in Glossary Creation");
        SmartypeEntries entries(bytes, kind);
        std::string text;
        while (entries.Next(text))
            run.Add_Entry(glossary, text, include);
        result.stopped_early = entries.Cut_Short();
        result.missing_blocks = run.Missing();
        if (blocks_folder.empty() && !result.missing_blocks.empty())
            say("There is no blocks folder beside the vocabulary: " +
                Plural(result.missing_blocks.size(), "block it names was", "blocks it names were") + " not found.");
        if (include)
            glossary.AddInclude(blocks_glossary);
        Note_Full_Lists(glossary, result);
        result.left_out += glossary.Left_Out().size();
        // The blocks glossary and the target are put in place together, or neither is.
        const bool written = save(glossary) && files.Commit();
        Show_Arrow();
        result.records = import_state().records;
        if (written) {
            const bool lossy = result.stopped_early || result.left_out > 0 || result.words_full ||
                               result.phrases_full || !result.records.Empty() || !result.missing_blocks.empty();
            result.status = lossy ? ConversionStatus::Written_With_Losses : ConversionStatus::Written;
            plat::ScreenText done = Conversion_Done_Text(target);
            if (!result.missing_blocks.empty())
                done += "\r\n\r\n" + Missing_Blocks_Text(result.missing_blocks);
            if (!blocks_note.empty())
                done += "\r\n\r\nThe blocks glossary " + plat::shown_name(blocks_glossary) + ":" + blocks_note;
            QuietMessageBox(0, done, kImporterCaption, plat::MB_OK);
        } else {
            result.reason = NotWrittenReason::Save_Failed;
        }
    } catch (const Silent_Abort&) {
        Show_Arrow();
        say("Glossary creation failed");
        result.reason = NotWrittenReason::Glossary_Not_Created;
        return result;
    } catch (const File_Error& e) {
        Show_Arrow();
        QuietMessageBox(0, e.shown(), caption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        result.reason = NotWrittenReason::Read_Error;
        return result;
    } catch (const Glossary_Error& e) {
        Show_Arrow();
        say(e.what());
        result.reason = NotWrittenReason::Read_Error;
        return result;
    }
    if (result.words_full)
        say("Words partially imported.");
    if (result.phrases_full)
        say("Phrases partially imported.");
    return result;
}

}  // namespace qx::imp
