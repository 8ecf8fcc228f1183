/*
 * Parses RTF in one forward pass. Parser walks the bytes with a stack of GroupState, copied on
 * each open brace and popped on each close. It acts on the control words it knows and hands shown
 * characters and paragraph ends to a Sink. PlainSink builds CR LF separated text and ModelSink
 * builds paragraphs of formatted runs; each public function picks a sink, calls run() and then
 * finishes the sink. Font and colour tables collect in Parser fields, and read_rtf then uses
 * map_fonts to turn RTF font numbers into table indexes. Text without the RTF header never reaches
 * the parser.
 */
#include "platform/richtext/rtf_reader.h"

#include "platform/text/codepage.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace plat {
namespace {

// What the text of a group is for.
enum class Dest : uint8_t {
    body,       // document text
    skip,       // hidden: nothing inside matters but its braces and \bin data
    discard,    // hidden text whose nested \fldrslt or \result groups are shown again (objects)
    // Text up to each ';' names the font whose number the last \f set; its characters gather in
    // font_name_.
    font_table,
    // Each ';' stores the \red, \green and \blue values gathered since the previous one, or an
    // automatic colour if none came.
    colour_table,
    list_text,  // the number or bullet of a list paragraph: hidden, but marks the paragraph
};

// Formatting and destination in force inside one group. Opening a brace copies the enclosing
// state, so whatever a group changes vanishes when it closes.
struct GroupState {
    RichCharFormat chr;  // `font` holds the RTF font number until the run is stored
    RichParaFormat para;
    int uc = 1;
    Dest dest = Dest::body;
};

// Receives what the parser finds in the document body.
class Sink {
public:
    virtual ~Sink() = default;
    // Called once for each byte of shown text, with the group state whose chr formatting applies
    // to it.
    virtual void text(char c, const GroupState& state) = 0;
    virtual void end_paragraph(const RichParaFormat& para) = 0;
    // True when the current paragraph holds no text yet.
    virtual bool paragraph_empty() const = 0;
};

constexpr size_t kMaxDepth = 2048;  // deeper groups are read as hidden text, so nesting costs no memory
// Longer control words are read in full, parameter included, but never looked up.
constexpr int kMaxWord = 32;

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for anything that is not a hex digit, which lets \'hh stop short on a bad digit.
int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The control words the reader acts on; every other word is ignored.
enum class Word : uint8_t {
    // hidden stands for every destination word whose content is dropped; character stands for
    // words that each give one fixed byte.
    bin, fonttbl, colortbl, result, object, list_text, hidden,
    f, u, uc, red, green, blue,
    b, i, ul, ulnone, fs, cf, plain, deff,
    pard, ql, qc, qr, qj, li, fi, ri, pagebb,
    par, row, cell, page, character,
};

struct WordInfo {
    Word word;
    char character = 0;  // for Word::character
};

// Finds a control word's meaning in a table built once, on the first call. The keys view string
// literals, so they stay valid for the program's life. Returns null for words the reader ignores.
const WordInfo* look_up(std::string_view w)
{
    static const std::unordered_map<std::string_view, WordInfo> kWords = [] {
        std::unordered_map<std::string_view, WordInfo> m;
        // Destinations whose content a rich edit never shows.
        for (const char* h : {
                 "stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf", "footer", "footerl",
                 "footerr", "footerf", "footnote", "annotation", "atnid", "atnauthor", "atndate", "atnref",
                 "atnicn", "fldinst", "listtable", "listoverridetable", "revtbl", "rsidtbl", "filetbl", "pn",
                 "pntxta", "pntxtb", "xe", "tc", "txe", "rxe", "bkmkstart", "bkmkend", "objdata", "objclass",
                 "objname", "shp", "shpinst", "nonshppict", "shppict", "template", "docvar", "generator",
                 "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "falt", "panose", "fontemb",
                 "fontfile", "themedata", "colorschememapping", "datastore", "latentstyles", "xmlnstbl",
                 "pgdsctbl", "userprops", "comment", "title", "author", "operator", "keywords", "subject",
                 "doccomm", "private"})
            m[h] = {Word::hidden};
        // Every underline style reads as plain underline on.
        for (const char* u : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
                              "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw",
                              "ulwave"})
            m[u] = {Word::ul};
        // sect reads as par, nestrow as row and nestcell as cell, so nested tables flatten the
        // same way as top-level ones.
        const std::pair<const char*, Word> plain[] = {
            {"bin", Word::bin}, {"fonttbl", Word::fonttbl}, {"colortbl", Word::colortbl},
            {"fldrslt", Word::result}, {"result", Word::result}, {"object", Word::object},
            {"pntext", Word::list_text}, {"listtext", Word::list_text}, {"f", Word::f}, {"u", Word::u},
            {"uc", Word::uc}, {"red", Word::red}, {"green", Word::green}, {"blue", Word::blue}, {"b", Word::b},
            {"i", Word::i}, {"ulnone", Word::ulnone}, {"fs", Word::fs}, {"cf", Word::cf}, {"plain", Word::plain},
            {"deff", Word::deff}, {"pard", Word::pard}, {"ql", Word::ql}, {"qc", Word::qc}, {"qr", Word::qr},
            {"qj", Word::qj}, {"li", Word::li}, {"fi", Word::fi}, {"ri", Word::ri}, {"pagebb", Word::pagebb},
            {"par", Word::par}, {"sect", Word::par}, {"row", Word::row}, {"nestrow", Word::row},
            {"cell", Word::cell}, {"nestcell", Word::cell}, {"page", Word::page},
        };
        for (const auto& [name, word] : plain)
            m[name] = {word};
        // The three space words all give a plain space.
        const std::pair<const char*, char> characters[] = {
            {"tab", '\t'}, {"line", '\v'}, {"lquote", '\x91'}, {"rquote", '\x92'}, {"ldblquote", '\x93'},
            {"rdblquote", '\x94'}, {"bullet", '\x95'}, {"endash", '\x96'}, {"emdash", '\x97'},
            {"enspace", ' '}, {"emspace", ' '}, {"qmspace", ' '},
        };
        for (const auto& [name, c] : characters)
            m[name] = {Word::character, c};
        return m;
    }();
    auto it = kWords.find(w);
    return it == kWords.end() ? nullptr : &it->second;
}

