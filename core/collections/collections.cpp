#include "core/collections/collections.h"

#include "core/collections/binary_search.h"
#include "core/text/letters.h"
#include "core/text/text_routines.h"
#include "platform/system/fresh_memory.h"
#include "platform/system/large_arrays.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <new>

namespace qx {

// The entries of a collection hashed by what its Find_Exact compares, so that a load's duplicate test does not
// walk the key's group. Open addressing over pointers to the stored entries (which never move).
class ExactIndex {
public:
    explicit ExactIndex(bool any_number) : any_number_(any_number) { slots_.resize(kFirstSize); }

    void add(const pairT& entry)
    {
        if ((used_ + 1) * 4 > slots_.size() * 3)
            rehash();
        const uint64_t hash = hash_of(stored_first(entry), entry.long_form, entry.number);
        const size_t mask = slots_.size() - 1;
        size_t i = hash & mask;
        while (slots_[i].entry && slots_[i].entry != tombstone())
            i = (i + 1) & mask;
        if (!slots_[i].entry)
            ++used_;
        slots_[i] = {hash, &entry};
        ++live_;
    }

    void remove(const pairT& entry)
    {
        const size_t mask = slots_.size() - 1;
        const uint64_t hash = hash_of(stored_first(entry), entry.long_form, entry.number);
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (!slot.entry)
                return;
            if (slot.entry == &entry) {
                slot.entry = tombstone();
                --live_;
                return;
            }
        }
    }

    // `first` is the whole short form, or for an index of any number the word's letter alone; such an index
    // still compares the number when asked to (`same_number`).
    bool contains(std::string_view first, std::string_view long_form, int32_t number, bool same_number = false) const
    {
        const size_t mask = slots_.size() - 1;
        const uint64_t hash = hash_of(first, long_form, number);
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (!slot.entry)
                return false;
            if (slot.hash != hash || slot.entry == tombstone())
                continue;
            const pairT& e = *slot.entry;
            if (stored_first(e) == first && e.long_form == long_form &&
                ((any_number_ && !same_number) || e.number == number))
                return true;
        }
    }

private:
    struct Slot {
        uint64_t hash = 0;
        const pairT* entry = nullptr;
    };
    static constexpr size_t kFirstSize = 1024;

    static const pairT* tombstone()
    {
        static const pairT removed;
        return &removed;
    }

    std::string_view stored_first(const pairT& entry) const
    {
        if (!any_number_)
            return entry.short_form;
        // A word is found under its first character; std::string gives '\0' for an empty one, as the scan reads.
        return std::string_view(entry.short_form.c_str(), 1);
    }

    uint64_t hash_of(std::string_view first, std::string_view long_form, int32_t number) const
    {
        uint64_t h = std::hash<std::string_view>()(long_form);
        h ^= std::hash<std::string_view>()(first) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        if (!any_number_)
            h ^= static_cast<uint64_t>(static_cast<uint32_t>(number)) * 0xff51afd7ed558ccdULL;
        return h;
    }

    void rehash()
    {
        size_t size = kFirstSize;
        while (size < (live_ + 1) * 2)
            size *= 2;
        std::vector<Slot, plat::ArrayAllocator<Slot>> old = std::move(slots_);
        slots_.reserve(size);
        plat::prepare_for_writing(slots_.data(), size * sizeof(Slot));
        slots_.assign(size, Slot{});
        used_ = 0;
        for (const Slot& slot : old) {
            if (!slot.entry || slot.entry == tombstone())
                continue;
            const size_t mask = slots_.size() - 1;
            size_t i = slot.hash & mask;
            while (slots_[i].entry)
                i = (i + 1) & mask;
            slots_[i] = slot;
            ++used_;
        }
    }

    bool any_number_;
    // A large load's table lies in 2 MB pages: it is filled at once, doubled a dozen times and dropped after.
    std::vector<Slot, plat::ArrayAllocator<Slot>> slots_;
    size_t used_ = 0;  // slots holding an entry or a tombstone
    size_t live_ = 0;
};

