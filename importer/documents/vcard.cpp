/*
 * Reads vCard text into contacts. Lines joins folded and quoted-printable continuation lines into
 * logical lines; read_property splits each one into a lower-cased name, its parameters and the raw
 * value; Read_VCards passes the properties between BEGIN:VCARD and END:VCARD to a CardBuilder.
 * Structured values are split on unescaped semicolons, then decoded in order: quoted-printable,
 * backslash escapes, then plat::utf8_to_cp1252 when the charset or the bytes say UTF-8, and
 * finally line breaks and control characters are normalized. Properties of nested cards are
 * skipped, and a card still open at the end of the input is returned too.
 */
#include "importer/documents/vcard.h"

#include "importer/documents/office_folders.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <optional>

namespace qx::imp {

namespace {

constexpr int kNotPreferred = 101;  // below every PREF=n a card may give (1 to 100)

// Gives 0 to 15 for a hex digit of either case and -1 otherwise, so a caller can check both digits
// before decoding either.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Decodes "=XY" only when two more characters follow and both are hex digits. For example,
// "caf=E9" gives "caf" plus the byte 0xE9, while "=G1" or a trailing "=4" is kept as written.
std::string quoted_printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size()) {
            const int high = hex_digit(text[i + 1]);
            const int low = hex_digit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// "\n" or "\N" becomes CR LF, and "\\", "\,", "\;" and "\:" lose their backslash, so "a\;b"
// becomes "a;b". Any other backslash pair, and a lone backslash at the end, are kept unchanged.
std::string unescaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'n' || next == 'N') {
                out += "\r\n";
                ++i;
                continue;
            }
            if (next == '\\' || next == ',' || next == ';' || next == ':') {
                out += next;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Line breaks of any kind inside a value become CR LF (a quoted-printable value carries its own); other control
// characters (a TAB, or a NUL that "=00" decodes to) become spaces, since a glossary line cannot carry them.
std::string crlf_breaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            // A CR directly followed by LF is one break, so "a\r\nb", "a\rb" and "a\nb" all give
            // "a\r\nb".
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (static_cast<unsigned char>(text[i]) < 0x20 || text[i] == '\x7F') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

// One content line in parsed form: read_property sets the name and value, and read_parameter sets
// the flags.
struct Property {
    std::string name;  // lower-case, without its group
    std::string value;
    bool quoted_printable = false;
    std::optional<std::string> charset;  // lower-case
    // Lower is more preferred; it stays kNotPreferred when no PREF is given.
    int preference = kNotPreferred;
    bool group_kind = false;
};

// Splits "KEY=v1,v2" or a bare "VALUE" into the property's flags.
void read_parameter(std::string_view parameter, Property& property)
{
    // A parameter without "=" has an empty key and is handled as a bare 2.1 word. Quotes are
    // removed from the value, so TYPE="home,pref" reads the same as TYPE=home,pref.
    const std::size_t equals = parameter.find('=');
    const std::string key = Ascii_Lower(equals == std::string_view::npos ? std::string_view() : parameter.substr(0, equals));
    std::string value(equals == std::string_view::npos ? parameter : parameter.substr(equals + 1));
    value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
    const std::string lower = Ascii_Lower(value);
    if (key.empty()) {
        // 2.1: a bare type or encoding.
        if (lower == "quoted-printable")
            property.quoted_printable = true;
        else if (lower == "pref")
            property.preference = std::min(property.preference, 1);
        return;
    }
    if (key == "encoding") {
        // Any other ENCODING value clears the flag, so the last ENCODING parameter decides.
        property.quoted_printable = lower == "quoted-printable";
    } else if (key == "charset") {
        property.charset = lower;
    } else if (key == "pref") {
        // At most four leading digits are read and the result is raised to at least 1. For
        // example, "PREF=0" gives 1 and "PREF=12x" gives 12. Without digits the parameter is
        // ignored, and min keeps the strongest preference seen on the line.
        int n = 0;
        std::size_t digits = 0;
        for (char c : lower) {
            if (c < '0' || c > '9' || digits >= 4)
                break;
            n = n * 10 + (c - '0');
            ++digits;
        }
        if (digits > 0)
            property.preference = std::min(property.preference, std::max(n, 1));
    } else if (key == "type") {
        std::size_t at = 0;
        // Each comma-separated type is compared whole, so "pref" counts as PREF=1 but "preferred"
        // does not. The loop runs up to size so that an empty last item is still visited.
        while (at <= lower.size()) {
            std::size_t end = lower.find(',', at);
            if (end == std::string::npos)
                end = lower.size();
            if (lower.compare(at, end - at, "pref") == 0)
                property.preference = std::min(property.preference, 1);
            at = end + 1;
        }
    }
}

// "[group.]NAME;params:value"; false when the line holds no ":".
bool read_property(std::string_view line, Property& property)
{
    // The name and parameters end at the first ':' outside quotes.
    bool quoted = false;
    std::size_t colon = std::string_view::npos;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon == std::string_view::npos)
        return false;
    // The property is reset only after a colon is found, so a line without one leaves the previous
    // contents in place.
    property = Property();
    property.value.assign(line.substr(colon + 1));
    const std::string_view head = line.substr(0, colon);
    std::size_t at = 0;
    bool first = true;
    quoted = false;
    // The loop goes one past the end so that the last part is handled when i equals head.size(). A
    // semicolon inside quotes does not split.
    for (std::size_t i = 0; i <= head.size(); ++i) {
        if (i < head.size() && head[i] == '"')
            quoted = !quoted;
        if (i < head.size() && (head[i] != ';' || quoted))
            continue;
        const std::string_view part = head.substr(at, i - at);
        if (first) {
            // The group is cut off at the last dot, so "item1.ADR" gives the name "adr".
            const std::size_t dot = part.rfind('.');
            property.name = Ascii_Lower(dot == std::string_view::npos ? part : part.substr(dot + 1));
            first = false;
        } else if (!part.empty()) {
            read_parameter(part, property);
        }
        at = i + 1;
    }
    return true;
}

// The components of a structured value, decoded.
std::vector<std::string> components(const Property& property)
{
    // A backslash pair is copied whole so that "\;" does not split; each component is decoded only
    // after splitting.
    std::vector<std::string> raw;
    std::string current;
    const std::string& value = property.value;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            current += value[i];
            current += value[++i];
        } else if (value[i] == ';') {
            raw.push_back(std::move(current));
            current.clear();
        } else {
            current += value[i];
        }
    }
    raw.push_back(std::move(current));
    std::vector<std::string> decoded;
    decoded.reserve(raw.size());
    for (const std::string& part : raw) {
        // Quoted-printable is decoded before escapes, so the decoded bytes then pass through
        // unescaped.
        std::string text = property.quoted_printable ? quoted_printable(part) : part;
        text = unescaped(text);
        // With a CHARSET, only "utf-8" or "utf8" converts; without one, the text converts only
        // when it is valid UTF-8.
        const bool utf8 = property.charset ? *property.charset == "utf-8" || *property.charset == "utf8"
                                           : plat::valid_utf8(text);
        if (utf8)
            text = plat::utf8_to_cp1252(text);
        decoded.push_back(crlf_breaks(text));
    }
    return decoded;
}