// Used once: construct it, call run(), then read end_format() and the public font and colour
// fields. pos_ only moves forward, and every loop checks it against the input size, so the pass
// stays linear and never reads past the input.
class Parser {
public:
    Parser(std::string_view rtf, Sink& sink, RichEncoding encoding = RichEncoding::windows_1252)
        : in_(rtf), sink_(sink), utf8_(encoding == RichEncoding::utf8)
    {
    }

    void run()
    {
        // The outermost group opens at the first byte; its end is the end of the document.
        pos_ = 1;
        stack_.push_back(GroupState{});
        // Stops at the end of the input or when the outermost group closes; bytes after that final
        // brace are never read.
        while (pos_ < in_.size() && !stack_.empty()) {
            char c = in_[pos_];
            // While overflow_ is non-zero, bytes only count braces until the group that went too
            // deep has closed.
            if (overflow_ > 0) {
                scan_overflow(c);
                continue;
            }
            switch (c) {
            case '{': ++pos_; open_group(); break;
            case '}': ++pos_; close_group(); break;
            case '\\': ++pos_; control(); break;
            // Raw line ends in RTF are only layout; paragraphs come from \par or an escaped line
            // end.
            case '\r':
            case '\n': ++pos_; break;
            default:
                if (state().dest == Dest::skip) {
                    skip_plain_bytes();
                } else {
                    ++pos_;
                    character(c);
                }
            }
        }
    }

    // The paragraph format in force where the document ends: the format of its last paragraph.
    RichParaFormat end_format() const
    {
        // Once the outermost group has closed, its paragraph format was saved in final_para_. With
        // unbalanced braces, the format of the innermost open group stands instead.
        RichParaFormat para = stack_.empty() ? final_para_ : stack_.back().para;
        // A \page or \pagebb with no paragraph after it still shows as a page break on the final
        // paragraph.
        para.page_break_before = page_pending_;
        return para;
    }