namespace {

// Chunks that the blocks of large collections are cut from (see EntryStore): 2 MB, in 2 MB pages where the system
// has them.
constexpr size_t kChunkBytes = size_t{2} << 20;
static_assert(kChunkBytes >= plat::kLargeArrayBytes, "chunks are mapped apart");

// Blocks that dropped collections gave back, kept for the next load. quillex reloads a glossary by dropping it
// and reading it again, and a load that writes into fresh pages spends most of its time having the system supply
// them; a load that takes these blocks writes into pages that are already there. The blocks held are bounded
// (kSpareBlockLimit), and each load frees whatever it did not take (Release_Spare_Blocks), so a glossary closed
// for good gives its memory back at the next load at the latest.
class SpareBlocks {
public:
    // A block of `bytes` (one of the block sizes), or nullptr when none is kept.
    void* take(size_t bytes)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<void*>& list = list_for(bytes);
        if (list.empty())
            return nullptr;
        void* block = list.back();
        list.pop_back();
        held_ -= bytes;
        return block;
    }

    void give(void* block, size_t bytes)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (held_ + bytes <= kSpareBlockLimit) {
                list_for(bytes).push_back(block);
                held_ += bytes;
                return;
            }
        }
        free_block(block, bytes);
    }

    void release()
    {
        std::vector<void*> entry_blocks;
        std::vector<void*> text_blocks;
        std::vector<void*> chunks;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            entry_blocks.swap(entry_blocks_);
            text_blocks.swap(text_blocks_);
            chunks.swap(chunks_);
            held_ = 0;
        }
        for (void* block : entry_blocks)
            ::operator delete(block);
        for (void* block : text_blocks)
            ::operator delete(block);
        for (void* chunk : chunks)
            free_block(chunk, kChunkBytes);
    }

    size_t held()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return held_;
    }

private:
    std::vector<void*>& list_for(size_t bytes)
    {
        if (bytes == kChunkBytes)
            return chunks_;
        return bytes == kTextBlockBytes ? text_blocks_ : entry_blocks_;
    }

    static void free_block(void* block, size_t bytes)
    {
        if (bytes == kChunkBytes)
            plat::free_array(block, bytes);
        else
            ::operator delete(block);
    }

    std::mutex mutex_;
    std::vector<void*> entry_blocks_;
    std::vector<void*> text_blocks_;
    std::vector<void*> chunks_;
    size_t held_ = 0;
};

SpareBlocks& spare_blocks()
{
    static SpareBlocks* blocks = new SpareBlocks;  // never destroyed: collections may outlive static destruction
    return *blocks;
}

}  // namespace

void Release_Spare_Blocks()
{
    spare_blocks().release();
}

size_t Spare_Block_Bytes()
{
    return spare_blocks().held();
}

char* Take_Text_Block()
{
    if (void* spare = spare_blocks().take(kTextBlockBytes))
        return static_cast<char*>(spare);
    return static_cast<char*>(::operator new(kTextBlockBytes));
}

void Give_Text_Block(char* block)
{
    spare_blocks().give(block, kTextBlockBytes);
}

// The entries of one collection, allocated many at a time, and the texts of the entries its loads read. The
// blocks never move while the collection lives; a deleted entry's place is taken by the next one made. A dropped
// collection gives its blocks to the spare blocks for the next load.
//
// The first megabyte of each kind of block comes from the heap, so a small glossary stays as small in memory as
// what it holds. Past that the collection is being loaded from a large file, and its blocks are cut from chunks
// of 2 MB pages: the system supplies a chunk in one step, where 512 small pages cost 512 stops, which on a
// virtual machine is most of what a first load of a large glossary costs. What a load leaves unused at the end
// of its last chunks goes back to the system when the load ends (Loaded), so the chunks hold no more than
// blocks of small pages would.
class EntryStore {
public:
    EntryStore() = default;
    EntryStore(const EntryStore&) = delete;
    EntryStore& operator=(const EntryStore&) = delete;
    ~EntryStore()
    {
        // The entries are destroyed already (by the collection); only the memory goes.
        for (const Block& block : heap_blocks_) {
            if (block.bytes == kEntryBlockBytes || block.bytes == kTextBlockBytes)
                spare_blocks().give(block.start, block.bytes);
            else
                ::operator delete(block.start);
        }
        for (void* chunk : chunks_)
            spare_blocks().give(chunk, kChunkBytes);
    }

