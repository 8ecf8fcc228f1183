/*
 * Measures one document for billing: each byte of the plain text is classed through a 256-entry
 * table and tallied, while formatting features, pages and header or footer text are counted as
 * control words and groups of the RTF texts. Calculate_Counts fills one static totals record step
 * by step under a progress meter, and each later step may read totals an earlier one wrote.
 * Count_Lines and Compute_Count_Cost turn those totals into lines and a cost, using options and
 * prices either passed in or read from count_config(). Gross lines set by hand replace the counted
 * characters, and all money stays in integers.
 */
#include "glossary_tools/counting/count_engine.h"

#include "core/program_services.h"
#include "glossary_tools/wizard/progress_meter.h"
#include "platform/dialogs/message_box.h"
#include "platform/richtext/rtf_control_words.h"
#include "platform/richtext/rtf_reader.h"

#include <algorithm>

namespace qx {

namespace {

// The cap handed to plat::limit_rich_text when the extracted header and footer RTF is read back,
// the same cap the main document gets.
constexpr std::size_t kRichEditLimit = 1000000;
// Caps each extracted header or footer group body, in bytes of RTF, before it is wrapped into an
// RTF text of its own.
constexpr std::size_t kHeaderFooterLimit = 4000;

// Every byte starts ignored and only the listed ranges are reclassed, so a byte in no range stays
// ignored: line feed (0x0A) is one of them, which makes a CR LF pair count as a single return.
std::array<std::uint8_t, 256> build_classes()
{
    std::array<std::uint8_t, 256> classes;
    classes.fill(kCountIgnored);
    auto set = [&classes](int from, int to, std::uint8_t cls) {
        for (int c = from; c <= to; ++c)
            classes[c] = cls;
    };
    set('0', '9', kCountAlnum);
    set('A', 'Z', kCountAlnum);
    set('a', 'z', kCountAlnum);
    // The hyphen and the underscore join words: "year-old" and "A_B" are one word each.
    for (int c : {int{'-'}, int{'_'}, 0x8A, 0x8C, 0x9A, 0x9C, 0x9F})
        classes[c] = kCountAlnum;
    set(0xC0, 0xD6, kCountAlnum);
    set(0xD8, 0xF6, kCountAlnum);
    set(0xF8, 0xFF, kCountAlnum);

    set(0x21, 0x2C, kCountSymbol);
    set(0x2E, 0x2F, kCountSymbol);
    set(0x3A, 0x40, kCountSymbol);
    set(0x5B, 0x5E, kCountSymbol);
    classes[0x60] = kCountSymbol;
    set(0x7B, 0x7E, kCountSymbol);
    set(0x82, 0x89, kCountSymbol);
    classes[0x8B] = kCountSymbol;
    set(0x91, 0x94, kCountSymbol);
    set(0x96, 0x99, kCountSymbol);
    classes[0x9B] = kCountSymbol;
    set(0xA1, 0xBF, kCountSymbol);
    classes[0xD7] = kCountSymbol;
    classes[0xF7] = kCountSymbol;

    classes[0x20] = kCountSpace;
    classes[0xA0] = kCountSpace;
    classes[0x0D] = kCountReturn;
    classes[0x09] = kCountTab;
    return classes;
}

// Keeps totals made by subtracting from going negative, for example a document with no \par at
// all.
std::int64_t at_least_zero(std::int64_t value)
{
    return value < 0 ? 0 : value;
}

// `value` / `divisor` rounded to the nearest whole number, an exact half to the even one (divisor > 0).
__int128 divide_half_even(__int128 value, __int128 divisor)
{
    // Working on the magnitude makes the rounding symmetric: -35 / 10 gives -4, just as 35 / 10
    // gives 4.
    const bool negative = value < 0;
    const __int128 magnitude = negative ? -value : value;
    __int128 quotient = magnitude / divisor;
    // Doubling the remainder and comparing it with the divisor decides the rounding without
    // fractions: 25 / 10 leaves quotient 2 and twice_rest 10, a tie with an even quotient, so the
    // result stays 2; 35 / 10 leaves quotient 3, which is odd, so the result becomes 4.
    const __int128 twice_rest = (magnitude % divisor) * 2;
    if (twice_rest > divisor || (twice_rest == divisor && quotient % 2 != 0))
        ++quotient;
    return negative ? -quotient : quotient;
}

// The text inside the first group that starts with `mark` ("{\\header" also finds "{\\headerr"), from after the
// control word that opens it (its letters, its number and the space that ends it) up to the brace that closes
// the group; escaped braces and backslashes are text, not group marks.
std::optional<std::string_view> group_body(std::string_view rtf, std::string_view mark)
{
    const std::size_t start = rtf.find(mark);
    if (start == std::string_view::npos)
        return std::nullopt;
    std::size_t body = start + mark.size();
    auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    while (body < rtf.size() && is_letter(rtf[body]))
        ++body;
    if (body < rtf.size() && rtf[body] == '-')
        ++body;
    while (body < rtf.size() && rtf[body] >= '0' && rtf[body] <= '9')
        ++body;
    if (body < rtf.size() && rtf[body] == ' ')
        ++body;
    // Depth 1 stands for the group that `mark` opened, so the loop stops at the brace that closes
    // that group and not at one closing a nested group.
    int depth = 1;
    std::size_t i = body;
    for (; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '\\') {
            ++i;  // whatever follows the backslash is not a group mark
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            break;
        }
    }
    // Without a closing brace the loop runs past the end, one byte further when the text ends in a
    // backslash, so `i` is clamped to the text's size.
    const std::size_t end = std::min(i, rtf.size());
    return rtf.substr(body, std::min(end - body, kHeaderFooterLimit));
}

// The footer totals are cleared first, so a count without client RTF or without header and footer
// groups shows zeros rather than an earlier count's values.
void count_header_footer(CountTotals& totals, const CountTexts& texts)
{
    totals.footer = {};
    totals.footer_characters = 0;
    if (!texts.client_rtf)
        return;
    const std::optional<std::string> rtf = Extract_Header_Footer_Rtf(*texts.client_rtf);
    if (!rtf)
        return;
    plat::RichText rich = plat::read_rtf(*rtf);
    plat::limit_rich_text(rich, kRichEditLimit);
    totals.footer = Count_Text_Classes(plat::plain_text_of(rich));
    const TextClassCounts& f = totals.footer;
    // Every class except the ignored one is added here; the footer's words stay only in
    // `footer.words`.
    totals.footer_characters = f.alnum + f.symbols + f.spaces + f.returns + f.tabs;
}

}  // namespace