    std::map<int, std::string> fonts;  // RTF font number -> face name
    std::vector<int> font_order;       // font numbers in table order
    std::vector<RichColour> colours;
    int default_font = 0;

private:
    GroupState& state() { return stack_.back(); }

    void open_group()
    {
        skip_fallback_ = 0;
        if (stack_.size() >= kMaxDepth) {
            overflow_ = 1;
            return;
        }
        GroupState next = stack_.back();
        stack_.push_back(next);
    }

    void close_group()
    {
        skip_fallback_ = 0;
        // Copied rather than referenced, because pop_back destroys the element.
        GroupState closed = stack_.back();
        stack_.pop_back();
        // A font entry left without its ';' is stored when its group closes.
        if (closed.dest == Dest::font_table)
            end_font_entry();
        // Closing the outermost group keeps its paragraph format for end_format().
        if (stack_.empty()) {
            final_para_ = closed.para;
            return;
        }
        // A list-text group closing into the body marks the enclosing paragraph as bulleted.
        if (closed.dest == Dest::list_text && state().dest == Dest::body)
            state().para.bullet = true;
    }

    // Inside groups beyond the nesting limit only braces and escapes are looked at.
    void scan_overflow(char c)
    {
        ++pos_;
        if (c == '{')
            ++overflow_;
        else if (c == '}')
            --overflow_;
        else if (c == '\\' && pos_ < in_.size())
            ++pos_;
    }

    // A hidden group's text is skipped in one sweep up to the next brace or backslash.
    void skip_plain_bytes()
    {
        while (pos_ < in_.size()) {
            char c = in_[pos_];
            if (c == '{' || c == '}' || c == '\\')
                return;
            ++pos_;
        }
    }

    // Reads one control after a backslash. A non-letter is a control symbol. Letters form a word,
    // which may be followed by a '-' and digits, and a single space after it is consumed as its
    // delimiter. Example: "\fs24 x" gives word "fs" with param 24 and leaves pos_ at 'x'.
    void control()
    {
        if (pos_ >= in_.size())
            return;
        char c = in_[pos_];
        if (!is_letter(c)) {
            ++pos_;
            symbol(c);
            return;
        }
        size_t start = pos_;
        while (pos_ < in_.size() && is_letter(in_[pos_]))
            ++pos_;
        std::string_view word = in_.substr(start, pos_ - start);
        bool has_param = false;
        bool negative = false;
        int64_t value = 0;
        // The '-' counts as a sign only when a digit follows, so in "\li-x" the '-' remains as
        // text.
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && is_digit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && is_digit(in_[pos_])) {
            has_param = true;
            if (value < 100000000000LL)  // saturate: huge numbers must not overflow
                value = value * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        // Example: twelve nines stop growing once value reaches 100000000000 or more, then clamp
        // to INT32_MAX, so the int cast below is exact.
        if (value > INT32_MAX)
            value = INT32_MAX;
        int param = static_cast<int>(negative ? -value : value);
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        // The word and its parameter are consumed either way, so an overlong word is skipped as a
        // whole.
        if (word.size() > static_cast<size_t>(kMaxWord))
            return;
        control_word(word, has_param, param);
    }

    bool consume_fallback()
    {
        if (skip_fallback_ > 0) {
            --skip_fallback_;
            return true;
        }
        return false;
    }

