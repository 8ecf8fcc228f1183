#include "importer/converters/shortcut_shorthand.h"

#include "core/collections/glossary_entry.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace qx::imp {

namespace {

constexpr std::int64_t kEntriesStart = 212;
constexpr int kEntryHeader = 4;
constexpr int kResynchronisingZeros = 5;
constexpr std::string_view kMarker = "{command}";
constexpr int kMaxPause = 10000;
// Line breaks (CR LF) still shrink to one pilcrow after translation: beyond this a text cannot fit any more.
constexpr std::size_t kTranslationLimit = 2 * static_cast<std::size_t>(kMaxExpansion) + 2;
// More repeats than this cannot fit an expansion anyway.
constexpr unsigned kMaxRepeat = 100000;

enum class Code { Drop, Key, LeftBrace, LongDate, LongTime, NoSpace, Pause, RightBrace, ShortDate, ShortTime };

int ascii_upper(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

// The code and key names are ASCII: only ASCII letters need their case set aside (and no locale is asked,
// once for every byte of every key an expansion names).
int compare_nocase(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = ascii_upper(static_cast<unsigned char>(a[i]));
        const int cb = ascii_upper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

constexpr std::size_t kLongestName = 11;

// A name of at most kLongestName characters in capitals, packed into two words (zeros after its end) with its
// size: names are then told apart by three comparisons of whole numbers.
struct PackedName {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::size_t size = 0;

    explicit PackedName(std::string_view name) : size(name.size())
    {
        for (std::size_t i = 0; i < name.size(); ++i) {
            const auto upper = static_cast<std::uint64_t>(ascii_upper(static_cast<unsigned char>(name[i])));
            (i < 8 ? head : tail) |= upper << (8 * (i % 8));
        }
    }
    bool operator==(const PackedName& other) const
    {
        return head == other.head && tail == other.tail && size == other.size;
    }
};

struct Code_Entry {
    PackedName name;
    Code code;
};

// The code a name (without regard to case) stands for, or null.
const Code* find_code(std::string_view name)
{
    static const std::array<Code_Entry, 18> codes = {{
        {PackedName("@DELETELINE"), Code::Drop},  {PackedName("@INPUTDATE"), Code::Drop},
        {PackedName("@INPUTFILE"), Code::Drop},   {PackedName("@INPUTMSG"), Code::Drop},
        {PackedName("@INPUTTCL"), Code::Drop},    {PackedName("@INPUT"), Code::Drop},
        {PackedName("@KEYDOWN"), Code::Drop},     {PackedName("@KEYUP"), Code::Drop},
        {PackedName("@KEY"), Code::Key},          {PackedName("@LEFTBRACE"), Code::LeftBrace},
        {PackedName("@LONGDATE"), Code::LongDate}, {PackedName("@LONGTIME"), Code::LongTime},
        {PackedName("@NOSPACE"), Code::NoSpace},  {PackedName("@PAUSE"), Code::Pause},
        {PackedName("@REM"), Code::Drop},         {PackedName("@RIGHTBRACE"), Code::RightBrace},
        {PackedName("@SHORTDATE"), Code::ShortDate}, {PackedName("@SHORTTIME"), Code::ShortTime},
    }};
    if (name.size() > kLongestName)
        return nullptr;
    const PackedName packed(name);
    for (const Code_Entry& entry : codes)
        if (entry.name == packed)
            return &entry.code;
    return nullptr;
}

bool terminator(char c)
{
    return c == '\r' || c == ' ' || c == '(' || c == '}';
}

std::string_view trim_blanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool all_digits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where `from` first stands in the text from `at` on, found without regard to case, or npos.
std::size_t find_nocase(std::string_view text, std::string_view from, std::size_t at)
{
    if (from.empty())
        return at <= text.size() ? at : std::string_view::npos;
    // Most places differ in their first character already: only those that agree are compared whole.
    const int first = ascii_upper(static_cast<unsigned char>(from[0]));
    for (; at + from.size() <= text.size(); ++at)
        if (ascii_upper(static_cast<unsigned char>(text[at])) == first &&
            compare_nocase(text.substr(at, from.size()), from) == 0)
            return at;
    return std::string_view::npos;
}

// Each occurrence of `from`, found without regard to case, becomes `to`; one pass, left to right. A text
// without one is left as it is (most key names hold none of the names replaced): false.
bool replace_nocase(std::string& text, std::string_view from, std::string_view to)
{
    std::size_t i = find_nocase(text, from, 0);
    if (i == std::string_view::npos)
        return false;
    std::string out(text, 0, i);
    while (i < text.size()) {
        if (i + from.size() <= text.size() && compare_nocase(std::string_view(text).substr(i, from.size()), from) == 0) {
            out += to;
            i += from.size();
        } else {
            out += text[i++];
        }
    }
    text = std::move(out);
    return true;
}

// The key names ShortHand writes, as this system names them, in the order the replacements must run.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kKeyNames = {{
    {"alt+", "Alt "},        {"ctrl+", "Ctrl "},       {"shift+", "Shift "},      {"app", "Application"},
    {"bksp", "Backspace"},   {"caps", "CapsLock"},     {"del", "Delete"},         {"esc", "Escape"},
    {"ins", "Insert"},       {"numpad/", "NumDivide"}, {"numpad*", "NumMult"},    {"numpad.", "NumDecimal"},
    {"numpad+", "NumPlus"},  {"numpad", "Num"},        {"pgdn", "PageDown"},      {"pgup", "PageUp"},
    {"scroll", "ScrollLock"},
}};

// The text being made, behind room for the command marker: a code that asks for the marker in front costs no
// move of what it follows. The marker goes in front once, unless the text began with one already; from then
// on the text begins with one, so later codes ask nothing more.
// The texts are written into the room's bytes, which only grow from entry to entry: no string keeps its size
// and checks its room at every piece.
struct Translation {
    explicit Translation(std::string& room) : room(room)
    {
        if (room.size() < kMarker.size() + 64)
            room.resize(kMarker.size() + 64);
    }

