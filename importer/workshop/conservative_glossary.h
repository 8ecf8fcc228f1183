#pragma once
// A glossary builder that keeps its phrases in the order they were first read: the "Remove Duplicates" way of
// condensing. A repeated phrase (same short form and expansion) merges into its first occurrence, which keeps
// its place.
//
// Contract:
// - `Conservative_Phrases_List`: the list's own order is the order of first reading. Beside it the list keeps a
//   sorted index (positions into its own order, in the builder's phrase order) through which a repeated phrase
//   finds its first occurrence; `Search(key, position)` tells whether an equal phrase is held and where.
// - `Conservative_Glossary::Init(name)`: the builder's Init with this list in place of the sorted one (made with
//   limit 10,000 and delta 5,000). When it cannot be made: "In Collection:" (string 962) after the name,
//   captioned "Attempt to open Glossary fails", error icon, and a silent abort.
// - `WriteTo` lays out the file as the builder does, except that the phrase section holds each phrase in the
//   list's own order as the builder's own phrase line ("{" count in 6 columns, weight in 6 columns, "} ", short
//   form, TAB, expansion), not grouped.
#include "importer/kernel/glossary_builder.h"

#include <cstdint>
#include <vector>

namespace qx::imp {

class Conservative_Phrases_List : public TPhrases_List {
public:
    Conservative_Phrases_List(std::int32_t limit, std::int32_t delta);

    bool Search(const TPhrase_Line& key, std::int32_t& position) const;
    std::int32_t Limit() const { return limit_; }
    std::int32_t Delta() const { return delta_; }

protected:
    void put_in_order(Records& items, Order& order, std::size_t first_new, bool again) const override;

private:
    std::int32_t limit_;
    std::int32_t delta_;
    // Positions into the list's own order, sorted by the phrases they point at.
    mutable std::vector<std::int32_t> positions_;
};

class Conservative_Glossary : public TGlossary {
public:
    void Init(const std::string& name);
    bool WriteTo(QX_MemoryStream& stream) override;
};

}  // namespace qx::imp
