#pragma once
// The glossary builder: every glossary the Importer makes from a foreign source, a table or a workshop pass is
// collected in a TGlossary and written as a glossary file in one go. Repeated entries merge (their counts add
// up); words and phrases keep their own ordered lists; the phrases are written through the phrase writer
// (phrase_writer.h), which groups them by the first two characters of their short forms.
//
// Contract:
// - `Init(name)` names the file to write (also the prefix of the builder's boxes); an empty name throws
//   Silent_Abort. Every other operation needs it first.
// - `AddWord(count, short form, expansion)`: the key is the folded first character of the short form. An entry
//   with the same key and the very same expansion takes the count into its own; otherwise the word is added.
//   `AddPhrase(weight, count, expansion, short form)`: an entry with the same short form and expansion takes
//   both numbers into its own. Empty texts add nothing (false).
// - An expansion longer than kMaxExpansion (16,000) characters is left out: the main program would refuse the
//   line, and a line over its line limit would stop a whole load. Such entries are remembered (`Left_Out()`),
//   and `Save` hands their short forms to the completion message of the file (importer_boxes.h).
// - Each list takes at most kMaxListRecords records; an add beyond that shows " ... too many words." (string
//   967) after the name, captioned "Attempt to open Glossary fails", and gives false. The entries a full list
//   refused are counted (`Refused_Words`, `Refused_Phrases`), also those refused before they reached the list
//   (`Refuses_Word`, `Refuses_Phrase`).
// - Adding is O(log n) amortised: records are appended and the list is sorted (and merged) once when it is
//   read, in the order described at Compare_Word_Lines and Compare_Phrase_Lines. A record holds views of its
//   texts, which the list keeps in large blocks of its own; records are kept in blocks as well, so neither a
//   text nor a record is copied as the list grows. Sorting goes through one index array of ordering keys made
//   once per record (the leading bytes of what the order compares first); only records with equal keys are
//   compared whole, and records whose keys agree are first told apart by their next bytes. The records never
//   move: the list's order is an array of their positions, which reading and writing walk.
// - `Save` writes the file (creating it anew, atomically, through Buffered_Text and Save_Stream_To_File with
//   its read-only question) and gives true when it was written. A glossary without sections, words and phrases
//   is not written: string 251 after the name. `SaveCondensed` is Save with the phrases written condensed.
// - `WriteTo` lays out the file (CR LF line ends): the section lines, two empty lines, "[Words]" and an empty
//   line, the word lines, an empty line and "[Phrases]", the phrase groups, an empty line, "[end]" and two empty
//   lines, then each include line followed by an empty line. The workshop derives from TGlossary and replaces it.
#include "core/collections/glossary_entry.h"
#include "importer/kernel/bucket_sort.h"
#include "importer/kernel/streams.h"
#include "platform/system/large_arrays.h"

#include <algorithm>
#include <bit>
#include <compare>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qx::imp {

constexpr std::int32_t kMaxListRecords = 2000000;

// The silent end of an action: whoever runs the action swallows it without a box.
class Silent_Abort : public std::exception {
public:
    const char* what() const noexcept override { return "aborted"; }
};