    std::string& room;  // kMarker.size() bytes of room, then the translation up to `end`
    std::size_t end = kMarker.size();
    enum { Not_Asked, Not_Needed, In_Front } marker = Not_Asked;
    // A CR or LF went into the text.
    bool line_breaks = false;

    // The size of the translation, the marker counted once it is in front.
    std::size_t size() const { return end - (marker == In_Front ? 0 : kMarker.size()); }
    std::string_view body() const { return std::string_view(room).substr(kMarker.size(), end - kMarker.size()); }
    void append(std::string_view piece)
    {
        if (end + piece.size() > room.size())
            grow(piece.size());
        // An empty piece may have no bytes behind it at all, which memcpy may not be given.
        std::copy(piece.begin(), piece.end(), room.data() + end);
        end += piece.size();
    }
    void append(char c)
    {
        if (end == room.size())
            grow(1);
        room[end++] = c;
    }
    // The `size` bytes that end at the text's end, again.
    void repeat_last(std::size_t size)
    {
        if (end + size > room.size())
            grow(size);
        std::memcpy(room.data() + end, room.data() + end - size, size);
        end += size;
    }
    [[gnu::noinline]] void grow(std::size_t more) { room.resize(std::max(2 * room.size(), end + more)); }
};

// The key names (bits by their places in kKeyNames) whose first two letters, without regard to case, stand side
// by side in the text: only those can be in it. Every name begins with two letters, and pairs are rare enough in
// key names that most keys (tab, enter, f5) try none.
std::uint32_t key_names_possible_in(std::string_view text)
{
    constexpr int kLetters = 26;
    static const std::array<std::uint32_t, kLetters * kLetters> kLedBy = [] {
        std::array<std::uint32_t, kLetters * kLetters> led{};
        for (std::size_t k = 0; k < kKeyNames.size(); ++k) {
            const std::string_view name = kKeyNames[k].first;
            const int first = ascii_upper(static_cast<unsigned char>(name[0])) - 'A';
            const int second = ascii_upper(static_cast<unsigned char>(name[1])) - 'A';
            led[static_cast<std::size_t>(first * kLetters + second)] |= std::uint32_t{1} << k;
        }
        return led;
    }();
    std::uint32_t names = 0;
    int previous = -1;
    for (const char c : text) {
        const int upper = ascii_upper(static_cast<unsigned char>(c));
        const int letter = upper >= 'A' && upper <= 'Z' ? upper - 'A' : -1;
        if (previous >= 0 && letter >= 0)
            names |= kLedBy[static_cast<std::size_t>(previous * kLetters + letter)];
        previous = letter;
    }
    return names;
}

void add_marker(Translation& out)
{
    if (out.marker != Translation::Not_Asked)
        return;
    const std::string_view body = out.body();
    out.marker = !body.empty() && body[0] == '{' && starts_with_nocase(body, kMarker) ? Translation::Not_Needed
                                                                                      : Translation::In_Front;
}

void append_key(Translation& out, std::string_view argument)
{
    argument = trim_blanks(argument);
    std::string_view name = argument;
    unsigned repeat = 1;
    const std::size_t space = argument.rfind(' ');
    if (space != std::string_view::npos) {
        name = trim_blanks(argument.substr(0, space));
        const std::string_view count = argument.substr(space + 1);
        if (all_digits(count)) {
            repeat = 0;
            for (char c : count)
                repeat = std::min(kMaxRepeat, repeat * 10 + static_cast<unsigned>(c - '0'));
        }
    }
    // The name as it stands unless one of the names replaced is in it; each replacement may bring names after it.
    std::uint32_t candidates = key_names_possible_in(name);
    std::string replaced;
    std::string_view key = name;
    if (candidates != 0) {
        replaced.assign(name);
        while (candidates != 0) {
            const int k = std::countr_zero(candidates);
            candidates &= candidates - 1;
            const auto& [from, to] = kKeyNames[static_cast<std::size_t>(k)];
            if (replace_nocase(replaced, from, to))
                candidates = key_names_possible_in(replaced) & ~((std::uint32_t{2} << k) - 1);
        }
        key = replaced;
    }
    add_marker(out);
    if (repeat == 0 || out.size() > kTranslationLimit)
        return;
    if (Find_Any(key, 0, '\r', '\n') < key.size())
        out.line_breaks = true;
    // The key in braces once, then copies of it: no text of its own for each.
    out.append('{');
    out.append(key);
    out.append('}');
    for (unsigned i = 1; i < repeat && out.size() <= kTranslationLimit; ++i)
        out.repeat_last(key.size() + 2);
}

// Seconds with an optional fraction; 1 second when the text is not such a number.
int pause_milliseconds(std::string_view argument)
{
    argument = trim_blanks(argument);
    const std::size_t dot = argument.find('.');
    const std::string_view whole = argument.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : argument.substr(dot + 1);
    const bool number = (all_digits(whole) || (whole.empty() && !fraction.empty())) &&
                        (fraction.empty() || all_digits(fraction)) && !(whole.empty() && fraction.empty());
    if (!number)
        return 1000;
    long long ms = 0;
    for (char c : whole) {
        ms = ms * 10 + (c - '0') * 1000LL;
        if (ms > kMaxPause)
            return kMaxPause;
    }
    int scale = 100;
    for (std::size_t i = 0; i < fraction.size() && scale > 0; ++i, scale /= 10)
        ms += (fraction[i] - '0') * scale;
    return static_cast<int>(std::min<long long>(ms, kMaxPause));
}

void apply(Translation& out, Code code, std::string_view argument)
{
    switch (code) {
    case Code::Drop:
        break;
    case Code::Key:
        append_key(out, argument);
        break;
    case Code::LeftBrace:
        out.append('{');
        break;
    case Code::RightBrace:
        out.append('}');
        break;
    case Code::LongDate:
        out.append("<Long_Date>0</Long_Date>");
        break;
    case Code::ShortDate:
        out.append("<Short_Date>0</Short_Date>");
        break;
    case Code::LongTime:
        out.append("<LongTime>");
        break;
    case Code::ShortTime:
        out.append("<ShortTime>");
        break;
    case Code::NoSpace:
        add_marker(out);
        out.append("{NoSpacing}");
        break;
    case Code::Pause:
        add_marker(out);
        out.append("{Wait}" + std::to_string(pause_milliseconds(argument)) + "{/Wait}");
        break;
    }
}

}  // namespace

