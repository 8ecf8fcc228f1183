/*
 * Turns one count into its report text and its journal line. `Build_Count_Report` gathers the
 * values through `Make_Report_Fields`: the selected list names, the locale's date and time, the
 * totals and the money texts. It builds the journal line from those values, then loads the
 * selected template from the Log folder. It repairs marks that the editor split from their word,
 * then fills the placeholders in table order. Filling works on a list of pieces, so a value
 * already put in is never searched for marks.
 */
#include "glossary_tools/counting/count_report.h"

#include "glossary_tools/counting/count_config.h"
#include "platform/files/files.h"
#include "platform/locale/currency_format.h"
#include "platform/locale/local_clock.h"
#include "platform/richtext/rich_edit_file.h"
#include "platform/richtext/rtf_writer.h"

#include <string_view>
#include <vector>

namespace qx {

// The order matters: "#datetime" must come before "#date". Otherwise "#date" would match the start
// of "#datetime", leave "time" behind, and "#datetime" would never be found.
const std::array<ReportPlaceholder, 12> kReportPlaceholders = {{
    {"#company", &ReportFields::company, kReportCompany, kReportCompany},
    {"#typist", &ReportFields::typist, kReportTypist, kReportTypist},
    {"#client", &ReportFields::client, kReportClient, kReportClient},
    {"#doc", &ReportFields::document, kReportDoc, kReportDoc},
    {"#datetime", &ReportFields::date_time, kReportDate, kReportTime},
    {"#date", &ReportFields::date, kReportDate, kReportDate},
    {"#time", &ReportFields::time, kReportTime, kReportTime},
    {"#lines", &ReportFields::lines, kReportLine, kReportLine},
    {"#words", &ReportFields::words, kReportWord, kReportWord},
    {"#chars", &ReportFields::characters, kReportChar, kReportChar},
    {"#cost", &ReportFields::cost, kReportCost, kReportCost},
    {"#unit", &ReportFields::unit, kReportCost, kReportCost},
}};

namespace {

// A "#" moves behind a control word only when the space that ends it lies this close.
constexpr std::size_t kMarkReach = 16;
// Money arrives in ten-thousandths: 12345 stands for 1.2345. The cost is shown with two decimals
// and the unit price with four.
constexpr int kMoneyScale = 4;

std::string selected_text(const ChoiceList& list)
{
    // A list with no selection contributes an empty field.
    const std::string* chosen = list.selection();
    return chosen ? *chosen : std::string();
}

// The report text as pieces: the template's own text, where placeholders are looked for, and the values put in,
// which are never searched again.
struct Piece {
    std::string text;
    bool from_template = true;
};

// The first occurrence of `mark` in the template's pieces: piece index and offset, or false.
bool find_mark(const std::vector<Piece>& pieces, const std::string& mark, std::size_t& piece, std::size_t& offset)
{
    // Pieces stay in text order, so the first template piece holding the mark gives its first
    // occurrence. Value pieces are skipped.
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        if (!pieces[p].from_template)
            continue;
        const std::size_t at = pieces[p].text.find(mark);
        if (at != std::string::npos) {
            piece = p;
            offset = at;
            return true;
        }
    }
    return false;
}

std::string journal_field(const std::string& text)
{
    // Tabs and line breaks inside a value would split the field or the line, so each becomes a
    // space.
    std::string field = text;
    for (char& c : field)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return field;
}

}  // namespace

std::string Cost_Text(__int128 ten_thousandths)
{
    return plat::format_currency(plat::locale_formats(), ten_thousandths, kMoneyScale, 2);
}

std::string Unit_Text(std::int64_t ten_thousandths)
{
    return plat::format_currency(plat::locale_formats(), ten_thousandths, kMoneyScale, 4);
}

ReportFields Make_Report_Fields(const ReportOptionsPage& page, const std::string& document_name,
                                const CountTotals& totals, const CountOptions& options, const CountCost& cost,
                                const plat::LocalDateTime& now)
{
    const plat::LocaleFormats& formats = plat::locale_formats();
    ReportFields f;
    f.company = selected_text(page.company);
    f.typist = selected_text(page.typist);
    f.client = selected_text(page.client);
    f.document = document_name;
    // Both texts come from the single `now`. A counted report passes its `counted_at`, so
    // rebuilding it keeps the same date and time.
    plat::format_date(formats, formats.short_date, now, f.date);
    plat::format_time(formats, formats.time, now, false, f.time);
    f.date_time = f.date;
    // The time is left out only at exactly 00:00:00; one second past midnight keeps it.
    if (now.hour != 0 || now.minute != 0 || now.second != 0)
        f.date_time += " " + f.time;
    // The line figure depends on the count options. The words and characters come straight from
    // the totals.
    f.lines = std::to_string(Count_Lines(totals, options));
    f.words = std::to_string(totals.words());
    f.characters = std::to_string(totals.characters);
    f.cost = Cost_Text(cost.cost);
    f.unit = Unit_Text(cost.unit);
    return f;
}