    pairT* make(pairT&& entry) { return new (place()) pairT(std::move(entry)); }

    // An entry whose texts are copied into the text blocks and viewed there.
    pairT* make_loaded(std::string_view short_form, std::string_view long_form, std::string_view display_form,
                       int32_t number)
    {
        pairT* entry = new (place()) pairT(std::string(short_form), std::string(), std::string(), number);
        entry->long_form = keep_text(long_form);
        entry->display_form = keep_text(display_form);
        return entry;
    }

    void free(pairT* entry)
    {
        entry->~pairT();
        free_.push_back(entry);
    }

    // The load is over: the unused ends of the last chunks go back to the system. Text is only kept during
    // loads, and an entry made later in the released range gets a fresh page, so nothing held is lost.
    void loaded()
    {
        // A collection that never held an entry has no block to offset into.
        release_after(entries_, entry_block_ ? reinterpret_cast<char*>(entry_block_ + used_in_block_) : nullptr);
        release_after(texts_, text_next_);
    }

private:
    static constexpr size_t kEntriesPerBlock = 1024;
    struct alignas(pairT) Place {
        unsigned char bytes[sizeof(pairT)];
    };
    static constexpr size_t kEntryBlockBytes = sizeof(Place) * kEntriesPerBlock;
    static_assert(kEntryBlockBytes != kTextBlockBytes && kEntryBlockBytes != kChunkBytes &&
                      kTextBlockBytes != kChunkBytes,
                  "the spare blocks tell the kinds apart by their size");
    static constexpr size_t kHeapBytesPerKind = size_t{1} << 20;
    struct Block {
        char* start;
        size_t bytes;
    };
    // Where one kind of block (entries or texts) comes from.
    struct Source {
        size_t heap_bytes = 0;       // taken from the heap or the spare blocks
        char* chunk_start = nullptr;  // the last chunk blocks were cut from
        char* chunk_next = nullptr;
        size_t chunk_left = 0;
        bool in_chunk = false;       // the current block was cut from that chunk
    };

    // A spare block if one is kept, else one from the heap (a fresh one other than the first of its kind is made
    // present in one call: the collection is being loaded and will fill it), and past the first megabyte one cut
    // from a chunk.
    char* new_block(Source& source, size_t bytes)
    {
        if (void* spare = spare_blocks().take(bytes)) {
            heap_blocks_.push_back({static_cast<char*>(spare), bytes});
            source.heap_bytes += bytes;
            source.in_chunk = false;
            return static_cast<char*>(spare);
        }
        if (source.heap_bytes < kHeapBytesPerKind) {
            char* block = static_cast<char*>(::operator new(bytes));
            if (source.heap_bytes > 0)
                plat::prepare_for_writing(block, bytes);
            heap_blocks_.push_back({block, bytes});
            source.heap_bytes += bytes;
            source.in_chunk = false;
            return block;
        }
        if (source.chunk_left < bytes) {
            void* chunk = spare_blocks().take(kChunkBytes);
            if (!chunk)
                chunk = plat::allocate_array(kChunkBytes);
            chunks_.push_back(chunk);
            source.chunk_start = static_cast<char*>(chunk);
            source.chunk_next = source.chunk_start;
            source.chunk_left = kChunkBytes;
        }
        char* block = source.chunk_next;
        source.chunk_next += bytes;
        source.chunk_left -= bytes;
        source.in_chunk = true;
        return block;
    }

    // Releases the source's last chunk from `used_end` (the end of what its current block holds, when that block
    // was cut from the chunk) or else from where the next block would be cut.
    static void release_after(Source& source, char* used_end)
    {
        if (!source.chunk_start)
            return;
        char* from = source.in_chunk ? used_end : source.chunk_next;
        char* const end = source.chunk_start + kChunkBytes;
        if (from < end)
            plat::release_unused(from, static_cast<size_t>(end - from));
    }

    void* place()
    {
        if (!free_.empty()) {
            pairT* reused = free_.back();
            free_.pop_back();
            return reused;
        }
        if (used_in_block_ == kEntriesPerBlock) {
            entry_block_ = reinterpret_cast<Place*>(new_block(entries_, kEntryBlockBytes));
            used_in_block_ = 0;
        }
        return &entry_block_[used_in_block_++];
    }