std::string Translate_ShortHand_Expansion(std::string_view raw)
{
    std::string room;
    return std::string(Translate_ShortHand_Expansion(raw, room));
}

std::string_view Translate_ShortHand_Expansion(std::string_view raw, std::string& room)
{
    bool line_breaks = false;
    return Translate_ShortHand_Expansion(raw, 0, room, line_breaks);
}

std::string_view Translate_ShortHand_Expansion(std::string_view raw, std::size_t plain, std::string& room,
                                               bool& line_breaks)
{
    Translation out(room);
    out.append(raw.substr(0, plain));
    // Where the next "}" stands (searched once per stretch, so many codes cost no more than one pass).
    std::size_t close = 0;
    std::size_t i = plain;
    while (i < raw.size() && out.size() <= kTranslationLimit) {
        if (raw[i] == '{') {
            const std::size_t end = std::min(raw.size(), i + 2 + kLongestName);
            std::size_t term = i + 1;
            while (term < end && !terminator(raw[term]))
                ++term;
            const Code* code = term < end ? find_code(raw.substr(i + 1, term - i - 1)) : nullptr;
            if (code && raw[term] == '}') {
                apply(out, *code, {});
                i = term + 1;
                continue;
            }
            if (code) {
                if (close != std::string_view::npos && close <= term)
                    close = raw.find('}', term + 1);
                if (close != std::string_view::npos) {
                    std::string_view argument = raw.substr(term + 1, close - term - 1);
                    if (raw[term] == '(' && !argument.empty() && argument.back() == ')')
                        argument.remove_suffix(1);
                    apply(out, *code, argument);
                    i = close + 1;
                    continue;
                }
            }
            out.append('{');
            ++i;
            continue;
        }
        // The plain run up to the next brace; a line break on the way is noted and copied.
        std::size_t next = Find_Any(raw, i, '{', '\r', '\n');
        for (; next < raw.size() && raw[next] != '{'; next = Find_Any(raw, next + 1, '{', '\r', '\n'))
            out.line_breaks = true;
        out.append(raw.substr(i, next - i));
        i = next;
    }
    line_breaks = out.line_breaks;
    if (out.marker != Translation::In_Front)
        return out.body();
    std::memcpy(room.data(), kMarker.data(), kMarker.size());
    return std::string_view(room).substr(0, out.end);
}

