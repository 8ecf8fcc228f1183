#include "importer/converters/shortcut_shorthand.h"

#include "core/glossary_entry.h"

#include <algorithm>
#include <array>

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

struct CodeName {
    std::string_view name;
    Code code;
};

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

// Sorted by name without regard to case, for the binary search.
const std::array<CodeName, 18>& code_names()
{
    static const std::array<CodeName, 18> names = [] {
        std::array<CodeName, 18> table = {{
            {"@DELETELINE", Code::Drop}, {"@INPUTDATE", Code::Drop},    {"@INPUTFILE", Code::Drop},
            {"@INPUTMSG", Code::Drop},   {"@INPUTTCL", Code::Drop},     {"@INPUT", Code::Drop},
            {"@KEYDOWN", Code::Drop},    {"@KEYUP", Code::Drop},        {"@KEY", Code::Key},
            {"@LEFTBRACE", Code::LeftBrace}, {"@LONGDATE", Code::LongDate}, {"@LONGTIME", Code::LongTime},
            {"@NOSPACE", Code::NoSpace}, {"@PAUSE", Code::Pause},       {"@REM", Code::Drop},
            {"@RIGHTBRACE", Code::RightBrace}, {"@SHORTDATE", Code::ShortDate}, {"@SHORTTIME", Code::ShortTime},
        }};
        std::sort(table.begin(), table.end(),
                  [](const CodeName& a, const CodeName& b) { return compare_nocase(a.name, b.name) < 0; });
        return table;
    }();
    return names;
}

constexpr std::size_t kLongestName = 11;

const CodeName* find_code(std::string_view name)
{
    const auto& names = code_names();
    const auto it = std::lower_bound(names.begin(), names.end(), name, [](const CodeName& entry, std::string_view n) {
        return compare_nocase(entry.name, n) < 0;
    });
    return it != names.end() && compare_nocase(it->name, name) == 0 ? &*it : nullptr;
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
// without one is left as it is (most key names hold none of the names replaced).
void replace_nocase(std::string& text, std::string_view from, std::string_view to)
{
    std::size_t i = find_nocase(text, from, 0);
    if (i == std::string_view::npos)
        return;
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
}

// The key names ShortHand writes, as this system names them, in the order the replacements must run.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> kKeyNames = {{
    {"alt+", "Alt "},        {"ctrl+", "Ctrl "},       {"shift+", "Shift "},      {"app", "Application"},
    {"bksp", "Backspace"},   {"caps", "CapsLock"},     {"del", "Delete"},         {"esc", "Escape"},
    {"ins", "Insert"},       {"numpad/", "NumDivide"}, {"numpad*", "NumMult"},    {"numpad.", "NumDecimal"},
    {"numpad+", "NumPlus"},  {"numpad", "Num"},        {"pgdn", "PageDown"},      {"pgup", "PageUp"},
    {"scroll", "ScrollLock"},
}};

void add_marker(std::string& out)
{
    if (!starts_with_nocase(out, kMarker))
        out.insert(0, kMarker);
}

void append_key(std::string& out, std::string_view argument)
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
    std::string key(name);
    for (const auto& [from, to] : kKeyNames)
        replace_nocase(key, from, to);
    add_marker(out);
    // The key in braces once, then copies of it: no text of its own for each.
    const std::size_t first = out.size();
    for (unsigned i = 0; i < repeat && out.size() <= kTranslationLimit; ++i) {
        if (i == 0) {
            out += '{';
            out += key;
            out += '}';
        } else {
            out.append(out, first, key.size() + 2);
        }
    }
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

void apply(std::string& out, Code code, std::string_view argument)
{
    switch (code) {
    case Code::Drop:
        break;
    case Code::Key:
        append_key(out, argument);
        break;
    case Code::LeftBrace:
        out += '{';
        break;
    case Code::RightBrace:
        out += '}';
        break;
    case Code::LongDate:
        out += "<Long_Date>0</Long_Date>";
        break;
    case Code::ShortDate:
        out += "<Short_Date>0</Short_Date>";
        break;
    case Code::LongTime:
        out += "<LongTime>";
        break;
    case Code::ShortTime:
        out += "<ShortTime>";
        break;
    case Code::NoSpace:
        add_marker(out);
        out += "{NoSpacing}";
        break;
    case Code::Pause:
        add_marker(out);
        out += "{Wait}" + std::to_string(pause_milliseconds(argument)) + "{/Wait}";
        break;
    }
}

}  // namespace

std::string Translate_ShortHand_Expansion(std::string_view raw)
{
    std::string out;
    Translate_ShortHand_Expansion(raw, out);
    return out;
}

void Translate_ShortHand_Expansion(std::string_view raw, std::string& out)
{
    out.clear();
    // Where the next "}" stands (searched once per stretch, so many codes cost no more than one pass).
    std::size_t close = 0;
    std::size_t i = 0;
    while (i < raw.size() && out.size() <= kTranslationLimit) {
        if (raw[i] == '{') {
            const std::size_t end = std::min(raw.size(), i + 2 + kLongestName);
            std::size_t term = i + 1;
            while (term < end && !terminator(raw[term]))
                ++term;
            const CodeName* code = term < end ? find_code(raw.substr(i + 1, term - i - 1)) : nullptr;
            if (code && raw[term] == '}') {
                apply(out, code->code, {});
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
                    apply(out, code->code, argument);
                    i = close + 1;
                    continue;
                }
            }
            out += '{';
            ++i;
            continue;
        }
        const std::size_t next = std::min(raw.find('{', i), raw.size());
        out.append(raw.substr(i, next - i));
        i = next;
    }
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
    // Fewer than four bytes left are read to the end.
    const auto end = static_cast<std::size_t>(std::min<std::int64_t>(at + kEntryHeader, stream.Get_Size()));
    for (auto i = static_cast<std::size_t>(at); i < end; ++i) {
        if (i < bytes.size() && bytes[i] != 0) {
            damaged.push_back("byte " + std::to_string(at));
            resynchronise(at);
            return false;
        }
    }
    stream.Seek_To(static_cast<std::int64_t>(end));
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
    // Without a brace there is no code: the text stays as it stands in the source.
    if (raw_expansion.find('{') != std::string_view::npos) {
        Translate_ShortHand_Expansion(raw_expansion, translated_);
        raw_expansion = translated_;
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