    EntryText keep_text(std::string_view text)
    {
        if (text.empty())
            return EntryText();
        // Records begin at even addresses (EntryText tells its own strings by the lowest bit).
        const size_t size = (EntryText::Record_Size(text.size()) + 1) & ~size_t{1};
        if (size > text_left_) {
            if (size > kTextBlockBytes) {
                text_next_ = static_cast<char*>(::operator new(size));
                heap_blocks_.push_back({text_next_, size});
                text_left_ = size;
                texts_.in_chunk = false;
            } else {
                text_next_ = new_block(texts_, kTextBlockBytes);
                text_left_ = kTextBlockBytes;
            }
        }
        char* record = text_next_;
        EntryText::Write_Record(record, text);
        text_next_ += size;
        text_left_ -= size;
        return EntryText::View(record);
    }

    std::vector<Block> heap_blocks_;  // each given back on its own
    std::vector<void*> chunks_;      // kChunkBytes each
    Source entries_;
    Source texts_;
    Place* entry_block_ = nullptr;
    size_t used_in_block_ = kEntriesPerBlock;
    std::vector<pairT*> free_;
    char* text_next_ = nullptr;
    size_t text_left_ = 0;
};

namespace {

StoreHooks& hooks_state()
{
    static StoreHooks hooks;
    return hooks;
}

inline unsigned char byte_or_zero(std::string_view s, size_t i)
{
    return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
}

bool same_first_two(std::string_view a, std::string_view b)
{
    return byte_or_zero(a, 0) == byte_or_zero(b, 0) && byte_or_zero(a, 1) == byte_or_zero(b, 1);
}

bool in_range(const char* position, std::string_view text)
{
    const std::less_equal<const char*> le;
    return le(text.data(), position) && le(position, text.data() + text.size());
}

}  // namespace

void Register_Store_Hooks(StoreHooks hooks)
{
    hooks_state() = std::move(hooks);
}

void Unregister_Store_Hooks()
{
    hooks_state() = StoreHooks{};
}

const StoreHooks& store_hooks()
{
    return hooks_state();
}

// ---- pairCollectionT ----

pairCollectionT::pairCollectionT(LookupVariant variant)
    : variant_(variant), store_(std::make_unique<EntryStore>())
{
}

pairCollectionT::~pairCollectionT()
{
    load_index_.reset();
    for (pairT* entry : items_)
        entry->~pairT();
}

void pairCollectionT::Keep_Load_Index()
{
    const ExactKey key = exact_key();
    loading_ = true;
    if (key == ExactKey::kNone || load_index_)
        return;
    load_index_ = std::make_unique<ExactIndex>(key == ExactKey::kLetterLongAnyNumber);
    for (const auto& entry : items_)
        load_index_->add(*entry);
}

void pairCollectionT::Drop_Load_Index()
{
    loading_ = false;
    load_index_.reset();
    // What the load grew and did not fill goes back to the system; later inserts get fresh pages there.
    store_->loaded();
    plat::release_unused(items_.data() + items_.size(), (items_.capacity() - items_.size()) * sizeof(pairT*));
}

bool pairCollectionT::Holds_Exact(std::string_view short_form, std::string_view long_form, int32_t number)
{
    if (load_index_) {
        switch (exact_key()) {
        case ExactKey::kShortLongNumber:
            // The scan starts after the entries without short form, so it never finds an empty one.
            return !short_form.empty() && load_index_->contains(short_form, long_form, number);
        case ExactKey::kLetterLongAnyNumber:
            if (short_form.empty())
                return false;
            if (scans_letter(short_form, long_form)) {
                // The scan begins at the folded letter's first word and stops at the first word of another
                // letter: a letter that folding changes finds nothing.
                const unsigned char letter = static_cast<unsigned char>(short_form[0]);
                return fold_char(letter) == letter && load_index_->contains(short_form.substr(0, 1), long_form, 0);
            }
            // Find_Exact's search for the equal entry: the word order calls two words equal exactly when their
            // letters (the short form's first byte), words and numbers are, and while the load index is kept
            // the words are in that order, so the search finds such a word whenever there is one.
            return load_index_->contains(short_form.substr(0, 1), long_form, number, true);
        case ExactKey::kNone:
            break;
        }
    }
    const int32_t found = found_index_;
    const bool held = Find_Exact(short_form, long_form, number);
    found_index_ = found;
    return held;
}

