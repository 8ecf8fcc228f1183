#pragma once
// The reader of AutoCorrect list files (".acl"): the names and values of a word processor's automatic
// corrections. It stands alone (bytes in, entries out) so that every import of such lists reads them alike.
//
// Contract:
// - Two layouts, told apart by the first three bytes: 3, 0, 149 is the 8-bit layout, 4, 0 or 1, 150 the 16-bit
//   layout; anything else is no list (`Layout` gives Unknown and `Next` gives nothing).
// - 8-bit: records from byte 19, each a zero byte, the name's length (1 to 32) and its bytes, then a zero byte,
//   the value's length (1 to 255) and its bytes.
// - 16-bit: two-byte characters from byte 0, of which only the low byte counts, forming zero-terminated strings.
//   Reading starts at the first character, from byte 16 on, that follows a zero character and is below 33. A
//   name is a string that opens with a character from 1 to 31 (not part of the name, at most 33 characters after
//   it); strings opening otherwise are passed over. The value is the string after it, without its first
//   character, at most 1,001 characters; a character 25 in it is an apostrophe.
// - `Next` gives the entries in file order, the name and value as the file holds them (no folding, no line-break
//   changes). It ends at the end of the input (`End_Of_Input`), inside an entry (`Cut_Inside_Entry`: that entry
//   is lost; so also a lone byte after the last whole 16-bit character), or at the first byte that breaks the
//   rules above (`Rule_Broken`: a wrong byte, a length out of range, a name or value too long, an empty name).
//   Nothing is copied before its length is known to fit. An 8-bit record whose name or value holds a NUL byte
//   (no text holds one; the 16-bit strings end at theirs) is passed over and its place noted (`Damaged`).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

enum class AutoCorrectLayout { Unknown, Eight_Bit, Sixteen_Bit };
enum class AutoCorrectEnd { Not_Yet, End_Of_Input, Cut_Inside_Entry, Rule_Broken };

struct AutoCorrectEntry {
    std::string name;
    std::string value;
};

AutoCorrectLayout AutoCorrect_Layout(std::string_view bytes);
// The bytes of the layout's header, before the first place an entry may start (19 for the 8-bit layout, 16 for
// the 16-bit one; 0 for no list): a file shorter than that is cut inside its header.
std::size_t AutoCorrect_Header_Size(AutoCorrectLayout layout);

class AutoCorrectReader {
public:
    explicit AutoCorrectReader(std::string_view bytes);

    AutoCorrectLayout Layout() const { return layout_; }
    // The next entry; false when the list has ended (`End` says how).
    bool Next(AutoCorrectEntry& entry);
    // The same as views, valid until the next call: of the list's own bytes in the 8-bit layout (which holds the
    // texts as they are, so nothing is copied), of `room`'s texts in the 16-bit one.
    bool Next(AutoCorrectEntry& room, std::string_view& name, std::string_view& value);
    AutoCorrectEnd End() const { return end_; }
    // Where the records left out as damaged start (a text holding a NUL or another control byte), in file order;
    // damaged records in a row are one place, named where the first begins.
    const std::vector<std::size_t>& Damaged() const { return damaged_; }
    // The byte at which reading stands (where it stopped, once ended).
    std::size_t Offset() const { return at_; }

private:
    bool next_8bit(std::string_view& name, std::string_view& value);
    bool next_8bit_record(std::string_view& name, std::string_view& value);
    bool next_16bit(AutoCorrectEntry& entry);
    bool next_16bit_record(AutoCorrectEntry& entry);
    bool stop(AutoCorrectEnd how);
    // The low byte of the 16-bit character at `at_`; false when no whole character is left.
    bool unit(unsigned char& c) const;

    std::string_view bytes_;
    AutoCorrectLayout layout_ = AutoCorrectLayout::Unknown;
    AutoCorrectEnd end_ = AutoCorrectEnd::Not_Yet;
    std::size_t at_ = 0;
    std::vector<std::size_t> damaged_;
};

}  // namespace qx::imp