// A missing trailing component reads as empty; for example, index 2 of "Doe;John" is "".
std::string component(const std::vector<std::string>& parts, std::size_t index)
{
    return index < parts.size() ? parts[index] : std::string();
}

// Only spaces and tabs are stripped, and an all-blank text gives "".
std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The logical lines of the input: folded lines joined, quoted-printable continuations too.
class Lines {
public:
    explicit Lines(std::string_view bytes) : bytes_(bytes) {}

    // After a physical line, each following line that starts with a space or tab is appended
    // without that first character, as vCard unfolding requires.
    bool Next(std::string& line)
    {
        std::string_view physical;
        if (!physical_line(physical))
            return false;
        line.assign(physical);
        for (;;) {
            if (at_ < bytes_.size() && (bytes_[at_] == ' ' || bytes_[at_] == '\t')) {
                std::string_view more;
                physical_line(more);
                line.append(more.substr(1));
                continue;
            }
            // A quoted-printable value that ends with "=" goes on in the next line, whatever it begins with.
            if (!line.empty() && line.back() == '=' && quoted_printable_line(line) && at_ < bytes_.size()) {
                // The soft-break "=" is dropped before the next physical line is joined.
                line.pop_back();
                std::string_view more;
                physical_line(more);
                line.append(more);
                continue;
            }
            return true;
        }
    }

private:
    // A line ends at CR, LF or CR LF. At most one CR and then one LF are consumed, so "a\r\rb"
    // yields "a", an empty line, then "b".
    bool physical_line(std::string_view& line)
    {
        if (at_ >= bytes_.size())
            return false;
        std::size_t end = bytes_.find_first_of("\r\n", at_);
        if (end == std::string_view::npos)
            end = bytes_.size();
        line = bytes_.substr(at_, end - at_);
        at_ = end;
        if (at_ < bytes_.size() && bytes_[at_] == '\r')
            ++at_;
        if (at_ < bytes_.size() && bytes_[at_] == '\n')
            ++at_;
        return true;
    }