bool pairCollectionT::strictly_before(const PairKey& a, const PairKey& b) const
{
    return Strictly_Before([this](const PairKey& x, const PairKey& y) { return Compare(x, y); }, a, b);
}

bool pairCollectionT::Search(std::string_view short_form, std::string_view long_form, int32_t number,
                             int32_t* index) const
{
    const PairKey key{short_form, long_form, number};
    return binary_search_at(
        Count(), [&](int32_t i) { return Compare(items_[static_cast<size_t>(i)]->key(), key); }, index);
}

void pairCollectionT::grow_items()
{
    // A load appends hundreds of thousands of pointers: past the first step the array doubles, so that its
    // copies add up to about its final size, and each new array is made present in one call rather than a
    // page at a time as the copy and the appends reach it.
    const size_t capacity = items_.capacity() + std::max(static_cast<size_t>(kGrowth), items_.capacity());
    EntryPointers grown;
    grown.reserve(capacity);
    plat::prepare_for_writing(grown.data(), capacity * sizeof(pairT*));
    grown.assign(items_.begin(), items_.end());
    items_.swap(grown);
}

int32_t pairCollectionT::insert_entry(pairT* entry)
{
    if (Is_Full()) {
        store_->free(entry);
        return -1;
    }
    if (items_.size() == items_.capacity())
        grow_items();
    // The entry's own (folded) key decides its place, so a caller's unfolded short form cannot break the order.
    // A load index is only kept while the entries are in order; then an entry that sorts after the last one (a
    // file read in its own order) goes to the end, where the binary search would put it too.
    if (loading_ && !items_.empty() && Compare(items_.back()->key(), entry->key()) < 0)
        found_index_ = Count();
    else
        Search(entry->short_form, entry->long_form, entry->number, &found_index_);
    const pairT& stored = **items_.insert(items_.begin() + found_index_, entry);
    if (load_index_)
        load_index_->add(stored);
    entry_added(stored);
    return found_index_;
}

int32_t pairCollectionT::Insert(std::string_view short_form, std::string_view long_form,
                                std::string_view display_form, int32_t number)
{
    if (Is_Full())
        return -1;
    // What a load reads is kept in the text blocks; later inserts (the editors') own their texts, so that
    // deleting and adding entries for as long as the glossary is open does not grow the blocks.
    if (loading_)
        return insert_entry(store_->make_loaded(short_form, long_form, display_form, number));
    return insert_entry(store_->make(
        pairT(std::string(short_form), std::string(long_form), std::string(display_form), number)));
}

int32_t pairCollectionT::Insert(pairT&& entry)
{
    if (Is_Full())
        return -1;
    return insert_entry(store_->make(std::move(entry)));
}