    // Handles a backslash followed by a non-letter; pos_ already points past that character.
    void symbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            character(c);
            break;
        // \'hh with a bad first digit yields nothing. With only one good digit, it yields that
        // digit's value and consumes one byte. Example: "\'b7" gives byte 0xb7 and advances pos_
        // by two.
        case '\'': {
            int hi = pos_ < in_.size() ? hex_value(in_[pos_]) : -1;
            int lo = pos_ + 1 < in_.size() ? hex_value(in_[pos_ + 1]) : -1;
            if (hi < 0) {
                break;
            }
            if (lo < 0) {
                ++pos_;
                character(static_cast<char>(hi));
                break;
            }
            pos_ += 2;
            character(static_cast<char>(hi * 16 + lo));
            break;
        }
        // \* hides the rest of its group, whatever word follows it.
        case '*':
            state().dest = Dest::skip;
            break;
        case '~': character('\xA0'); break;
        case '-': character('\xAD'); break;
        case '_': character('-'); break;
        case '\r':
        case '\n':
            if (!consume_fallback())
                paragraph_end();
            break;
        case '\t': character('\t'); break;
        default:
            consume_fallback();  // \: \| and unknown symbols show nothing
            break;
        }
    }

    void character(char c)
    {
        if (consume_fallback())
            return;
        GroupState& s = state();
        switch (s.dest) {
        case Dest::body:
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\v') {
                // Control bytes are not text; an escaped CR is a paragraph mark.
                if (c == '\r')
                    paragraph_end();
                return;
            }
            // A cell's tab is written only before the next shown character, so the last cell of a
            // row gets no trailing tab when \row follows.
            end_pending_cell(s);
            // In UTF-8 mode, each byte from 0x80 up is read as Windows-1252 and re-encoded, so it
            // becomes several sink bytes.
            if (utf8_ && static_cast<unsigned char>(c) >= 0x80)
                text_utf8(cp1252_to_unicode(static_cast<unsigned char>(c)), s);
            else
                sink_.text(c, s);
            break;
        case Dest::font_table:
            if (c == ';')
                end_font_entry();
            else if (utf8_ && static_cast<unsigned char>(c) >= 0x80)
                append_utf8(font_name_, cp1252_to_unicode(static_cast<unsigned char>(c)));
            else
                font_name_ += c;
            break;
        case Dest::colour_table:
            if (c == ';') {
                colours.push_back(colour_);
                // Resetting to automatic keeps an entry with no colour words, such as the table's
                // leading ';', automatic.
                colour_ = RichColour{0, 0, 0, true};
            }
            break;
        default:
            break;
        }
    }

    // Stores the pending name, trimmed of spaces, under font_id_. font_order records a number only
    // the first time, so a repeated number keeps its first position but takes the later name.
    // font_open_ stops a second store when both a ';' and the closing brace end the same entry.
    void end_font_entry()
    {
        if (!font_open_)
            return;
        font_open_ = false;
        size_t b = font_name_.find_first_not_of(' ');
        size_t e = font_name_.find_last_not_of(' ');
        // b is npos only for an empty or all-space name, which is stored as empty.
        std::string name = b == std::string::npos ? std::string() : font_name_.substr(b, e - b + 1);
        if (!fonts.count(font_id_))
            font_order.push_back(font_id_);
        fonts[font_id_] = name;
        font_name_.clear();
    }

    // The text after a table cell's end is separated from the cell by a tab.
    void end_pending_cell(const GroupState& s)
    {
        if (cell_pending_) {
            cell_pending_ = false;
            sink_.text('\t', s);
        }
    }

    // A character beyond ASCII of a UTF-8 text, its bytes handed on one by one.
    void text_utf8(char32_t cp, const GroupState& s)
    {
        std::string bytes;
        append_utf8(bytes, cp);
        for (const char b : bytes)
            sink_.text(b, s);
    }

    // \uN of a UTF-8 text: every character is kept and its fallback skipped; a surrogate pair is one character
    // (a first half not followed by its second is dropped). \u0, a lone second half and a number beyond 16 bits
    // leave their fallback.
    void unicode_utf8(char32_t cp, int uc)
    {
        const char32_t high = high_surrogate_;
        high_surrogate_ = 0;
        if (cp > 0xFFFF)
            return;
        // A first half has its fallback skipped now; its text waits for the second half.
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            high_surrogate_ = cp;
            skip_fallback_ = uc;
            return;
        }
        if (cp >= 0xDC00 && cp <= 0xDFFF) {
            if (high == 0)
                return;
            // Example: halves 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((high - 0xD800) << 10) + (cp - 0xDC00);
        }
        if (cp == 0) {
            if (uc == 0)
                character('?');
            return;
        }
        skip_fallback_ = 0;
        GroupState& s = state();
        if (cp < 0x80) {
            character(static_cast<char>(cp));
        } else if (s.dest == Dest::body) {
            end_pending_cell(s);
            text_utf8(cp, s);
        } else if (s.dest == Dest::font_table) {
            append_utf8(font_name_, cp);
        }
        skip_fallback_ = uc;
    }

    void unicode(int param)
    {
        char32_t cp = static_cast<char32_t>(param < 0 ? param + 65536 : param);
        unsigned char byte = 0;
        int uc = state().uc;
        if (utf8_) {
            unicode_utf8(cp, uc);
            return;
        }
        if (unicode_to_cp1252(cp, byte) && cp != 0) {
            skip_fallback_ = 0;
            character(static_cast<char>(byte));
            skip_fallback_ = uc;
        } else if (uc == 0) {
            character('?');
        }
        // otherwise the fallback characters that follow stand for it
    }

    // Ends the paragraph with the current group's paragraph format, carries any pending page break
    // into it and drops any cell tab still owed.
    void paragraph_end()
    {
        cell_pending_ = false;
        RichParaFormat para = state().para;
        para.page_break_before = page_pending_;
        page_pending_ = false;
        sink_.end_paragraph(para);
    }

    // The order of steps matters. \bin is honoured even in skipped groups, so its bytes cannot be
    // taken for braces. Inside a skipped group nothing else acts. Destination words come next,
    // then font-table and colour-table words, and everything else is formatting or text.
    void control_word(std::string_view w, bool has_param, int param)
    {
        const WordInfo* info = look_up(w);
        if (!info) {
            // Words the reader ignores end a \u fallback as well: the text after them is no stand-in.
            if (state().dest != Dest::skip)
                skip_fallback_ = 0;
            return;
        }
        GroupState& s = state();
        if (info->word == Word::bin) {
            // Binary data follows the word directly; its bytes are never text, whatever the destination.
            size_t n = has_param && param > 0 ? static_cast<size_t>(param) : 0;
            // Clamped to the bytes left, so a truncated \bin ends the input instead of reading
            // past it.
            pos_ += std::min(n, in_.size() - pos_);
            return;
        }
        if (s.dest == Dest::skip)
            return;
        // A control word ends a \u fallback: writers that leave the fallback out must not lose a \par to it.
        skip_fallback_ = 0;
        switch (info->word) {
        case Word::fonttbl: s.dest = Dest::font_table; return;
        case Word::colortbl:
            s.dest = Dest::colour_table;
            colour_ = RichColour{0, 0, 0, true};
            return;
        // Only a discarded object group switches back to the body; a \fldrslt already in the body
        // stays there.
        case Word::result:
            if (s.dest == Dest::discard)
                s.dest = Dest::body;
            return;
        // Only a body group becomes discard, so an object inside a hidden or table group stays as
        // it is.
        case Word::object:
            if (s.dest == Dest::body)
                s.dest = Dest::discard;
            return;
        case Word::list_text: s.dest = Dest::list_text; return;
        case Word::hidden: s.dest = Dest::skip; return;
        default: break;
        }
        if (s.dest == Dest::font_table) {
            if (info->word == Word::f) {
                end_font_entry();
                font_name_.clear();
                font_open_ = true;
                font_id_ = param;
            } else if (info->word == Word::u) {
                unicode(param);
            }
            return;
        }
        if (s.dest == Dest::colour_table) {
            // Components are clamped to 0..255, so \red300 gives 255; a word without a number
            // gives 0.
            int v = std::max(0, std::min(255, param));
            switch (info->word) {
            case Word::red: colour_.red = v; colour_.automatic = false; break;
            case Word::green: colour_.green = v; colour_.automatic = false; break;
            case Word::blue: colour_.blue = v; colour_.automatic = false; break;
            default: break;
            }
            return;
        }
        format_or_text_word(s, *info, has_param, param);
    }

    void format_or_text_word(GroupState& s, const WordInfo& info, bool has_param, int param)
    {
        // A toggle with no number or a non-zero one turns on: \b and \b1 set bold, \b0 clears it.
        bool on = !has_param || param != 0;
        switch (info.word) {
        // Character formatting.
        case Word::b: s.chr.bold = on; return;
        case Word::i: s.chr.italic = on; return;
        case Word::ul: s.chr.underline = on; return;
        case Word::ulnone: s.chr.underline = false; return;
        // The RTF font number stays as it is until map_fonts translates it.
        case Word::f: s.chr.font = param; return;
        // Without a positive number the size resets to 24 half-points; larger values are capped at
        // 3276.
        case Word::fs: s.chr.half_points = has_param && param > 0 ? std::min(param, 3276) : 24; return;
        case Word::cf: s.chr.colour = param; return;
        case Word::plain:
            // Resets character formatting but keeps the document's default font number.
            s.chr = RichCharFormat{};
            s.chr.font = default_font;
            return;
        case Word::deff:
            default_font = param;
            s.chr.font = param;
            return;
        case Word::uc: s.uc = std::max(0, std::min(param, 16)); return;
        // Paragraph formatting.
        case Word::pard: s.para = RichParaFormat{}; return;
        case Word::ql: s.para.align = RichAlign::left; return;
        case Word::qc: s.para.align = RichAlign::centre; return;
        case Word::qr: s.para.align = RichAlign::right; return;
        case Word::qj: s.para.align = RichAlign::justify; return;
        case Word::li: s.para.left_indent = param; return;
        case Word::fi: s.para.first_indent = param; return;
        case Word::ri: s.para.right_indent = param; return;
        // The break attaches to the next paragraph that ends.
        case Word::pagebb: page_pending_ = true; return;
        default: break;
        }
        // Text and breaks: only the document body shows them.
        if (s.dest != Dest::body)
            return;
        switch (info.word) {
        case Word::par:
        case Word::row: paragraph_end(); break;
        // The first \cell only marks a tab as owed; each later \cell writes the owed tab at once,
        // so even empty cells give one tab each. Example: "a\cell b\cell\row" gives "a", a tab,
        // "b" and then a paragraph end.
        case Word::cell:
            if (cell_pending_)
                sink_.text('\t', s);
            cell_pending_ = true;
            break;
        case Word::page:
            // A \page on an empty paragraph only marks the next one; otherwise the current
            // paragraph ends first. An owed cell tab counts as content here.
            if (!sink_.paragraph_empty() || cell_pending_)
                paragraph_end();
            page_pending_ = true;
            break;
        case Word::u: unicode(param); break;
        case Word::character: character(info.character); break;
        default: break;
        }
    }

    std::string_view in_;
    Sink& sink_;
    bool utf8_ = false;
    char32_t high_surrogate_ = 0;  // the first half of a character beyond U+FFFF, waiting for its second
    size_t pos_ = 0;
    std::vector<GroupState> stack_;
    // Depth of open groups beyond kMaxDepth; zero during normal parsing.
    size_t overflow_ = 0;
    int skip_fallback_ = 0;
    // Set by \cell: a tab is owed before the next shown body character.
    bool cell_pending_ = false;
    // Set by \page or \pagebb: the next paragraph to end gets page_break_before.
    bool page_pending_ = false;
    // True from an \f in the font table until its entry is stored.
    bool font_open_ = false;
    int font_id_ = 0;
    std::string font_name_;
    RichColour colour_{0, 0, 0, true};
    // The outermost group's paragraph format, saved when that group closes.
    RichParaFormat final_para_;
};