struct TGlossary_Section {
    std::string name;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

struct TInclude_Section {
    std::string name;
};

// A record's texts are views: the list that holds the record keeps the bytes for as long as it lives.
struct TWord_Line {
    std::string_view expansion;
    char short_form = 0;
    std::int32_t count = 0;
};

struct TPhrase_Line {
    std::string_view expansion;
    std::string_view short_form;
    std::int32_t count = 0;
    std::int32_t weight = 0;
    // The first two characters of the short form: the phrase writer's group.
    std::string_view key() const { return short_form.substr(0, 2); }
};

// "[Glossary Name   5   6]": the name, then each number right-aligned in 4 columns.
std::string Section_Line_Text(const TGlossary_Section& section);
// "[include Name]".
std::string Include_Line_Text(const TInclude_Section& include);
// "{" count in 6 columns "} ", the short character, TAB, the expansion.
std::string Word_Line_Text(const TWord_Line& line);
// The workshop's form of a phrase line: "{" count in 6 columns, weight in 6 columns, "} ", short form, TAB,
// expansion.
std::string Phrase_Line_Text(const TPhrase_Line& line);

// Words: by short character; then the expansions compared without case (ASCII letters as capitals), where
// expansions that differ so are ordered by their folded first 260 characters when those differ; expansions equal
// without case are ordered by their bytes. Zero only for identical entries.
int Compare_Word_Lines(const TWord_Line& a, const TWord_Line& b);
// Phrases, all in byte order: with `by_short`, short forms then expansions; otherwise keys, expansions, then short
// forms. Zero only for the same short form and expansion.
int Compare_Phrase_Lines(const TPhrase_Line& a, const TPhrase_Line& b, bool by_short);

// Merged counts and weights stop at the limits of their 32 bits instead of wrapping round.
inline std::int32_t Saturated_Sum(std::int32_t a, std::int32_t b)
{
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

// The leading bytes of what an order compares first, as two numbers compared in turn. (Not cleared when made
// without values: room for keys that are all written before they are read is not cleared first.)
struct Order_Key {
    std::uint64_t high;
    std::uint64_t low;
    friend auto operator<=>(const Order_Key&, const Order_Key&) = default;
};

inline void prefetch_texts(const TWord_Line& line)
{
    __builtin_prefetch(line.expansion.data());
}

inline void prefetch_texts(const TPhrase_Line& line)
{
    __builtin_prefetch(line.short_form.data());
    __builtin_prefetch(line.expansion.data());
}

// A store's blocks are large arrays (platform/system/large_arrays.h): writing and sorting walk records and texts
// in an order all over the store, which misses the address cache far less often in 2 MB pages, and fresh room
// costs one page fault per 2 MB.
constexpr std::size_t kStoreBlockBytes = std::size_t{2} << 20;

struct Free_Store_Block {
    std::size_t bytes;
    void operator()(void* block) const { plat::free_array(block, bytes); }
};

// The sort's own arrays (a record's place and keys, the order) run to megabytes for a large list: as large arrays
// they cost a page fault per 2 MB when first filled, and never depend on how the heap happens to have grown by
// then (a process that converts again would otherwise map, fault in and give back every one of them afresh).
template <class T>
using Large_Vector = std::vector<T, plat::ArrayAllocator<T>>;

// Texts kept in blocks that never move, so views of them hold until the store goes.
class TText_Store {
public:
    std::string_view Keep(std::string_view text)
    {
        // Most texts fit in the block being filled: kept at once, without a call.
        if (text.size() > left_ || text.empty())
            return keep_elsewhere(text);
        std::memcpy(free_, text.data(), text.size());
        const std::string_view kept(free_, text.size());
        free_ += text.size();
        left_ -= text.size();
        size_ += text.size();
        return kept;
    }
    // The bytes of every text kept.
    std::size_t Size() const { return size_; }

private:
    std::string_view keep_elsewhere(std::string_view text);

    std::size_t size_ = 0;
    std::vector<std::unique_ptr<char[], Free_Store_Block>> blocks_;
    char* free_ = nullptr;
    std::size_t left_ = 0;
};

// Records in blocks of a fixed size: growing adds a block and never moves the records already held.
template <class Line>
class TRecord_Store {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Line& operator[](std::size_t index) { return blocks_[index >> kShift][index & kMask]; }
    const Line& operator[](std::size_t index) const { return blocks_[index >> kShift][index & kMask]; }
    void push_back(const Line& line)
    {
        if (size_ == blocks_.size() << kShift)
            blocks_.emplace_back(static_cast<Line*>(plat::allocate_array(kBlock * sizeof(Line))),
                                 Free_Store_Block{kBlock * sizeof(Line)});
        // Records are plain values (views and numbers): a block's room needs no clearing before use.
        ::new (static_cast<void*>(&(*this)[size_])) Line(line);
        ++size_;
    }
    // Only shrinks: the records from `size` on are dropped (their blocks are kept for later records).
    void resize(std::size_t size) { size_ = std::min(size, size_); }
    void swap(TRecord_Store& other) noexcept
    {
        blocks_.swap(other.blocks_);
        std::swap(size_, other.size_);
    }

private:
    static_assert(std::is_trivially_copyable_v<Line> && std::is_trivially_destructible_v<Line>);
    // As many records as a 2 MB block holds, rounded down to a power of two.
    static constexpr unsigned kShift = std::bit_width(kStoreBlockBytes / sizeof(Line)) - 1;
    static constexpr std::size_t kBlock = std::size_t{1} << kShift;
    static constexpr std::size_t kMask = kBlock - 1;
    std::vector<std::unique_ptr<Line[], Free_Store_Block>> blocks_;
    std::size_t size_ = 0;
};

// An ordered list of records, filled by appending and put in order (equal records merged) when read. A record's
// address holds until the list is next changed.
template <class Line>
class TLine_List {
public:
    using Records = TRecord_Store<Line>;

    // The records in order (sorting and merging what was appended since the last read).
    std::int32_t Count() const;
    const Line& operator[](std::int32_t index) const;
    template <class F>
    void For_Each(F&& f) const
    {
        normalise();
        // The records stay where they were appended: the walk follows the order's positions, asking for the
        // records a few steps ahead so that their scattered places are on their way by the time they are read.
        // The texts of a record are asked for once the record itself has come, half as many steps ahead.
        constexpr std::size_t kAhead = 32;
        constexpr std::size_t kTextsAhead = kAhead / 2;
        const std::size_t n = order_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kAhead < n) {
                // A record may straddle two cache lines: both are asked for.
                const Line& ahead = items_[order_[i + kAhead]];
                __builtin_prefetch(&ahead);
                __builtin_prefetch(reinterpret_cast<const char*>(&ahead + 1) - 1);
            }
            if (i + kTextsAhead < n)
                prefetch_texts(items_[order_[i + kTextsAhead]]);
            f(items_[order_[i]]);
        }
    }
    // Records held, counting appended ones not yet merged.
    std::size_t Raw_Count() const { return order_.size() + (items_.size() - seen_); }
    // The bytes of the texts kept, merged ones included: room enough for writing every record's texts.
    std::size_t Text_Bytes() const { return texts_.Size(); }

protected:
    // The line's texts are copied into the list's own store first.
    void append(const Line& line) { items_.push_back(line); }
    std::string_view keep(std::string_view text) { return texts_.Keep(text); }
    virtual int compare(const Line& a, const Line& b) const = 0;
    // A key of the order: a record whose key is below another's comes before it in `compare`'s order; records
    // with equal keys are compared whole.
    virtual Order_Key order_key(const Line&) const { return {}; }
    // For records whose keys up to `depth` - 1 (0 being order_key) are all equal: the next key of the order,
    // the bytes that follow those the earlier keys held. False when the record's text holds none of them; and
    // an order without further keys gives false always (records with equal keys are then compared whole).
    virtual bool deeper_key(const Line&, std::size_t /*depth*/, Order_Key& /*key*/) const { return false; }
    // Where the bytes of that key lie (a hint for reading them early; null for none).
    virtual const void* deeper_bytes(const Line&, std::size_t /*depth*/) const { return nullptr; }
    // The first kKeysAhead deeper keys at once (depths 1, 2, ...; zero keys past the text's end), taken while
    // the records are read in the order they lie: the deep levels then read them from one array instead of each
    // record's text in scattered order. Gives order_key, from the same read of the text. Only for an order with
    // further keys (has_keys_ahead).
    static constexpr std::size_t kKeysAhead = 2;
    using Keys_Ahead = Order_Key[kKeysAhead];
    virtual bool has_keys_ahead() const { return false; }
    virtual Order_Key keys_ahead(const Line& line, Keys_Ahead& /*keys*/) const { return order_key(line); }
    virtual void merge_into(Line& kept, const Line& equal) const = 0;
    // True when the order itself changed since the last sort (the list is then sorted whole).
    virtual bool order_changed() const { return false; }
    // The list's order: the positions of its records in `items`, in order. A record merged into another stays in
    // the store, but no position points at it.
    using Order = Large_Vector<std::uint32_t>;
    // Puts items[first_new, end) into `order`, which holds the others in order (with `again`, the order itself
    // changed: every record the order holds is placed anew). By default sorted, equal records merged into one.
    // A list that keeps its own order (the workshop's condense) replaces this.
    virtual void put_in_order(Records& items, Order& order, std::size_t first_new, bool again) const;
    // A record's place in the sort: its key and where it lies.
    struct Place {
        Order_Key key;
        std::uint32_t at;
        // Whether the record may equal the one placed before it: false once a key of theirs differs.
        // (A whole word, so that a place is copied in two even pieces: an odd piece stalls the sort's reads of
        // what it has just written.)
        std::uint32_t tied = true;
    };
    // True when order_key begins with two characters of 12 bits each (the phrase writer's group).
    virtual bool key_begins_with_group() const { return false; }
    // Sorts places by key (places with equal keys in no particular order); with `group`, the keys begin with a
    // group (above).
    static void sort_by_key(Large_Vector<Place>& places, bool group);
    // The keys taken ahead of the records from `from` on, by position.
    struct Ahead {
        std::size_t from = 0;
        std::unique_ptr<Keys_Ahead[], Free_Store_Block> keys{nullptr, Free_Store_Block{0}};
    };
    // Puts each run of places with equal keys in [first, last) (sorted by key) in the order of the records, and
    // marks which places may be tied with the one before. The places of a run take deeper keys on the way:
    // with `keep_keys` they get their own back, otherwise they are left holding any. `spare` holds room for
    // as many places, for the sorts on the way.
    void order_equal_keys(Place* first, Place* last, std::size_t depth, const Records& items, const Ahead& ahead,
                          Place* spare, bool keep_keys) const;
    // Drops the records no position points at, when they are many: the rest keep their order of appending.
    static void drop_merged(Records& items, Order& order);
    void normalise() const;

public:
    virtual ~TLine_List() = default;

private:
    TText_Store texts_;
    mutable Records items_;
    mutable Order order_;
    mutable std::size_t seen_ = 0;  // items_[0, seen_) are in order_ or merged away
};

