#pragma once
// The time period of a report: its type, its start and end dates, stepping backwards and forwards, and the
// texts the wizard's period memo and the main window's date panel show. Only the type is stored with a report;
// the dates always start from today.
//
// Contract:
// - Types 0 Range, 1 Day, 2 Week, 3 Month, 4 Quarter, 5 Year, 6 All, 7 Two Weeks, 8 Half Month. Any other type
//   behaves as All without changing the dates. Every type but Range works on whole days.
// - `ApplyPeriod` computes the dates of the current type anchored on the start date, then remembers the type and
//   caption as the last applied ones. `NextRange` and `PriorRange` first take back the last applied type (a
//   type chosen without applying it is undone), step Day, Week, Two Weeks, Month, Half Month, Quarter and Year
//   (Range and All stay) and send the texts.
// - Stepping a Year from 29 February lands on 28 February.
// - The two notifications receive the description (wizard) and the range text (main window) whenever the texts
//   are sent (`RefreshPeriodText`, `LoadPeriod`, the steps).
// - The journal span (first and last journal dates) is read at the moment All is applied or a start is clamped.
#include "reporter/journal/journal_time.h"

#include <functional>
#include <string>

namespace qx {

enum PeriodType : int {
    kPeriodRange = 0,
    kPeriodDay = 1,
    kPeriodWeek = 2,
    kPeriodMonth = 3,
    kPeriodQuarter = 4,
    kPeriodYear = 5,
    kPeriodAll = 6,
    kPeriodTwoWeeks = 7,
    kPeriodHalfMonth = 8,
};
constexpr int kPeriodTypeCount = 9;

struct PeriodTexts {
    const char* radio;        // the radio button's caption
    const char* description;  // the wizard's period memo
    const char* caption;      // before the range text
};
// The texts of a type; those of All for a type outside 0..8.
const PeriodTexts& period_texts(int type);

class DatePeriod {
public:
    using Notify = std::function<void(const std::string&)>;

    explicit DatePeriod(const JournalSpan& journal) : journal_(journal) {}

    int type() const { return type_; }
    int last_type() const { return last_type_; }
    DateTime start() const { return start_; }
    DateTime end() const { return end_; }
    // The start as read back from its own short date text: what the Day filter compares with.
    DateTime parsed_start() const { return parsed_start_; }
    DateTime parsed_end() const { return parsed_end_; }
    // False for All: the period lets every record pass.
    bool limits() const { return limits_; }
    const std::string& description() const { return description_; }
    const std::string& caption() const { return caption_; }
    const std::string& last_caption() const { return last_caption_; }
    const std::string& range_text() const { return range_text_; }

    void set_description_notify(Notify notify) { on_description_ = std::move(notify); }
    void set_range_notify(Notify notify) { on_range_ = std::move(notify); }

    // A report's "DateFilter" loaded: start and end now, the start clamped to the journal, ApplyPeriod, texts sent.
    void LoadPeriod(int type);
    // A radio button: the type changes and its dates are computed.
    void Select_Type(int type);
    void ApplyPeriod();
    void NextRange();
    void PriorRange();
    void RefreshPeriodText();
    // The type (and caption) of the last ApplyPeriod back in force.
    void Restore_Type();
    // A start after the journal's last date becomes that date.
    void Clamp_To_Journal();
    // The main window's start and end buttons: the other date follows when they would cross; the type is Range.
    void Set_Start_Date(DateTime start);
    void Set_End_Date(DateTime end);
    // Dates set directly (Range periods of tests and callers that restore a state).
    void Set_Dates(DateTime start, DateTime end);

private:
    void Set_Type(int type);
    void Step(int direction);
    void Parse_Back();

    const JournalSpan& journal_;
    int type_ = kPeriodRange;
    int last_type_ = kPeriodRange;
    DateTime start_ = 0;
    DateTime end_ = 0;
    DateTime parsed_start_ = 0;
    DateTime parsed_end_ = 0;
    bool limits_ = true;
    std::string description_ = "Date Range";
    std::string caption_ = "Range:";
    std::string last_caption_ = "Range:";
    std::string range_text_;
    Notify on_description_;
    Notify on_range_;
};

}  // namespace qx