// Builds the plain text: each paragraph end appends CR LF, and so does each '\v' byte that \line
// produces.
class PlainSink : public Sink {
public:
    void text(char c, const GroupState&) override
    {
        if (c == '\v')
            out += "\r\n";
        else
            out += c;
        empty_ = false;
    }
    void end_paragraph(const RichParaFormat&) override
    {
        out += "\r\n";
        empty_ = true;
        ended_ = true;
    }
    bool paragraph_empty() const override { return empty_; }
    // True only when the last event was a paragraph end with no text after it.
    bool ends_with_mark() const { return ended_ && empty_; }

    std::string finish()
    {
        // The last paragraph mark is the end of the document.
        if (ends_with_mark())
            out.resize(out.size() - 2);
        return std::move(out);
    }

    std::string out;

private:
    bool empty_ = true;
    bool ended_ = false;
};

class ModelSink : public Sink {
public:
    // A change of format starts a new run. The bytes of one UTF-8 character share one state, so
    // they stay in the same run.
    void text(char c, const GroupState& state) override
    {
        if (runs_.empty() || !(runs_.back().format == state.chr))
            runs_.push_back(RichRun{std::string(), state.chr});
        runs_.back().text += c;
    }
    void end_paragraph(const RichParaFormat& para) override
    {
        paragraphs.push_back(RichParagraph{std::move(runs_), para});
        runs_.clear();
    }
    bool paragraph_empty() const override { return runs_.empty(); }