class TWords_List : public TLine_List<TWord_Line> {
public:
    void Add(std::int32_t count, char short_form, std::string_view expansion);

protected:
    int compare(const TWord_Line& a, const TWord_Line& b) const override { return Compare_Word_Lines(a, b); }
    Order_Key order_key(const TWord_Line& line) const override;
    void merge_into(TWord_Line& kept, const TWord_Line& equal) const override
    {
        kept.count = Saturated_Sum(kept.count, equal.count);
    }
};

// Ordered by Compare_Phrase_Lines with the program-wide Phrases_By_Short as it is when the list is read.
class TPhrases_List : public TLine_List<TPhrase_Line> {
public:
    void Add(std::int32_t weight, std::int32_t count, std::string_view expansion, std::string_view short_form);

protected:
    int compare(const TPhrase_Line& a, const TPhrase_Line& b) const override;
    Order_Key order_key(const TPhrase_Line& line) const override;
    bool deeper_key(const TPhrase_Line& line, std::size_t depth, Order_Key& key) const override;
    const void* deeper_bytes(const TPhrase_Line& line, std::size_t depth) const override;
    // Short forms seldom run past the first key; expansions by group often do.
    bool has_keys_ahead() const override { return !by_short_; }
    Order_Key keys_ahead(const TPhrase_Line& line, Keys_Ahead& keys) const override;
    void merge_into(TPhrase_Line& kept, const TPhrase_Line& equal) const override;
    bool order_changed() const override;
    bool key_begins_with_group() const override { return !by_short_; }

private:
    mutable bool by_short_ = false;
};

