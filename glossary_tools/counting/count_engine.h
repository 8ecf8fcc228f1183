#pragma once
// The counting engine: measures one typed document for billing. Characters are counted by class in the
// document's plain text, formatting features as control words of its rich-edit RTF, pages in the client's own
// RTF, and the header and footer text apart; from these come the line count and the cost.
//
// Contract:
// - The totals live in one record (`count_totals()`); each counting step overwrites its own totals, and a new
//   count starts by clearing the gross line count. A total made by subtracting never goes below 0.
// - Money is whole numbers: prices in ten-thousandths (line) or thousandths (word, character), the cost in
//   ten-thousandths, rounded there half to even; no binary floating point anywhere.
// - `Calculate_Counts` runs the fourteen steps under the progress meter (" Line Counts", 15 steps); Cancel stops
//   it with the box "Operations Cancelled by User" and a false answer. The meter is closed in every case.
// - The lines and cost follow the current configuration (glossary_tools/counting/count_config.h); the forms that take
//   their options as arguments are the same rules for callers that hold their own.
#include "glossary_tools/counting/count_config.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

// Character classes of counting.
enum CountClass : std::uint8_t {
    kCountAlnum = 0,
    kCountSymbol = 1,
    kCountSpace = 2,
    kCountReturn = 3,
    kCountTab = 4,
    kCountIgnored = 5,
};
const std::array<std::uint8_t, 256>& Count_Char_Classes();

// The totals of one text counted by classes.
struct TextClassCounts {
    std::int64_t alnum = 0;
    std::int64_t symbols = 0;
    std::int64_t spaces = 0;
    std::int64_t returns = 0;
    std::int64_t tabs = 0;
    std::int64_t ignored = 0;
    std::int64_t words = 0;  // runs of alphanumerics
};
TextClassCounts Count_Text_Classes(std::string_view text);

struct CountTotals {
    TextClassCounts text;         // alphanumerics, symbols, spaces, ignored and words of the plain text
    std::int64_t hard_returns = 0;
    std::int64_t tabs = 0;
    std::int64_t characters = 0;
    std::int64_t bullets = 0;
    std::int64_t indents = 0;
    std::int64_t bold = 0;        // the \b words
    std::int64_t italic = 0;
    std::int64_t underline = 0;
    std::int64_t bold_total = 0;  // bold + italic + underline
    std::int64_t font_changes = 0;
    std::int64_t pages = 0;
    TextClassCounts footer;       // the header and footer text
    std::int64_t footer_characters = 0;
    std::int64_t gross_lines = -1;  // -1: none entered

    std::int64_t alphanumerics() const { return text.alnum; }
    std::int64_t symbols() const { return text.symbols; }
    std::int64_t spaces() const { return text.spaces; }
    std::int64_t words() const { return text.words; }
    std::int64_t footer_words() const { return footer.words; }
};

CountTotals& count_totals();
void reset_count_totals();

// The three texts of one count. The client RTF is there only when the client's own RTF was wanted; a count can
// run only with a rich-edit RTF.
struct CountTexts {
    std::string plain;
    std::optional<std::string> client_rtf;
    std::optional<std::string> rich_rtf;
};

// The header and footer groups of the client RTF as an RTF text of their own; nullopt when it has neither.
std::optional<std::string> Extract_Header_Footer_Rtf(std::string_view client_rtf);

// Runs the counting steps on the texts; true when all ran, false when the user cancelled.
bool Calculate_Counts(const CountTexts& texts);

void Set_Gross_Lines(std::int64_t lines);
void Set_Gross_Lines(CountTotals& totals, std::int64_t lines, const CountOptions& options);
void Clear_Gross_Lines();

std::int64_t Counted_Characters(const CountTotals& totals, const CountOptions& options);
std::int64_t Footer_Characters(const CountTotals& totals, const CountOptions& options);
std::int64_t Count_Lines(const CountTotals& totals, const CountOptions& options);
std::int64_t Count_Lines();

// The cost of a count in ten-thousandths and the unit price of its method in ten-thousandths.
struct CountCost {
    __int128 cost = 0;
    std::int64_t unit = 0;
};
CountCost Compute_Count_Cost(const CountTotals& totals, const CountOptions& options, CostMethod method,
                             const UnitPrices& prices);
CountCost Compute_Count_Cost();

int Count_Rtf_Control_Word(std::string_view word, std::string_view rtf);

constexpr const char* kCountMeterTitle = " Line Counts";
constexpr int kCountMeterSteps = 15;
constexpr const char* kCountPhaseMessage = "Calculating counts:";
constexpr const char* kCountPhaseCaption = "Line Count";
constexpr const char* kCountCancelledText = "Operations Cancelled by User";

}  // namespace qx