void pairCollectionT::Insert_All(std::vector<pairT> entries)
{
    std::vector<pairT*> fresh;
    fresh.reserve(entries.size());
    for (pairT& e : entries)
        fresh.push_back(store_->make(std::move(e)));

    // Reading order is the last key, which makes the sort equal to inserting one by one: a new entry goes after
    // every entry it is not strictly before. The keys are taken once and sorted beside their reading order, so a
    // comparison looks at neither the entries nor their texts' holders; and the comparator is asked each way
    // round once, which answers both "strictly before" questions.
    struct Keyed {
        PairKey key;
        size_t reading;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i)
        keyed.push_back({fresh[i]->key(), i});
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        const int forward = Compare(a.key, b.key);
        const int backward = Compare(b.key, a.key);
        if (forward < 0 && backward > 0)
            return true;
        if (backward < 0 && forward > 0)
            return false;
        return a.reading < b.reading;
    });
    std::vector<size_t> order(keyed.size());
    for (size_t k = 0; k < keyed.size(); ++k)
        order[k] = keyed[k].reading;
    keyed = {};

    // Plan the merge first (old entries go before new ones they are not after). Entries the comparator calls
    // equal land wherever one-by-one binary searches happen to put them, and a full collection stops taking
    // entries part way: only a real one-by-one insert reproduces those, so such batches take the slow road.
    bool one_by_one = Count() + static_cast<int64_t>(fresh.size()) > kFullCount;
    for (size_t k = 1; k < order.size() && !one_by_one; ++k)
        one_by_one = Compare(fresh[order[k - 1]]->key(), fresh[order[k]]->key()) == 0;
    std::vector<int64_t> plan;  // >= 0: an old entry; < 0: new entry order[-1 - value]
    plan.reserve(items_.size() + order.size());
    for (size_t i = 0, j = 0; !one_by_one && (i < items_.size() || j < order.size());) {
        if (j == order.size()) {
            plan.push_back(static_cast<int64_t>(i++));
            continue;
        }
        if (i < items_.size()) {
            const PairKey old_key = items_[i]->key();
            const PairKey new_key = fresh[order[j]]->key();
            if (!strictly_before(new_key, old_key)) {
                one_by_one = !strictly_before(old_key, new_key) && Compare(old_key, new_key) == 0;
                plan.push_back(static_cast<int64_t>(i++));
                continue;
            }
        }
        plan.push_back(-1 - static_cast<int64_t>(order[j++]));
    }

    found_index_ = -1;
    if (one_by_one) {
        // A full collection takes no more: the rest are freed (insert_entry frees the one it refuses).
        size_t k = 0;
        while (k < fresh.size() && insert_entry(fresh[k++]) >= 0) {
        }
        for (; k < fresh.size(); ++k)
            store_->free(fresh[k]);
        found_index_ = -1;
        return;
    }
    EntryPointers merged;
    merged.reserve(std::max(items_.capacity(), items_.size() + fresh.size() + kGrowth));
    for (int64_t step : plan)
        merged.push_back(step >= 0 ? items_[static_cast<size_t>(step)] : fresh[static_cast<size_t>(-1 - step)]);
    items_ = std::move(merged);
    for (const pairT* entry : fresh) {
        if (load_index_)
            load_index_->add(*entry);
        entry_added(*entry);
    }
}

bool pairCollectionT::Delete(std::string_view short_form, std::string_view long_form, int32_t number)
{
    if (!Find_Exact(short_form, long_form, number))
        return false;
    Delete_At(found_index_);
    return true;
}

bool pairCollectionT::Replace(std::string_view short_form, std::string_view long_form, int32_t number,
                              std::string_view new_short_form, std::string_view new_long_form,
                              std::string_view new_display_form)
{
    if (!Find_Exact(short_form, long_form, number))
        return false;
    Replace_At(found_index_, new_short_form, new_long_form, new_display_form);
    return true;
}

int32_t pairCollectionT::Find_Numbered(std::string_view short_form, std::string_view long_form,
                                       int32_t number) const
{
    if (short_form.empty())
        return -1;
    // Every order sorts by the short form's first character before anything else, and a key without long
    // form lands before all entries of its short form, so they all lie between here and the letter's end.
    int32_t i = 0;
    Search(short_form, {}, -1, &i);
    for (; i < Count(); ++i) {
        const pairT& e = *items_[static_cast<size_t>(i)];
        if (e.short_form.empty() || e.short_form[0] != short_form[0])
            break;
        if (e.number == number && e.short_form == short_form && e.long_form == long_form)
            return i;
    }
    return -1;
}

void pairCollectionT::Delete_At(int32_t index)
{
    const auto at = items_.begin() + index;
    if (load_index_)
        load_index_->remove(**at);
    entry_removing(**at);
    store_->free(*at);
    items_.erase(at);
}

void pairCollectionT::Replace_At(int32_t index, std::string_view new_short_form, std::string_view new_long_form,
                                 std::string_view new_display_form)
{
    pairT& entry = *items_[static_cast<size_t>(index)];
    Drop_Load_Index();
    entry_removing(entry);
    // Fresh texts of the entry's own rather than assignment into the old ones (which may be views into the
    // load's text blocks): the old texts are gone, as the hooks were told.
    entry.short_form = std::string(new_short_form);
    entry.long_form = EntryText(new_long_form);
    entry.display_form = EntryText(new_display_form);
    entry_added(entry);
}