class TGlossary {
public:
    TGlossary();
    virtual ~TGlossary();
    TGlossary(const TGlossary&) = delete;
    TGlossary& operator=(const TGlossary&) = delete;

    void Init(const std::string& name);

    // The Importer passes 6 and 5: its title lines end with 5 and 6.
    bool AddSection(std::uint32_t second, std::uint32_t first, const std::string& name);
    bool AddInclude(const std::string& file_name);
    bool AddWord(std::int32_t count, std::string_view short_form, std::string_view expansion);
    bool AddPhrase(std::int32_t weight, std::int32_t count, std::string_view expansion,
                   std::string_view short_form);

    // The list holds kMaxListRecords records (after merging); the kit's builders then add nothing, without a box
    // (they count what they refuse, through Refuses_Word and Refuses_Phrase).
    // (Asked at every entry: a list holding fewer records, merged ones counted, is not full, without a call.)
    bool Word_List_Full() const
    {
        return words_->Raw_Count() >= static_cast<std::size_t>(kMaxListRecords) && full_after_merging(*words_);
    }
    bool Phrase_List_Full() const
    {
        return phrases_->Raw_Count() >= static_cast<std::size_t>(kMaxListRecords) && full_after_merging(*phrases_);
    }
    // Whether the list is full, counting the entry it then refuses: asked by whoever would add one, so that the
    // run can say how many a full list left out.
    bool Refuses_Word()
    {
        const bool full = Word_List_Full();
        refused_words_ += full;
        return full;
    }
    bool Refuses_Phrase()
    {
        const bool full = Phrase_List_Full();
        refused_phrases_ += full;
        return full;
    }
    // The entries refused so because their list was full.
    std::size_t Refused_Words() const { return refused_words_; }
    std::size_t Refused_Phrases() const { return refused_phrases_; }