    // Text after the last paragraph mark becomes a final paragraph, and a document with no
    // paragraphs gets one empty paragraph. No empty paragraph is added after a last mark, matching
    // PlainSink dropping the last CR LF.
    void finish(const RichParaFormat& para)
    {
        if (!runs_.empty() || paragraphs.empty())
            end_paragraph(para);
    }

    std::vector<RichParagraph> paragraphs;

private:
    std::vector<RichRun> runs_;
};

// Font numbers become indexes into the font table in table order; unknown numbers take the default font.
void map_fonts(const Parser& parser, RichText& text)
{
    std::map<int, int> index;
    text.fonts.clear();
    for (int id : parser.font_order) {
        index[id] = static_cast<int>(text.fonts.size());
        // at() finds every number, since each number in font_order was stored in fonts.
        text.fonts.push_back(parser.fonts.at(id));
    }
    // Runs whose number is not in the table take the index of the \deff font, or 0 when that font
    // is absent as well.
    int fallback = index.count(parser.default_font) ? index[parser.default_font] : 0;
    int colours = static_cast<int>(text.colours.size());
    for (RichParagraph& p : text.paragraphs) {
        for (RichRun& run : p.runs) {
            auto it = index.find(run.format.font);
            run.format.font = it == index.end() ? fallback : it->second;
            // Colour indexes outside the table fall back to 0.
            if (run.format.colour < 0 || run.format.colour >= colours)
                run.format.colour = 0;
        }
    }
}

}  // namespace