    // Only the text before the first colon is searched, case ignored, so a value that merely
    // contains "quoted-printable" does not continue.
    static bool quoted_printable_line(const std::string& line)
    {
        const std::size_t colon = line.find(':');
        return colon != std::string::npos && Ascii_Lower(std::string_view(line).substr(0, colon)).find("quoted-printable") !=
                                                 std::string::npos;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Collects one card's properties. finish moves the contact out, so it is called once per card.
struct CardBuilder {
    VCardContact contact;
    bool have_names = false;
    std::string formatted_name;
    // Starts above kNotPreferred so that the first ADR is taken even without PREF. A later ADR
    // replaces it only with a strictly lower preference: a plain ADR (101) is replaced by
    // ADR;PREF=1, but a second PREF=1 is not.
    int address_preference = kNotPreferred + 1;

    void take(const Property& property)
    {
        if (property.name == "n") {
            const auto parts = components(property);
            contact.last_name = trimmed(component(parts, 0));
            contact.first_name = trimmed(component(parts, 1));
            contact.middle_name = trimmed(component(parts, 2));
            // An N whose name parts are all empty, such as ";;", leaves the FN fallback in use.
            have_names = !contact.last_name.empty() || !contact.first_name.empty() || !contact.middle_name.empty();
        } else if (property.name == "fn") {
            formatted_name = trimmed(component(components(property), 0));
        } else if (property.name == "adr") {
            // The first address, unless a later one is preferred more.
            if (property.preference >= address_preference)
                return;
            address_preference = property.preference;
            const auto parts = components(property);
            const std::string extended = trimmed(component(parts, 1));
            const std::string street = trimmed(component(parts, 2));
            // Components 1 (extended address) and 2 (street) are joined by CR LF, and either one
            // stands alone when the other is empty. Components 0 and 4 are not used.
            contact.street = extended.empty() ? street : street.empty() ? extended : extended + "\r\n" + street;
            contact.city = trimmed(component(parts, 3));
            contact.postal_code = trimmed(component(parts, 5));
        } else if (property.name == "kind" || property.name == "x-addressbookserver-kind") {
            // The flag is set from whichever KIND property comes last.
            contact.group = Ascii_Lower(trimmed(property.value)) == "group";
        }
    }

    VCardContact finish()
    {
        // FN is split on spaces: the first word is the first name, the last word is the last name
        // when there are two or more, and the words between become the middle name joined by
        // single spaces. For example, "Ann  B. C. Lee" gives Ann, "B. C." and Lee.
        if (!have_names && !formatted_name.empty()) {
            std::vector<std::string> words;
            std::size_t at = 0;
            while (at < formatted_name.size()) {
                const std::size_t start = formatted_name.find_first_not_of(' ', at);
                if (start == std::string::npos)
                    break;
                std::size_t end = formatted_name.find(' ', start);
                if (end == std::string::npos)
                    end = formatted_name.size();
                words.push_back(formatted_name.substr(start, end - start));
                at = end;
            }
            if (!words.empty()) {
                contact.first_name = words.front();
                if (words.size() > 1)
                    contact.last_name = words.back();
                for (std::size_t i = 1; i + 1 < words.size(); ++i)
                    contact.middle_name += (i > 1 ? " " : "") + words[i];
            }
        }
        return std::move(contact);
    }
};

}  // namespace

std::vector<VCardContact> Read_VCards(std::string_view bytes)
{
    std::vector<VCardContact> cards;
    Lines lines(bytes);
    std::string line;
    // card is empty outside a card, and nested counts the BEGIN:VCARD lines met inside the open
    // card.
    std::optional<CardBuilder> card;
    int nested = 0;
    Property property;
    while (lines.Next(line)) {
        if (!read_property(line, property))
            continue;
        const bool begin = property.name == "begin" && Ascii_Lower(trimmed(property.value)) == "vcard";
        const bool end = property.name == "end" && Ascii_Lower(trimmed(property.value)) == "vcard";
        // Outside a card, every property except BEGIN:VCARD is ignored.
        if (!card) {
            if (begin)
                card.emplace();
            continue;
        }
        // The properties of a nested card are skipped until its matching END, which only lowers
        // the count.
        if (begin) {
            ++nested;
            continue;
        }
        if (end) {
            if (nested > 0) {
                --nested;
                continue;
            }
            cards.push_back(card->finish());
            card.reset();
            continue;
        }
        if (nested == 0)
            card->take(property);
    }
    // A card left unterminated at the end of the input is still returned.
    if (card)
        cards.push_back(card->finish());
    return cards;
}

}  // namespace qx::imp
