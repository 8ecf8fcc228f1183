#include "importer/kernel/glossary_builder.h"

#include "core/collections/glossary_entry.h"
#include "core/text/letters.h"
#include "core/minidos/message_boxes.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/phrase_writer.h"
#include "importer/strings/glossary_builder_strings.h"
#include "platform/dialogs/message_box.h"

#include <bit>
#include <cstring>


namespace qx::imp {

namespace {

constexpr std::size_t kFoldedCompareLength = 260;

int sign(int c)
{
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

unsigned char ascii_upper(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Byte order of the texts after each character went through `map`.
template <class Map>
int compare_mapped(std::string_view a, std::string_view b, Map map)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = map(static_cast<unsigned char>(a[i]));
        const unsigned char y = map(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int compare_without_case(std::string_view a, std::string_view b)
{
    return compare_mapped(a, b, ascii_upper);
}

int compare_folded(std::string_view a, std::string_view b)
{
    const auto& fold = letters().fold;
    return compare_mapped(a.substr(0, kFoldedCompareLength), b.substr(0, kFoldedCompareLength),
                          [&fold](unsigned char c) { return fold[c]; });
}

// A word of the text as a number, its first byte highest.
std::uint64_t big_endian_word(const char* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::little)
        word = __builtin_bswap64(word);
    return word;
}

// The text's first 16 bytes taken as they are, as one number with the first byte highest and zeros for bytes
// past the text's end (as mapped_leading_bytes below). A shorter text is read in two words that overlap rather
// than byte by byte: the bytes both words hold are the same, so joining them with OR keeps them.
unsigned __int128 leading_bytes(std::string_view text)
{
    const char* at = text.data();
    const std::size_t n = text.size();
    using Wide = unsigned __int128;
    if (n >= 16)
        return Wide{big_endian_word(at)} << 64 | big_endian_word(at + 8);
    if (n >= 8)
        return Wide{big_endian_word(at)} << 64 | Wide{big_endian_word(at + n - 8)} << (8 * (16 - n));
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < n; ++i)
        value |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * (7 - i));
    return Wide{value} << 64;
}

// `first`, then the leading bytes of `text` after `map`, a byte to a place, until the key's 16 are full: zeros
// stand for bytes past the text's end, so of two texts the one whose key is lower comes first in byte order, and
// equal keys decide nothing. The bytes are laid out in order and read as two words, not shifted in one by one.
template <class Map>
Order_Key mapped_leading_bytes(unsigned char first, std::string_view text, Map map)
{
    char bytes[16] = {static_cast<char>(first)};
    const std::size_t n = std::min<std::size_t>(text.size(), sizeof bytes - 1);
    for (std::size_t at = 0; at < n; ++at)
        bytes[at + 1] = static_cast<char>(map(static_cast<unsigned char>(text[at])));
    return {big_endian_word(bytes), big_endian_word(bytes + 8)};
}

Order_Key order_key_of(unsigned __int128 value)
{
    return {static_cast<std::uint64_t>(value >> 64), static_cast<std::uint64_t>(value)};
}

// A phrase's group in its key: the short form's first two characters, each one above its byte so that a missing
// one (0) sorts first whatever the byte (three places, 24 bits).
std::uint32_t group_of(std::string_view short_form)
{
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < 2; ++i)
        group = group << 12 | (i < short_form.size() ? static_cast<unsigned char>(short_form[i]) + 1u : 0u);
    return group;
}

}  // namespace

// --- line texts --------------------------------------------------------------------------------------------

std::string Section_Line_Text(const TGlossary_Section& section)
{
    std::string out = "[Glossary " + section.name;
    Append_Right_Aligned(out, section.first, 4);
    Append_Right_Aligned(out, section.second, 4);
    out += ']';
    return out;
}

std::string Include_Line_Text(const TInclude_Section& include)
{
    return "[include " + include.name + "]";
}

std::string Word_Line_Text(const TWord_Line& line)
{
    std::string text;
    Append_Word_Line(text, line.count, line.short_form, line.expansion);
    text.resize(text.size() - 2);  // without its line end
    return text;
}

std::string Phrase_Line_Text(const TPhrase_Line& line)
{
    std::string text = Count_Weight_Prefix(line.count, 6, line.weight, 6) + " ";
    Append_Entry_Tail(text, line.short_form, line.expansion);
    return text;
}

// --- orders ------------------------------------------------------------------------------------------------

int Compare_Word_Lines(const TWord_Line& a, const TWord_Line& b)
{
    const auto x = static_cast<unsigned char>(a.short_form);
    const auto y = static_cast<unsigned char>(b.short_form);
    if (x != y)
        return x < y ? -1 : 1;
    const int without_case = compare_without_case(a.expansion, b.expansion);
    if (without_case != 0) {
        const int folded = compare_folded(a.expansion, b.expansion);
        return folded != 0 ? folded : without_case;
    }
    return sign(a.expansion.compare(b.expansion));
}