void Fix_Placeholder_Marks(std::string& text)
{
    // `i + 1 < size` keeps the look at `text[i + 1]` inside the string.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '#' || text[i + 1] != '\\')
            continue;
        const std::size_t space = text.find(' ', i + 1);
        // The space must lie within 15 bytes after the "#"; otherwise the text is left alone.
        if (space == std::string::npos || space - i >= kMarkReach)
            continue;
        // "#\b company" becomes "\b #company": the control word keeps its space, the mark joins the word.
        text.erase(i, 1);
        text.insert(space, 1, '#');
        i = space;
    }
}

void Fill_Report_Placeholders(std::string& text, const ReportFields& fields, const ReportFlags& flags)
{
    // The whole template starts as one searchable piece, which the loop splits at each mark found.
    std::vector<Piece> pieces{{std::move(text), true}};
    for (const ReportPlaceholder& placeholder : kReportPlaceholders) {
        const std::string lower = placeholder.mark;
        std::string capital = lower;
        // Every mark is "#" plus a lowercase letter, so this gives, for example, "#Company".
        capital[1] = static_cast<char>(capital[1] - 'a' + 'A');
        // Both flags must be on; for all marks but "#datetime" they are the same flag. A mark
        // whose flag is off is blanked: "#lines" becomes six spaces, which keeps the layout.
        const bool filled = flags[placeholder.flag] && flags[placeholder.also];
        const std::string value =
            filled ? plat::escape_rtf_text(fields.*placeholder.field) : std::string(lower.size(), ' ');
        for (int n = 0; n < kPlaceholderRepeats; ++n) {
            std::size_t piece = 0;
            std::size_t offset = 0;
            // Lowercase occurrences are taken first, and the capital form only once no lowercase
            // one is left. At most five are filled per placeholder, so a sixth stays in the text.
            if (!find_mark(pieces, lower, piece, offset) && !find_mark(pieces, capital, piece, offset))
                break;
            std::string& source = pieces[piece].text;
            // The piece is cut at the mark. For example, "A #doc B" becomes "A ", the value, and "
            // B", where only the outer two stay searchable.
            Piece after{source.substr(offset + lower.size()), true};
            source.erase(offset);
            pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(piece) + 1,
                          {Piece{value, false}, std::move(after)});
        }
    }
    text.clear();
    for (const Piece& piece : pieces)
        text += piece.text;
}

std::string Build_Journal_Line(const ReportFields& f)
{
    std::string line;
    // There are eleven fields in a fixed journal order, and the combined date and time is not
    // among them. Each field ends with a TAB, so the log's file name appended later forms a
    // twelfth field.
    for (const std::string* field : {&f.client, &f.document, &f.date, &f.time, &f.cost, &f.unit, &f.lines,
                                     &f.words, &f.characters, &f.typist, &f.company}) {
        line += journal_field(*field);
        line += '\t';
    }
    return line;
}

bool Build_Count_Report(const ReportOptionsPage& page, CountReport& report)
{
    const CountConfigState& config = count_config();
    const ReportFields fields = Make_Report_Fields(page, report.document_name, count_totals(), config.options,
                                                   Compute_Count_Cost(), report.counted_at.value_or(plat::local_now()));
    // The journal line is made before the template checks, so it is updated even when the function
    // answers false.
    report.journal_line = Build_Journal_Line(fields);

    const std::string* chosen = page.templates.selection();
    if (!chosen)
        return false;
    const std::string path = config.Log_Folder + "/" + *chosen;
    std::string text;
    // A missing or unreadable template leaves `report_rtf` as it was.
    if (!plat::file_exists(path) || !plat::load_file_as_plain_text(path, text))
        return false;
    Fix_Placeholder_Marks(text);
    Fill_Report_Placeholders(text, fields, config.report);
    report.report_rtf = std::move(text);
    return true;
}

}  // namespace qx
