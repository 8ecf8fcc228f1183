#pragma once
// The glossary of a conversion that keeps its source's short forms (Keep_Abbreviations): phrases only, each under
// its own short form, written condensed. It writes the very bytes that the glossary builder's SaveCondensed
// writes for a glossary holding a title section and these phrases, for a fraction of the work: the texts lie
// side by side in one buffer, one sort puts the entries in the order they are written, and the lines are made
// straight into the file's text.
//
// Contract:
// - `Kept_Phrases::Fits(source bytes, least entry bytes)`: whether a source of that size, whose entries take at
//   least that many bytes each, cannot fill a list (kMaxListRecords entries). Only such a source may be
//   converted here: this list is never full, and a conversion that might fill one goes through the builder.
//   `Kept_Phrases_For` gives a list where the source fits and none (the builder's) where it does not.
// - `Add(short form, expansion)` is TGlossary::AddPhrase with weight 0 and count 5: empty texts add nothing
//   (false); an expansion longer than kMaxExpansion is left out and its short form remembered (`Left_Out`); the
//   same short form with the same expansion again adds its count to the first. Short forms hold short-form
//   characters only (no zero byte), at most kMaxShortForm of them; both texts are copied.
// - `Save()` is TGlossary::SaveCondensed: the title section "[Glossary <base name of the title file>   5   6]"
//   (none for a name without a base name), no words, the phrase groups, "[end]"; written through
//   Save_Stream_To_File (with its read-only question). Without a title section and phrases, nothing is written
//   and the builder's box says the file is no glossary. The completion message's state (left out, written file,
//   entries) is set as the builder sets it.
#include "importer/kernel/conversion_run.h"
#include "platform/system/large_arrays.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

class QX_MemoryStream;

class Kept_Phrases : public Kept_Glossary {
public:
    // `name`: the file to write; `title_file`: the file whose base name titles it; `source_bytes`: the size of the
    // source, which bounds the texts.
    Kept_Phrases(std::string name, const std::string& title_file, std::size_t source_bytes);

    static bool Fits(std::size_t source_bytes, std::size_t least_entry_bytes);

    bool Add(std::string_view short_form, std::string_view expansion) override;
    const std::vector<std::string>& Left_Out() const override { return left_out_; }
    bool Save() override;

private:
    // Without initial values: the sort's room for as many records is then zeroed at once, not record by record.
    struct Entry {
        // The group (the short form's first two bytes), then the short form's length and its next five bytes:
        // what the order compares first.
        std::uint64_t key;
        std::uint64_t at;  // the short form, then the expansion, in the texts
        std::uint32_t expansion_size;
        std::int32_t count;
        std::int32_t letters;  // the expansion's characters that are not spaces
        std::uint32_t short_size;
    };
    std::string_view short_form(const Entry& entry) const;
    std::string_view expansion(const Entry& entry) const;
    void put_in_order();
    void write_to(QX_MemoryStream& stream) const;

    std::string name_;
    std::string title_;
    // The texts, one after another: read in sorted order, all over, which in a large array's 2 MB pages seldom
    // misses the address cache.
    std::vector<char, plat::ArrayAllocator<char>> texts_;
    std::vector<Entry> entries_;
    std::vector<std::string> left_out_;
};

// A converter's TextConverter::Kept_Glossary_For: kept phrases where the source `Fits` (its entries taking
// `least_entry_bytes` at least), else none.
std::unique_ptr<Kept_Glossary> Kept_Phrases_For(const std::string& name, const std::string& title_file,
                                                std::size_t source_bytes, std::size_t least_entry_bytes);

}  // namespace qx::imp