int Compare_Phrase_Lines(const TPhrase_Line& a, const TPhrase_Line& b, bool by_short)
{
    if (by_short) {
        if (const int c = a.short_form.compare(b.short_form))
            return sign(c);
        return sign(a.expansion.compare(b.expansion));
    }
    if (const int c = a.key().compare(b.key()))
        return sign(c);
    if (const int c = a.expansion.compare(b.expansion))
        return sign(c);
    return sign(a.short_form.compare(b.short_form));
}

// --- lists -------------------------------------------------------------------------------------------------

// --- texts ---------------------------------------------------------------------------------------------

std::string_view TText_Store::keep_elsewhere(std::string_view text)
{
    constexpr std::size_t kBlock = kStoreBlockBytes;
    auto block = [this](std::size_t bytes) {
        blocks_.emplace_back(static_cast<char*>(plat::allocate_array(bytes)), Free_Store_Block{bytes});
        return blocks_.back().get();
    };
    size_ += text.size();
    if (text.size() > left_) {
        // A text longer than a block has a block of its own; the block being filled stays in use.
        if (text.size() > kBlock / 4) {
            char* own = block(text.size());
            std::memcpy(own, text.data(), text.size());
            return {own, text.size()};
        }
        free_ = block(kBlock);
        left_ = kBlock;
    }
    if (!text.empty())
        std::memcpy(free_, text.data(), text.size());
    const std::string_view kept(free_, text.size());
    free_ += text.size();
    left_ -= text.size();
    return kept;
}

// --- lists -------------------------------------------------------------------------------------------------

void TWords_List::Add(std::int32_t count, char short_form, std::string_view expansion)
{
    TWord_Line line;
    line.expansion = keep(expansion);
    line.short_form = short_form;
    line.count = count;
    append(line);
}

Order_Key TWords_List::order_key(const TWord_Line& line) const
{
    // The short character, then the expansion's first folded bytes: the order compares those first.
    const auto& fold = letters().fold;
    return mapped_leading_bytes(static_cast<unsigned char>(line.short_form), line.expansion,
                                [&fold](unsigned char c) { return fold[c]; });
}

void TPhrases_List::Add(std::int32_t weight, std::int32_t count, std::string_view expansion,
                        std::string_view short_form)
{
    TPhrase_Line line;
    line.expansion = keep(expansion);
    line.short_form = keep(short_form);
    line.count = count;
    line.weight = weight;
    append(line);
}

Order_Key TPhrases_List::order_key(const TPhrase_Line& line) const
{
    if (by_short_)
        return order_key_of(leading_bytes(line.short_form));
    // The group, then the expansion's first 13 bytes.
    return order_key_of(static_cast<unsigned __int128>(group_of(line.short_form)) << 104 |
                        leading_bytes(line.expansion) >> 24);
}

bool TPhrases_List::deeper_key(const TPhrase_Line& line, std::size_t depth, Order_Key& key) const
{
    // The first key held the short form's first 16 bytes, or the group and the expansion's first 13.
    const std::string_view text = by_short_ ? line.short_form : line.expansion;
    const std::size_t from = by_short_ ? 16 * depth : 13 + 16 * (depth - 1);
    if (from >= text.size()) {
        key = {};
        return false;
    }
    key = order_key_of(leading_bytes(text.substr(from)));
    return true;
}

const void* TPhrases_List::deeper_bytes(const TPhrase_Line& line, std::size_t depth) const
{
    const std::string_view text = by_short_ ? line.short_form : line.expansion;
    const std::size_t from = by_short_ ? 16 * depth : 13 + 16 * (depth - 1);
    return from < text.size() ? text.data() + from : nullptr;
}

Order_Key TPhrases_List::keys_ahead(const TPhrase_Line& line, Keys_Ahead& keys) const
{
    // Only by group: the key's group and the expansion's first 13 bytes, then 16 bytes a key, all laid out once
    // (zeros past the text's end) and read as words, instead of each key reading the text on its own.
    static_assert(kKeysAhead == 2);
    constexpr std::size_t kBytes = 13 + 16 * kKeysAhead;
    const std::string_view text = line.expansion;
    char laid_out[kBytes + 3] = {};
    const char* bytes = text.data();
    if (text.size() < kBytes) {
        std::memcpy(laid_out, text.data(), text.size());
        bytes = laid_out;
    }
    keys[0] = {big_endian_word(bytes + 13), big_endian_word(bytes + 21)};
    keys[1] = {big_endian_word(bytes + 29), big_endian_word(bytes + 37)};
    return {std::uint64_t{group_of(line.short_form)} << 40 | big_endian_word(bytes) >> 24, big_endian_word(bytes + 5)};
}

int TPhrases_List::compare(const TPhrase_Line& a, const TPhrase_Line& b) const
{
    return Compare_Phrase_Lines(a, b, by_short_);
}

void TPhrases_List::merge_into(TPhrase_Line& kept, const TPhrase_Line& equal) const
{
    kept.count = Saturated_Sum(kept.count, equal.count);
    kept.weight = Saturated_Sum(kept.weight, equal.weight);
}

bool TPhrases_List::order_changed() const
{
    const bool by_short = import_state().Phrases_By_Short;
    if (by_short == by_short_)
        return false;
    by_short_ = by_short;
    return true;
}