void pairCollectionT::entry_removing(const pairT& entry)
{
    if (store_hooks().long_form_freed)
        store_hooks().long_form_freed(entry.long_form);
}

bool pairCollectionT::Contains_Short(std::string_view short_form) const
{
    int32_t index = 0;
    Search(short_form, {}, -1, &index);
    return index < Count() && items_[static_cast<size_t>(index)]->short_form == short_form;
}

bool pairCollectionT::Find_Pair_Containing(const char* position, const pairT** entry, int32_t* offset) const
{
    for (const auto& item : items_) {
        const std::string_view text = item->long_form;
        if (!in_range(position, text))
            continue;
        int32_t counted = 0;
        for (const char* p = text.data(); p != position; ++p)
            counted += *p == kPilcrow ? 2 : 1;
        if (entry)
            *entry = item;
        if (offset)
            *offset = counted;
        return true;
    }
    return false;
}

// ---- wordCollectionT ----

wordCollectionT::wordCollectionT(WordCollectionOptions options)
    : pairCollectionT(options.variant), options_(options)
{
}

wordCollectionT::~wordCollectionT()
{
    if (store_hooks().collection_destroyed)
        store_hooks().collection_destroyed(this);
}

int wordCollectionT::Compare(const PairKey& a, const PairKey& b) const
{
    return options_.plain_order ? Compare_Pairs_Plain(a, b) : Compare_Word_Pairs(a, b);
}

int32_t wordCollectionT::First_Of_Letter(unsigned char letter) const
{
    const char folded = static_cast<char>(fold_char(letter));
    int32_t index = 0;
    Search(std::string_view(&folded, 1), {}, -1, &index);
    if (variant_ == LookupVariant::kImporter)
        return index;
    if (index < Count() && items_[static_cast<size_t>(index)]->short_form[0] == folded)
        return index;
    return -1;
}

pairCollectionT::ExactKey wordCollectionT::exact_key() const
{
    return variant_ == LookupVariant::kQuillex ? ExactKey::kLetterLongAnyNumber : ExactKey::kNone;
}

bool wordCollectionT::scans_letter(std::string_view letter, std::string_view word) const
{
    // Find_Exact searches for the equal entry only in word order and when the word holds the letter itself.
    return options_.plain_order || word.find(letter[0]) == std::string_view::npos;
}

bool wordCollectionT::Find_Exact(std::string_view letter, std::string_view word, int32_t number)
{
    found_index_ = -1;
    if (letter.empty())
        return false;
    const bool importer = variant_ == LookupVariant::kImporter;
    const bool any_number = importer && number == -1;
    const bool holds_letter = word.find(letter[0]) != std::string_view::npos;
    if (holds_letter && (importer || !options_.plain_order)) {
        if (Search(letter, word, number, &found_index_))
            return true;
        // A key numbered -1 sorts before every equal entry, so the first of them sits at the insertion point.
        if (any_number && found_index_ < Count()) {
            const pairT& e = *items_[static_cast<size_t>(found_index_)];
            if (e.short_form[0] == letter[0] && e.long_form == word)
                return true;
        }
        return false;
    }
    found_index_ = -1;
    int32_t i = First_Of_Letter(static_cast<unsigned char>(letter[0]));
    if (i < 0)
        return false;
    for (; i < Count(); ++i) {
        const pairT& e = *items_[static_cast<size_t>(i)];
        if (e.short_form[0] != letter[0])
            break;
        if (e.long_form == word && (!importer || any_number || e.number == number)) {
            found_index_ = i;
            return true;
        }
    }
    return false;
}

// ---- phraseCollectionT ----

phraseCollectionT::phraseCollectionT(PhraseCollectionOptions options)
    : pairCollectionT(options.variant), options_(options)
{
    if (options_.clause_index)
        clauses_ = std::make_unique<clauseCollectionT>();
}

phraseCollectionT::~phraseCollectionT()
{
    if (store_hooks().collection_destroyed)
        store_hooks().collection_destroyed(this);
}