    bool Save();
    bool SaveCondensed();
    virtual bool WriteTo(QX_MemoryStream& stream);

    const std::string& Name() const { return name_; }
    bool Condense() const { return condense_; }
    const TWords_List& Words() const { return *words_; }
    const TPhrases_List& Phrases() const { return *phrases_; }
    const std::vector<TGlossary_Section>& Sections() const { return sections_; }
    const std::vector<TInclude_Section>& Includes() const { return includes_; }
    // Short forms of the entries left out for their length, in the order they came.
    const std::vector<std::string>& Left_Out() const { return left_out_; }

protected:
    // A glossary class of its own may keep its phrases in a list of its own kind (made empty, before any add).
    void Replace_Phrase_List(std::unique_ptr<TPhrases_List> list) { phrases_ = std::move(list); }

private:
    template <class List>
    static bool full_after_merging(const List& list)
    {
        return list.Count() >= kMaxListRecords;
    }
    bool refuse_full(std::size_t records);
    // True, with the short form noted, for an expansion too long to keep. (Asked of every entry added, in place:
    // most expansions are far shorter.)
    bool left_out(std::string_view short_form, std::string_view expansion)
    {
        if (expansion.size() <= static_cast<std::size_t>(kMaxExpansion))
            return false;
        left_out_.emplace_back(short_form);
        return true;
    }

    std::unique_ptr<TWords_List> words_;
    std::unique_ptr<TPhrases_List> phrases_;
    std::vector<TGlossary_Section> sections_;
    std::vector<TInclude_Section> includes_;
    std::string name_;
    bool condense_ = false;
    std::vector<std::string> left_out_;
    std::size_t refused_words_ = 0;
    std::size_t refused_phrases_ = 0;
};

// --- template members ---

template <class Line>
void TLine_List<Line>::normalise() const
{
    const bool again = order_changed();
    if (!again && seen_ == items_.size())
        return;
    put_in_order(items_, order_, seen_, again);
    seen_ = items_.size();
}