// The table is built once, on the first call, as a function-local static.
const std::array<std::uint8_t, 256>& Count_Char_Classes()
{
    static const std::array<std::uint8_t, 256> classes = build_classes();
    return classes;
}

// A single pass over the text; a word starts wherever an alphanumeric follows a non-alphanumeric.
// For example, "year-old 3" gives 2 words, because the hyphen is classed as alphanumeric. The
// class values index `by_class`, so they must stay below 6.
TextClassCounts Count_Text_Classes(std::string_view text)
{
    const std::array<std::uint8_t, 256>& classes = Count_Char_Classes();
    std::array<std::int64_t, 6> by_class{};
    std::int64_t words = 0;
    bool in_word = false;
    for (char c : text) {
        const std::uint8_t cls = classes[static_cast<unsigned char>(c)];
        ++by_class[cls];
        const bool alnum = cls == kCountAlnum;
        words += alnum && !in_word;
        in_word = alnum;
    }
    TextClassCounts counts;
    counts.alnum = by_class[kCountAlnum];
    counts.symbols = by_class[kCountSymbol];
    counts.spaces = by_class[kCountSpace];
    counts.returns = by_class[kCountReturn];
    counts.tabs = by_class[kCountTab];
    counts.ignored = by_class[kCountIgnored];
    counts.words = words;
    return counts;
}

// The one totals record that the counting steps, the gross-line setters and the reports share.
CountTotals& count_totals()
{
    static CountTotals totals;
    return totals;
}

void reset_count_totals()
{
    count_totals() = CountTotals{};
}

int Count_Rtf_Control_Word(std::string_view word, std::string_view rtf)
{
    return plat::count_control_word(word, rtf);
}

// Each group found is looked up independently, so a client RTF with only a footer still yields a
// text.
std::optional<std::string> Extract_Header_Footer_Rtf(std::string_view client_rtf)
{
    const std::optional<std::string_view> header = group_body(client_rtf, "{\\header");
    const std::optional<std::string_view> footer = group_body(client_rtf, "{\\footer");
    if (!header && !footer)
        return std::nullopt;
    // Only the groups' own text is counted: a space of the wrapping (a second one after \ansi, one before the
    // closing brace, the space that ended \header) would be text of the document, billed on every page.
    std::string rtf = "{\\rtf1\\ansi \r\n";
    // The header always comes before the footer, each followed by CR LF.
    for (const std::optional<std::string_view>& body : {header, footer}) {
        if (body) {
            rtf += *body;
            rtf += "\r\n";
        }
    }
    rtf += "}\r\n";
    return rtf;
}

