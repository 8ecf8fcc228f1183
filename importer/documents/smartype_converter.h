#pragma once
// The Smartype import: a vocabulary (binary for Windows or DOS, or a text export) and, optionally, its blocks:
// longer texts kept one document per short form in a blocks folder (".doc" Word or RTF documents for the Windows
// vocabulary, ".bwp" WordPerfect documents for the DOS and text vocabularies).
//
// Contract:
// - The kind comes from the first bytes: a zero byte and "STEWin323" (Windows), a zero byte and "STEWPD51"
//   (DOS), "+" (text); anything else is "Not a Smartype file" and nothing is written. A text export (or a source
//   with a Unicode byte order mark) is made the glossary's text first, as the text lists are (text_source.h:
//   UTF-8, UTF-16, CR or LF line ends); one that is no text is refused.
// - The vocabulary is weighed before anything is written, the blocks glossary too, by the conversion run's rule:
//   one that yields no entry text (a binary header alone or with zeros or a letter behind it, a text export
//   without a "+ " line, a string cut before its end) is no vocabulary, "Not a Smartype file." and why. No
//   vocabulary is an empty list.
// - Binary vocabularies are read from offset 512: a group starts at a letter (class 1) that follows at least nine
//   zero bytes, when the ten bytes from it on are each zero or of class 1, 2, 5, 7 or 12 (bytes past the end
//   count as zero); it is read string by string (zero-terminated, at most 31,926 characters kept) up to an empty
//   string. Text vocabularies are lines "+ text" ended by CR LF (the last line may lack its end); other lines are
//   passed over. Input that ends inside a string loses that string and makes the result "written with losses".
// - Entry texts, trailing spaces removed: "<=>" makes a block reference (below); without "=" a text holding a
//   space becomes a phrase with initials and a single word a word entry; with "=" the short form is the folded
//   "-", "0"-"9", "_", "a"-"z" before the first "=" (at most 63) and the expansion the text after it, leading
//   spaces skipped, added by the conversion run's entry rules. In a text vocabulary a "=" as the last character
//   makes the whole text a word entry.
// - A block reference (include flag clear) names the block file: the blocks folder, the short form and the
//   kind's block extension, found without regard to case. A missing block keeps the text after the reference
//   followed by " ***"; so does one whose name is something else than a regular file (a folder, a FIFO, never
//   opened). Each is named in the result (`missing_blocks`, where it was looked for) and the completion message,
//   and makes the result one with losses; without a blocks folder the run says so once. A present block's text
//   becomes the expansion: formatted (flag set, ".doc" block) as a
//   rich-text entry with its display form - an RTF block read by the RTF reader, a Word document as its text with
//   its paragraphs; otherwise plain, through a working file of the run's own in the Temp folder (a private file,
//   platform/files/private_files.h: "extenso~", the process number, "~", six letters and digits, ".tmp"; deleted
//   after each use, also when the reading fails; those of killed runs are deleted by the next run that reads a
//   block), with every CR LF made a pilcrow and a final line break dropped. A ".doc" block that holds RTF is read
//   as RTF. A block whose text cannot be read ends the conversion with a message naming that block; nothing is
//   written.
// - Include flag set: the blocks glossary is built first from every block file of the folder with the kind's
//   extension (name order; short form from the file's base name), without a completion message; the target gets
//   an include of it and block references add nothing to the target (one whose block is not in the folder is
//   named as missing, as above). The blocks glossary and the target are written together (run_files.h): when
//   either cannot be written, neither is.
// - The source and every block file of the folder with the kind's extension are files the run reads: named as
//   the target or the blocks glossary (through any name), they are refused and nothing is written.
// - Saving, messages (captioned "Converting Smartype File: " and the source) and the result are those of the
//   conversion run (conversion_run.h). A rich-text entry too long for the main program is left out and named
//   in the completion message, never cut.
#include "importer/kernel/conversion_run.h"

#include <string>
#include <string_view>

namespace qx::imp {

enum class SmartypeKind { Not_Smartype, Windows, Dos, Text };

constexpr const char* kSmartypeCaption = "Converting Smartype File: ";
constexpr const char* kNotSmartypeFile = "Not a Smartype file";
// The working file of a block's text: "extenso~<process>~XXXXXX.tmp" in the Temp folder.
constexpr const char* kWorkingFilePrefix = "extenso~";
constexpr const char* kWorkingFileSuffix = ".tmp";
constexpr std::size_t kSmartypeStart = 512;
constexpr std::size_t kMaxSmartypeString = 31926;

SmartypeKind Smartype_Kind(std::string_view bytes);
// ".doc" for the Windows vocabulary, ".bwp" for the others.
const char* Smartype_Block_Extension(SmartypeKind kind);

// The entry texts of a vocabulary in file order, as they stand (trailing spaces kept).
class SmartypeEntries {
public:
    SmartypeEntries(std::string_view bytes, SmartypeKind kind);
    // The next entry text; false at the end of the input.
    bool Next(std::string& text);
    // The input ended inside a string, which was lost.
    bool Cut_Short() const { return cut_short_; }

private:
    bool next_binary(std::string& text);
    bool next_line(std::string& text);
    bool group_starts_at(std::size_t at) const;

    std::string_view bytes_;
    SmartypeKind kind_;
    std::size_t at_ = 0;
    bool in_group_ = false;
    bool cut_short_ = false;
};

// The path of an entry of `folder` named `name` without regard to case (an exact match first); "" when there is
// none. `folder` may end with a separator or not.
std::string Find_Without_Case(const std::string& folder, const std::string& name, bool want_folder);

// The command line's blocks folder: the folder of the source and its "BLOCKS" folder, found without regard to
// case, with a trailing separator; "" when there is none.
std::string Smartype_Blocks_Folder(const std::string& source);

ConversionResult Convert_Smartype_File(const std::string& source, const std::string& target,
                                       const std::string& blocks_folder, const std::string& blocks_glossary,
                                       bool include, bool formatted);

}  // namespace qx::imp