bool shorthandConverterT::Check_Header()
{
    return stream.Get_Size() >= kEntriesStart;
}

void shorthandConverterT::Skip_Header()
{
    const std::int64_t size = stream.Get_Size();
    stream.Seek_To(std::min(kEntriesStart, size));
    if (stream.At_End())
        return;
    entry_start = stream.Get_Pos();
    check_entry_header();
}

bool shorthandConverterT::check_entry_header()
{
    const std::int64_t at = stream.Get_Pos();
    const std::string_view bytes = stream.Bytes();
    // Fewer than four bytes left are read to the end, to be named as a cut below when they are zeros.
    const auto end = static_cast<std::size_t>(std::min<std::int64_t>(at + kEntryHeader, stream.Get_Size()));
    for (auto i = static_cast<std::size_t>(at); i < end; ++i) {
        if (i < bytes.size() && bytes[i] != 0) {
            damaged.push_back("byte " + std::to_string(at));
            resynchronise(at);
            return false;
        }
    }
    stream.Seek_To(static_cast<std::int64_t>(end));
    // Every record follows its own header and the last ends the file: zeros at the end are a record cut short.
    if (stream.At_End()) {
        damaged.push_back("byte " + std::to_string(at) + ", where the source ends inside an entry");
        return false;
    }
    return true;
}

void shorthandConverterT::resynchronise(std::int64_t from)
{
    stream.Seek_To(from);
    int zeros = 0;
    unsigned char c = 0;
    while (zeros < kResynchronisingZeros && stream.Read_Byte(c))
        zeros = c == 0 ? zeros + 1 : 0;
}

bool shorthandConverterT::Read_Entry()
{
    entry_start = stream.Get_Pos();
    raw_short_form = {};
    raw_display_form = {};
    raw_expansion = {};
    Field_Cursor in(stream);
    std::uint32_t length = 0;
    bool whole = in.Number(1, length) && in.Take(length, raw_short_form);
    short_length = static_cast<std::uint8_t>(length);
    whole = whole && in.Number(1, length) && in.Take(length, raw_display_form);
    display_length = static_cast<std::uint8_t>(length);
    whole = whole && in.Number(4, length) && in.Take(length, raw_expansion);
    // No text holds a NUL byte: an entry whose texts do is damaged like one cut short.
    auto holds_nul = [](std::string_view text) { return text.find('\0') != std::string_view::npos; };
    if (whole && (holds_nul(raw_short_form) || holds_nul(raw_display_form) || holds_nul(raw_expansion)))
        whole = false;
    if (!whole) {
        std::string short_form;
        for (char c : raw_short_form)
            Short_Form_Char(static_cast<unsigned char>(c), short_form);
        const std::string at = "byte " + std::to_string(entry_start);
        damaged.push_back(short_form.empty() ? at : short_form + " (" + at + ")");
        resynchronise(entry_start);
        return false;
    }
    stream.Seek_To(static_cast<std::int64_t>(in.At()));
    expansion_length = static_cast<std::int32_t>(raw_expansion.size());
    // Without a brace there is no code: the text stays as it stands in the source. Line breaks are looked for on
    // the way, which spares normalising its own search.
    const std::size_t plain = Find_Any(raw_expansion, 0, '{', '\r', '\n');
    if (plain == raw_expansion.size()) {
        raw_expansion_unbroken = true;
    } else if (raw_expansion[plain] == '{') {
        bool line_breaks = false;
        raw_expansion = Translate_ShortHand_Expansion(raw_expansion, plain, translated_, line_breaks);
        raw_expansion_unbroken = !line_breaks;
    } else if (raw_expansion.find('{', plain) != std::string_view::npos) {
        raw_expansion = Translate_ShortHand_Expansion(raw_expansion, translated_);
    }
    if (!stream.At_End())
        check_entry_header();
    return true;
}

ConversionResult Convert_ShortHand_File(const std::string& source, const std::string& target)
{
    shorthandConverterT converter;
    const bool written = Run_Foreign_Converter(converter, source, target);
    return Foreign_Conversion_Result(converter, written);
}

}  // namespace qx::imp