bool Calculate_Counts(const CountTexts& texts)
{
    CountTotals& totals = count_totals();
    // Without a rich-edit RTF every control-word count runs on an empty text.
    const std::string_view rich = texts.rich_rtf ? std::string_view(*texts.rich_rtf) : std::string_view();
    const plat::Hwnd owner = program_services().main_window;

    // The meter is opened for kCountMeterSteps positions, while the steps below advance it to at
    // most 14.
    Meter_Open(owner, kCountMeterTitle, kCountMeterSteps);
    Meter_Phase(kCountMeterSteps, kCountPhaseMessage, kCountPhaseCaption);
    std::int64_t position = 0;
    // Each step is announced to the meter first, so a Cancel pressed during one stops the next.
    auto step = [&position]() { return Meter_Step(++position); };
    bool finished = false;
    // The do/while(false) lets a cancelled step break straight to the shared ending, which closes
    // the meter.
    do {
        if (!step())
            break;
        totals.text = Count_Text_Classes(texts.plain);
        if (!step())
            break;
        // One less than the \par words: 3 \par give 2 hard returns, and none gives 0.
        totals.hard_returns = at_least_zero(plat::count_control_word("par", rich) - 1);
        if (!step())
            break;
        totals.tabs = plat::count_control_word("tab", rich);
        if (!step())
            break;
        // Bullets are counted as occurrences of that literal sequence in the rich-edit RTF, not as
        // a control word.
        totals.bullets = plat::count_sequence("'b7\\tab", rich);
        if (!step())  // a step that counts nothing of its own
            break;
        if (!step())
            break;
        // One more than the \page words of the client RTF; without a client RTF the document is
        // taken as one page.
        totals.pages = texts.client_rtf ? plat::count_control_word("page", *texts.client_rtf) + 1 : 1;
        if (!step())
            break;
        count_header_footer(totals, texts);
        if (!step())
            break;
        // Relies on `hard_returns` from the earlier step: 100 bytes of plain text with 2 hard
        // returns give 98 characters.
        totals.characters = at_least_zero(static_cast<std::int64_t>(texts.plain.size()) - totals.hard_returns);
        if (!step())
            break;
        totals.indents = at_least_zero(plat::count_control_word("pard", rich) - 1);
        if (!step())
            break;
        totals.bold = plat::count_control_word("b", rich);
        if (!step())
            break;
        totals.italic = plat::count_control_word("i", rich);
        if (!step())
            break;
        totals.underline = plat::count_control_word("ul", rich);
        if (!step())
            break;
        totals.bold_total = totals.bold + totals.italic + totals.underline;
        if (!step())
            break;
        // Needs `bold_total` and `indents` from the earlier steps: 10 \plain, a bold total of 3
        // and 2 indents give 10 - 3 - 2 - 1 = 4 font changes.
        totals.font_changes =
            at_least_zero(plat::count_control_word("plain", rich) - totals.bold_total - totals.indents - 1);
        finished = true;
    } while (false);

    if (!finished)
        plat::message_box(owner, kCountCancelledText, kCountMeterTitle,
                          plat::MB_OK | plat::MB_TASKMODAL | plat::MB_SETFOREGROUND);
    Meter_Close_Now();
    return finished;
}

// A count of zero or below leaves the totals untouched. Otherwise every total is cleared and the
// rest are derived from the lines: 10 lines with a line divisor of 55 give 550 characters, 110
// words and 110 spaces.
void Set_Gross_Lines(CountTotals& totals, std::int64_t lines, const CountOptions& options)
{
    if (lines <= 0)
        return;
    totals = CountTotals{};
    totals.gross_lines = lines;
    totals.characters = lines * Line_Divisor(options);
    totals.text.words = totals.characters / 5;
    totals.text.spaces = totals.text.words;
}

void Set_Gross_Lines(std::int64_t lines)
{
    Set_Gross_Lines(count_totals(), lines, count_config().options);
}

// -1 marks that no gross lines were entered, so Count_Lines counts from the characters again.
void Clear_Gross_Lines()
{
    count_totals().gross_lines = -1;
}

