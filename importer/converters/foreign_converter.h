#pragma once
// The base of the converters of binary foreign formats: the run loads the source, lets the subclass check and
// skip its header and read one raw entry at a time, normalises each entry into the Importer's own glossary
// object and writes it as plain entry lines (no counts).
//
// Contract:
// - A subclass gives `Kind_Name` (shown in the caption "Converting <kind> File: <source>"), `Check_Header`,
//   `Skip_Header` (positions `stream` on the first entry) and `Read_Entry`, which reads one entry from `stream`
//   into the raw fields and answers whether they hold one. Each call must consume at least one byte: a call
//   that consumes nothing ends the reading (a faulty source must not hang the run).
// - Normalising: the short form folded, "+" made "-", only "-", "0"-"9", "_" and "a"-"z" kept, at most 63; the
//   display form (at most 255 characters) and the expansion without LF and with each CR as the pilcrow. An
//   expansion longer than 16,000 characters is left out and named in the completion message. An entry is added
//   (to the phrases, also a one-word expansion) when its short form has 2 characters or more and its expansion
//   is not empty.
// - A subclass notes each damaged entry it had to leave out in `damaged` (where it was, and its short form when
//   known); the completion message counts them and names the first 20. The run counts the entries read whole
//   that hold some text and weighs the source by the rule every conversion shares (Refused_Source,
//   conversion_run.h): a source with no such entry that is no empty list of its format (`Empty_List`), or with
//   more damaged places than whole entries, is refused: "Incorrect file format. Conversion failed." and why;
//   nothing is written.
// - `Run_Foreign_Converter` answers whether the target was written (`failure` says why not). "Error opening file",
//   "Incorrect file format. Conversion failed." and "Failed to create Quillex glossary" end it without writing; a
//   failed write shows its own box, and so does a target that is the source (run_files.h). All go through
//   QuietMessageBox, owned by the converter's owner; the completion message is captioned "Importer".
#include "importer/kernel/importer_glossary.h"
#include "importer/kernel/streams.h"
#include "platform/text/screen_text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

enum class ForeignFailure { None, Source_Unreadable, Bad_Header, Glossary_Not_Created, Save_Failed };

class foreignConverterT {
public:
    explicit foreignConverterT(std::uint32_t owner) : owner(owner) {}
    virtual ~foreignConverterT() = default;
    foreignConverterT(const foreignConverterT&) = delete;
    foreignConverterT& operator=(const foreignConverterT&) = delete;

    virtual std::string Kind_Name() const = 0;
    virtual bool Check_Header() = 0;
    virtual void Skip_Header() = 0;
    virtual bool Read_Entry() = 0;
    // Whether the source, its header skipped, is a list of no entries that its format writes (a header that says
    // it holds none, say): such a source is written, as the empty list it is. None by default.
    virtual bool Empty_List() const { return false; }

    // The current entry into short_form, display_form and expansion; false when it is left out for its length.
    bool Normalise_Entry();

    std::uint32_t owner = 0;
    std::string source;
    std::string target;
    plat::ScreenText caption;  // names the source as it is written
    std::unique_ptr<glossaryT> glossary;
    // The entry normalised: the short form made here; the display form and the expansion are the raw fields
    // themselves when they need no change (most do not), else texts of the converter's own.
    std::string short_form;
    std::string_view expansion;
    std::string_view display_form;
    // The source as loaded (its size is that of its bytes); the readers take their fields from its bytes.
    QX_MemoryStream stream;
    // The entry as Read_Entry found it: views of the stream's bytes, or of texts the subclass keeps, valid until
    // the next Read_Entry.
    std::string_view raw_short_form;
    std::string_view raw_display_form;
    std::string_view raw_expansion;
    // Read_Entry may say that it found no CR or LF in raw_expansion (the run clears it before each entry):
    // normalising then takes the text as it stands.
    bool raw_expansion_unbroken = false;
    // Short forms of the entries left out for their length.
    std::vector<std::string> left_out;
    // The damaged entries that were left out.
    std::vector<std::string> damaged;
    // The entries read whole that hold some text (counted by the run).
    std::size_t whole_records = 0;
    ForeignFailure failure = ForeignFailure::None;

private:
    std::string display_room_;
    std::string expansion_room_;
};

bool Run_Foreign_Converter(foreignConverterT& converter, const std::string& source, const std::string& target);

}  // namespace qx::imp