template <class Line>
void TLine_List<Line>::put_in_order(Records& items, Order& order, std::size_t first_new, bool again) const
{
    // One index array of keys: the records are compared whole only where their keys are equal, and equal
    // records keep the order they came in (the merged numbers add up in that order). The records themselves
    // never move: the order is a list of their positions, which is what the writer walks.
    Large_Vector<Place> placed;
    Large_Vector<Place> fresh(items.size() - first_new + (again ? order.size() : 0));
    Ahead ahead;
    if (has_keys_ahead()) {
        ahead.from = again ? 0 : first_new;
        const std::size_t bytes = (items.size() - ahead.from) * sizeof(Keys_Ahead);
        ahead.keys = {static_cast<Keys_Ahead*>(plat::allocate_array(bytes)), Free_Store_Block{bytes}};
    }
    // The records to sort, with their keys (all of them from the record's text while it is at hand). A place is
    // made where it stays: one made aside and copied is read back in other pieces than it was written in, which
    // stalls the copy.
    auto place = [&](Place& made, std::uint32_t at) {
        made.key = order_key(items[at]);
        made.at = at;
    };
    Place* fresh_next = fresh.data();
    auto place_ahead = [&](std::uint32_t at) {
        Place& made = *fresh_next++;
        made.key = ahead.keys ? keys_ahead(items[at], ahead.keys[at - ahead.from]) : order_key(items[at]);
        made.at = at;
    };
    if (again) {
        for (const std::uint32_t at : order)
            place_ahead(at);
    } else {
        placed.reserve(order.size() + items.size() - first_new);
        placed.resize(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            place(placed[i], order[i]);
    }
    for (std::size_t i = first_new; i < items.size(); ++i)
        place_ahead(static_cast<std::uint32_t>(i));
    sort_by_key(fresh, key_begins_with_group());
    // The ordered part is in order already; only what came after it is sorted, then the two merged. Sorted
    // alone, the records' keys tell which neighbours may be equal; merged, any two with equal keys may be.
    const bool ties_marked = placed.empty();
    {
        Large_Vector<Place> spare(fresh.size());
        order_equal_keys(fresh.data(), fresh.data() + fresh.size(), 1, items, ahead, spare.data(), !ties_marked);
    }
    if (ties_marked) {
        placed.swap(fresh);
    } else {
        auto before = [&](const Place& a, const Place& b) {
            if (a.key != b.key)
                return a.key < b.key;
            const int c = compare(items[a.at], items[b.at]);
            return c != 0 ? c < 0 : a.at < b.at;
        };
        const auto middle = static_cast<std::ptrdiff_t>(placed.size());
        placed.insert(placed.end(), fresh.begin(), fresh.end());
        std::inplace_merge(placed.begin(), placed.begin() + middle, placed.end(), before);
    }
    // Equal records are neighbours now: the first takes the others' numbers.
    order.clear();
    order.reserve(placed.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const bool tied = ties_marked ? placed[i].tied : placed[i].key == placed[kept].key;
        if (i > 0 && tied && compare(items[placed[kept].at], items[placed[i].at]) == 0) {
            merge_into(items[placed[kept].at], items[placed[i].at]);
        } else {
            kept = i;
            order.push_back(placed[i].at);
        }
    }
    drop_merged(items, order);
}

template <class Line>
void TLine_List<Line>::sort_by_key(Large_Vector<Place>& places, bool group)
{
    // Places with equal keys are put in order by order_equal_keys, which follows: the sort leaves them as they
    // fall. Each bucket is sorted by the keys' bytes (texts' leading bytes spread over few values).
    const auto by_bytes = [](Place* first, Place* last, Place* spare) {
        Radix_Sort(first, last, spare, [](const Place& place) -> const Order_Key& { return place.key; });
    };
    if (group) {
        // A bucket a group: the first character (a byte and one, 0 for none) above the second, each held to
        // 255 so that the buckets keep the order (all groups from a first byte of 254 on share the last).
        Bucket_Sort_Parts(
            places,
            [](const Place& place) -> std::size_t {
                const auto first = static_cast<std::size_t>(place.key.high >> 52);
                const auto second = static_cast<std::size_t>(place.key.high >> 40 & 0xFFF);
                return first >= 255 ? 0xFFFF : first << 8 | std::min<std::size_t>(second, 255);
            },
            by_bytes);
        return;
    }
    // The first two bytes of a key: a word's short character and first letter, or a short form's first two.
    Bucket_Sort_Parts(
        places, [](const Place& place) { return static_cast<std::size_t>(place.key.high >> 48); }, by_bytes);
}

template <class Line>
void TLine_List<Line>::drop_merged(Records& items, Order& order)
{
    // Merged records only cost room; once they outnumber the others, the rest move down over them.
    const std::size_t merged = items.size() - order.size();
    if (merged <= order.size() + (std::size_t{1} << 16))
        return;
    Large_Vector<std::uint32_t> moved_to(items.size(), UINT32_MAX);
    for (const std::uint32_t at : order)
        moved_to[at] = 0;
    std::uint32_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (moved_to[i] == UINT32_MAX)
            continue;
        moved_to[i] = kept;
        if (kept != i)
            items[kept] = items[i];
        ++kept;
    }
    items.resize(kept);
    for (std::uint32_t& at : order)
        at = moved_to[at];
}