// Alphanumerics always count; each other class or feature counts only when its option is on, and
// every bold, italic or underline word counts twice.
std::int64_t Counted_Characters(const CountTotals& t, const CountOptions& o)
{
    std::int64_t n = t.text.alnum;
    n += o[kCountSymbols] ? t.text.symbols : 0;
    n += o[kCountSpaces] ? t.text.spaces : 0;
    n += o[kCountReturns] ? t.hard_returns : 0;
    n += o[kCountPages] ? t.pages : 0;
    n += o[kCountTabs] ? t.tabs : 0;
    n += o[kCountBullets] ? t.bullets : 0;
    n += o[kCountBold] ? 2 * t.bold_total : 0;
    n += o[kCountIndents] ? t.indents : 0;
    n += o[kCountFont] ? t.font_changes : 0;
    return n;
}

// The footer's own returns (CR bytes of its plain text) are added here, not the document's hard
// returns. With once per page, 40 footer characters on 3 pages give 120.
std::int64_t Footer_Characters(const CountTotals& t, const CountOptions& o)
{
    if (!o[kCountFooters])
        return 0;
    std::int64_t n = t.footer.alnum;
    n += o[kCountSymbols] ? t.footer.symbols : 0;
    n += o[kCountSpaces] ? t.footer.spaces : 0;
    n += o[kCountReturns] ? t.footer.returns : 0;
    n += o[kCountTabs] ? t.footer.tabs : 0;
    return o[kCountOncePerPage] ? n * t.pages : n;
}

std::int64_t Count_Lines(const CountTotals& t, const CountOptions& o)
{
    // Entered gross lines win over anything counted.
    if (t.gross_lines > 0)
        return t.gross_lines;
    // With the rounding below, a dividend of 130 over a divisor of 60 gives 2 lines (remainder
    // 10), and 151 gives 3 (remainder 31 is above 30).
    std::int64_t dividend = 0;
    std::int64_t divisor = 0;
    if (o[kCountAamt]) {
        dividend = Counted_Characters(t, o) + Footer_Characters(t, o);
        // A line length of zero or below falls back to the default.
        divisor = o.line_length > 0 ? o.line_length : kDefaultLineLength;
    } else {
        // Without the kCountAamt option only the footer, the alphanumerics and the symbols count,
        // over a fixed line length.
        dividend = Footer_Characters(t, o) + t.text.alnum + t.text.symbols;
        divisor = kSimplifiedLineLength;
    }
    // Above half a line counts as a line; an exact half (even divisor) does not.
    return dividend / divisor + (dividend % divisor > divisor / 2 ? 1 : 0);
}

std::int64_t Count_Lines()
{
    return Count_Lines(count_totals(), count_config().options);
}

CountCost Compute_Count_Cost(const CountTotals& totals, const CountOptions& options, CostMethod method,
                             const UnitPrices& prices)
{
    CountCost cost;
    switch (method) {
    case CostMethod::PerLine:
        cost.unit = prices.line;
        // The product is widened to 128 bits before the multiplication, so a large line count
        // times a large price cannot overflow.
        cost.cost = static_cast<__int128>(Count_Lines(totals, options)) * prices.line;
        break;
    case CostMethod::PerWord:
        // thousandths per 100 words: words x price x 10 / 100 ten-thousandths
        cost.unit = prices.word * 10;
        // Words times the price, divided by 10 and rounded half to even: 15 words at 3 give 45,
        // that is 4.5, which rounds to 4.
        cost.cost = divide_half_even(static_cast<__int128>(totals.text.words) * prices.word, 10);
        break;
    // Any method other than per line or per word is priced by characters.
    default:
        // thousandths per 1000 characters: characters x price x 10 / 1000 ten-thousandths
        cost.unit = prices.chr * 10;
        // Characters times the price, divided by 100 and rounded half to even: 2050 characters at
        // 7 give 14350, that is 143.5, which rounds to 144 because 143 is odd.
        cost.cost = divide_half_even(static_cast<__int128>(totals.characters) * prices.chr, 100);
        break;
    }
    return cost;
}

// The same rules as above, fed from the current configuration and the shared totals.
CountCost Compute_Count_Cost()
{
    const CountConfigState& config = count_config();
    return Compute_Count_Cost(count_totals(), config.options, config.method, config.prices);
}

}  // namespace qx