bool looks_like_rtf(std::string_view text)
{
    // A text shorter than five bytes compares the whole of itself with the mark, so it is never
    // RTF.
    return text.substr(0, 5) == "{\\rtf";
}

std::string rtf_to_plain_text(std::string_view rtf)
{
    if (!looks_like_rtf(rtf))
        return plain_text_of(rich_text_from_plain(rtf));
    PlainSink sink;
    Parser parser(rtf, sink);
    parser.run();
    return sink.finish();
}

bool rtf_ends_with_paragraph_mark(std::string_view rtf)
{
    if (!looks_like_rtf(rtf))
        return false;
    PlainSink sink;
    Parser parser(rtf, sink);
    parser.run();
    // The sink keeps the mark state, so the parsed text itself is not needed.
    return sink.ends_with_mark();
}

RichText read_rtf(std::string_view rtf, RichEncoding encoding)
{
    if (!looks_like_rtf(rtf)) {
        if (encoding == RichEncoding::windows_1252)
            return rich_text_from_plain(rtf);
        // In UTF-8 mode, the plain text is converted from Windows-1252 before the model is built.
        RichText plain = rich_text_from_plain(cp1252_to_utf8(rtf));
        plain.encoding = encoding;
        return plain;
    }
    ModelSink sink;
    Parser parser(rtf, sink, encoding);
    parser.run();
    // Gives any final unterminated paragraph the format in force at the document's end.
    sink.finish(parser.end_format());
    RichText text;
    text.encoding = encoding;
    text.paragraphs = std::move(sink.paragraphs);
    // An empty parsed colour table leaves the colours that RichText starts with.
    if (!parser.colours.empty())
        text.colours = parser.colours;
    map_fonts(parser, text);
    return text;
}

}  // namespace plat