// --- TGlossary ---------------------------------------------------------------------------------------------

TGlossary::TGlossary() = default;
TGlossary::~TGlossary() = default;

void TGlossary::Init(const std::string& name)
{
    if (name.empty())
        throw Silent_Abort();
    name_ = name;
    try {
        words_ = std::make_unique<TWords_List>();
        phrases_ = std::make_unique<TPhrases_List>();
        sections_.reserve(5);
        includes_.reserve(5);
    } catch (const std::bad_alloc&) {
        Path_Res_Message_Box(0, name_, kStrInCollection, plat::MB_OK | plat::MB_ICONERROR, kStrOpenGlossaryFails);
        throw Silent_Abort();
    }
}

bool TGlossary::refuse_full(std::size_t records)
{
    if (records < static_cast<std::size_t>(kMaxListRecords))
        return false;
    Path_Res_Message_Box(0, name_, kStrTooManyWords, plat::MB_OK | plat::MB_ICONERROR, kStrOpenGlossaryFails);
    return true;
}

bool TGlossary::AddSection(std::uint32_t second, std::uint32_t first, const std::string& name)
{
    if (refuse_full(sections_.size()))
        return false;
    sections_.push_back({name, first, second});
    return true;
}

bool TGlossary::AddInclude(const std::string& file_name)
{
    if (refuse_full(includes_.size()))
        return false;
    includes_.push_back({file_name});
    return true;
}

bool TGlossary::AddWord(std::int32_t count, std::string_view short_form, std::string_view expansion)
{
    if (short_form.empty() || expansion.empty())
        return false;
    const char key = static_cast<char>(fold_char(static_cast<unsigned char>(short_form[0])));
    if (left_out(std::string_view(&key, 1), expansion))
        return false;
    // Appended records merge when the list is read: only a list that is still full then refuses.
    if (Refuses_Word()) {
        refuse_full(static_cast<std::size_t>(kMaxListRecords));
        return false;
    }
    words_->Add(count, key, expansion);
    return true;
}

bool TGlossary::AddPhrase(std::int32_t weight, std::int32_t count, std::string_view expansion,
                          std::string_view short_form)
{
    if (short_form.empty() || expansion.empty())
        return false;
    if (left_out(short_form, expansion))
        return false;
    if (Refuses_Phrase()) {
        refuse_full(static_cast<std::size_t>(kMaxListRecords));
        return false;
    }
    phrases_->Add(weight, count, expansion, short_form);
    return true;
}

bool TGlossary::Save()
{
    const std::int32_t words = words_->Count();
    const std::int32_t phrases = phrases_->Count();
    if (sections_.empty() && words == 0 && phrases == 0) {
        Path_Res_Message_Box(0, name_, kStrNotAGlossary, plat::MB_OK | plat::MB_ICONERROR, kStrOpenGlossaryFails);
        return false;
    }
    Buffered_Text out(name_, false, 0);
    // Room for the whole file at once: a stream that grows step by step copies itself at every step.
    // The texts kept (merged ones too) bound what the lines hold; a line adds its numbers and separators.
    std::int64_t expected = 64 * static_cast<std::int64_t>(sections_.size() + includes_.size()) + 64;
    expected += static_cast<std::int64_t>(words_->Text_Bytes()) + 16 * std::int64_t{words};
    expected += static_cast<std::int64_t>(phrases_->Text_Bytes()) + 24 * std::int64_t{phrases};
    out.initial_size = static_cast<std::int32_t>(std::min<std::int64_t>(expected, 0x3FFFFFFF));
    out.growth_step = out.initial_size / 2 + 1;
    WriteTo(out);
    const bool written = out.Close();
    // The completion message of this file names what was left out and counts what was written.
    ImportState& state = import_state();
    state.left_out = LeftOutEntries{name_, left_out_};
    state.written_file = written ? name_ : std::string();
    state.written_entries = static_cast<std::size_t>(words) + static_cast<std::size_t>(phrases);
    return written;
}

bool TGlossary::SaveCondensed()
{
    condense_ = true;
    const bool written = Save();
    condense_ = false;
    return written;
}

bool TGlossary::WriteTo(QX_MemoryStream& stream)
{
    for (const auto& section : sections_)
        Write_Stream_Line(stream, Section_Line_Text(section));
    stream.Write("\r\n\r\n[Words]\r\n\r\n");
    // The word lines in one piece, written once.
    std::string words;
    words_->For_Each(
        [&words](const TWord_Line& line) { Append_Word_Line(words, line.count, line.short_form, line.expansion); });
    stream.Write(words);
    stream.Write("\r\n[Phrases]\r\n");
    Open_Phrase_Writer(stream, condense_);
    phrases_->For_Each([](const TPhrase_Line& line) {
        Push_Phrase_Line(line.expansion, line.count, line.short_form);
    });
    Close_Phrase_Writer();
    stream.Write("\r\n[end]\r\n\r\n\r\n");
    for (const auto& include : includes_) {
        Write_Stream_Line(stream, Include_Line_Text(include));
        stream.Write("\r\n", 2);
    }
    return true;
}

}  // namespace qx::imp