template <class Line>
void TLine_List<Line>::order_equal_keys(Place* first, Place* last, std::size_t depth, const Records& items,
                                        const Ahead& ahead, Place* spare, bool keep_keys) const
{
    // Many records may share the leading bytes the key holds (phrases that begin alike): comparing them whole
    // would read their texts again at every step of the sort, so they are sorted by their next bytes first,
    // as far as those go. Past kDeepestKey, or where no text goes on, the records are compared whole.
    constexpr std::size_t kDeepestKey = 16;
    for (Place* run = first; run != last;) {
        Place* end = run + 1;
        while (end != last && end->key == run->key)
            ++end;
        // A run's first record differs from the one before (their keys do); the others are told apart below.
        run->tied = false;
        const std::size_t size = static_cast<std::size_t>(end - run);
        if (size > 1) {
            // The run's places take their next keys where they lie: the keys they held are all the same, and
            // only the caller that asks for them gets them back.
            const Order_Key shared = run->key;
            bool more = false;
            if (ahead.keys && depth <= kKeysAhead) {
                // One read each, in one array, asked for a few places ahead (past the run too: the runs that
                // follow are read next). A key of zeros also stands for no bytes left: where all are zero, the
                // records are compared whole (a text of zero bytes there is only compared the slower way).
                constexpr std::size_t kKeysEarly = 16;
                const auto reach = static_cast<std::size_t>(last - run);
                for (std::size_t i = 0; i < size; ++i) {
                    if (i + kKeysEarly < reach)
                        __builtin_prefetch(&ahead.keys[run[i + kKeysEarly].at - ahead.from][depth - 1]);
                    Place& place = run[i];
                    place.key = ahead.keys[place.at - ahead.from][depth - 1];
                    more = more || (place.key.high | place.key.low) != 0;
                }
            } else {
                // The records lie scattered in sorted order: each is asked for ahead of its turn, and so are the
                // bytes its key will read, so the misses overlap instead of coming one after another.
                constexpr std::size_t kAhead = 8;
                for (std::size_t i = 0; i < size && i < 2 * kAhead; ++i)
                    __builtin_prefetch(&items[run[i].at]);
                for (std::size_t i = 0; i < size; ++i) {
                    if (i + 2 * kAhead < size)
                        __builtin_prefetch(&items[run[i + 2 * kAhead].at]);
                    if (i + kAhead < size)
                        __builtin_prefetch(deeper_bytes(items[run[i + kAhead].at], depth));
                    Place& place = run[i];
                    more = (depth <= kDeepestKey && deeper_key(items[place.at], depth, place.key)) || more;
                }
            }
            if (more) {
                // Records whose keys so far are equal: their next bytes are in no order. Records whose next keys
                // are equal too are put in order one level down, so the sort leaves them as they fall: texts
                // that go on alike for a long way (phrases of the same words) are then gathered in one pass at
                // each level, not sorted again.
                Radix_Sort(run, end, spare, [](const Place& place) -> const Order_Key& { return place.key; });
                order_equal_keys(run, end, depth + 1, items, ahead, spare, false);
            } else {
                std::sort(run, end, [&](const Place& a, const Place& b) {
                    const int c = compare(items[a.at], items[b.at]);
                    return c != 0 ? c < 0 : a.at < b.at;
                });
                for (Place* place = run + 1; place != end; ++place)
                    place->tied = true;
            }
            if (keep_keys)
                for (Place* place = run; place != end; ++place)
                    place->key = shared;
        }
        run = end;
    }
}

template <class Line>
std::int32_t TLine_List<Line>::Count() const
{
    normalise();
    return static_cast<std::int32_t>(order_.size());
}

template <class Line>
const Line& TLine_List<Line>::operator[](std::int32_t index) const
{
    normalise();
    return items_[order_[static_cast<std::size_t>(index)]];
}

}  // namespace qx::imp