int phraseCollectionT::Compare(const PairKey& a, const PairKey& b) const
{
    return options_.plain_order ? Compare_Pairs_Plain(a, b) : Compare_Phrase_Pairs(a, b, options_.order);
}

int32_t phraseCollectionT::First_Of_Prefix(unsigned char first, unsigned char second) const
{
    char key[2] = {static_cast<char>(fold_char(first)), static_cast<char>(fold_char(second))};
    const std::string_view prefix(key, second ? 2 : 1);
    int32_t index = 0;
    Search(prefix, {}, -1, &index);
    if (index < Count() && items_[static_cast<size_t>(index)]->short_form.substr(0, prefix.size()) == prefix)
        return index;
    return -1;
}

pairCollectionT::ExactKey phraseCollectionT::exact_key() const
{
    return variant_ == LookupVariant::kQuillex && options_.exact_by_scan ? ExactKey::kShortLongNumber
                                                                         : ExactKey::kNone;
}

bool phraseCollectionT::Find_Exact(std::string_view short_form, std::string_view long_form, int32_t number)
{
    found_index_ = -1;
    int32_t start = 0;
    Search(short_form, {}, -1, &start);
    auto matches = [&](const pairT& e, bool any_number) {
        return e.short_form == short_form && e.long_form == long_form && (any_number || e.number == number);
    };

    if (variant_ == LookupVariant::kImporter) {
        for (int32_t i = start; i < Count(); ++i) {
            const pairT& e = *items_[static_cast<size_t>(i)];
            if (e.short_form != short_form)
                break;
            if (matches(e, number == -1)) {
                found_index_ = i;
                return true;
            }
        }
        return false;
    }
    if (!options_.exact_by_scan) {
        if (start < Count() && matches(*items_[static_cast<size_t>(start)], false)) {
            found_index_ = start;
            return true;
        }
        return false;
    }
    // The group scan: in plain order every entry of the short form follows the start; in phrase order the
    // entries of one short form may be spread over its two-letter group (and length).
    const bool by_length = !options_.plain_order && options_.order.by_length;
    const bool sorted_by_short = options_.plain_order || options_.order.alphabetize;
    for (int32_t i = start; i < Count(); ++i) {
        const pairT& e = *items_[static_cast<size_t>(i)];
        if (!same_first_two(e.short_form, short_form))
            break;
        if (by_length && e.short_form.size() != short_form.size()) {
            if (e.short_form.size() < short_form.size())
                continue;
            break;
        }
        if (sorted_by_short && std::string_view(e.short_form) > short_form)
            break;
        if (matches(e, false)) {
            found_index_ = i;
            return true;
        }
    }
    return false;
}

void phraseCollectionT::Index_Clauses(std::string_view long_form, bool add)
{
    if (!clauses_)
        return;
    if (add) {
        clauses_->Add_Keys(long_form, options_.clause_rules);
        return;
    }
    for (const char* key : Clause_Keys(long_form, options_.clause_rules))
        clauses_->Remove(key);
}

void phraseCollectionT::entry_added(const pairT& entry)
{
    Index_Clauses(entry.long_form, true);
}

void phraseCollectionT::entry_removing(const pairT& entry)
{
    Index_Clauses(entry.long_form, false);
    pairCollectionT::entry_removing(entry);
}

// ---- collections by glossary kind ----

WordCollectionOptions Word_Options_For_Kind(int kind)
{
    WordCollectionOptions o;
    o.plain_order = kind == 2;
    return o;
}

PhraseCollectionOptions Phrase_Options_For_Kind(int kind, PhraseOrder order, bool continue_phrases,
                                                ClauseRules rules)
{
    PhraseCollectionOptions o;
    o.plain_order = kind != 0;
    o.exact_by_scan = kind == 0 || kind == 1;
    o.clause_index = kind == 0 && continue_phrases;
    o.order = order;
    o.clause_rules = rules;
    return o;
}

PhraseCollectionOptions Importer_Phrase_Options()
{
    PhraseCollectionOptions o;
    o.order.by_length = false;
    o.order.alphabetize = true;
    o.clause_index = false;
    o.variant = LookupVariant::kImporter;
    return o;
}

}  // namespace qx
