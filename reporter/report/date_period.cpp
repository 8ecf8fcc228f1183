/*
 * Keeps a report's date period: a type, a start and an end, the texts that name it, and the start
 * and end as the user's short dates read back. LoadPeriod starts from now, clamps to the journal
 * and aligns the dates to the type; Select_Type aligns without refreshing the text, and Step moves
 * a whole period back or forward. ApplyPeriod records the type and caption it applied, and Step
 * returns to those first. So after a date is typed in, which switches the type to Range without
 * applying, the arrows still move by the earlier type. RefreshPeriodText builds the range text and
 * hands it and the description to the callbacks that are set.
 */
#include "reporter/report/date_period.h"

#include "platform/locale/date_parser.h"

namespace qx {

namespace {

// Indexed by period type, so the order must follow the type constants; each entry holds the menu
// text, the description and the caption.
constexpr PeriodTexts kTexts[kPeriodTypeCount] = {
    {"Date &Range", "Date Range", "Range:"}, {"&Day", "Day", "Day:"},
    {"&Week", "Week", "Week:"},             {"&Month", "Month", "Month:"},
    {"&Quarter", "Quarter", "Quarter:"},    {"&Year", "Year", "Year:"},
    {"&All Dates", "All Dates", "All:"},    {"&Two Weeks", "Two Weeks", "Weeks:"},
    {"&Half Month", "Half Month", "Weeks:"},
};

// Example: month 0 of 2024 becomes December 2023, and month 13 becomes January of the next year.
DateTime date_of(int year, int month, int day)
{
    // Months outside 1..12 roll into the neighbouring years.
    while (month < 1) {
        month += 12;
        --year;
    }
    while (month > 12) {
        month -= 12;
        ++year;
    }
    return midnight_of_day(plat::day_number(year, month, day));
}

// The first day of the next month less one day: for (2024, 2) that is 29 February, and for month
// 12 the roll-over gives 31 December.
DateTime last_day_of_month(int year, int month)
{
    return date_of(year, month + 1, 1) - kSecondsPerDay;
}

// The Sunday on or before the moment's date.
DateTime sunday_of(DateTime when)
{
    const DateTime day = date_part(when);
    return day - plat::day_of_week(to_local(day)) * kSecondsPerDay;
}

}  // namespace

// An unknown type gets the All Dates texts.
const PeriodTexts& period_texts(int type)
{
    return type >= 0 && type < kPeriodTypeCount ? kTexts[type] : kTexts[kPeriodAll];
}

void DatePeriod::Set_Type(int type)
{
    type_ = type;
    description_ = period_texts(type).description;
    caption_ = period_texts(type).caption;
}

// Only the start is pulled back to the journal's last date, so a journal that ends before today
// opens on its own last period.
void DatePeriod::LoadPeriod(int type)
{
    Set_Type(type);
    start_ = end_ = now_date_time();
    Clamp_To_Journal();
    ApplyPeriod();
    RefreshPeriodText();
}

void DatePeriod::Select_Type(int type)
{
    Set_Type(type);
    ApplyPeriod();
}

void DatePeriod::Restore_Type()
{
    type_ = last_type_;
    description_ = period_texts(type_).description;
    caption_ = last_caption_;
}

void DatePeriod::Clamp_To_Journal()
{
    if (start_ > journal_.last)
        start_ = journal_.last;
}

// The parts are read from the start as it was, before any case moves it.
void DatePeriod::ApplyPeriod()
{
    const plat::LocalDateTime s = to_local(start_);
    limits_ = true;
    switch (type_) {
    case kPeriodRange:
        break;
    case kPeriodDay:
        start_ = end_ = date_part(start_);
        break;
    case kPeriodWeek:
        start_ = sunday_of(start_);
        end_ = start_ + 6 * kSecondsPerDay;
        break;
    case kPeriodTwoWeeks:
        start_ = sunday_of(start_);
        end_ = start_ + 13 * kSecondsPerDay;
        break;
    case kPeriodMonth:
        start_ = date_of(s.year, s.month, 1);
        end_ = last_day_of_month(s.year, s.month);
        break;
    case kPeriodHalfMonth:
        if (s.day > 15) {
            start_ = date_of(s.year, s.month, 16);
            end_ = last_day_of_month(s.year, s.month);
        } else {
            start_ = date_of(s.year, s.month, 1);
            end_ = date_of(s.year, s.month, 15);
        }
        break;
    // Example: August gives (8-1)/3*3+1 = 7, so 1 July to 30 September.
    case kPeriodQuarter: {
        const int first_month = (s.month - 1) / 3 * 3 + 1;
        start_ = date_of(s.year, first_month, 1);
        end_ = date_of(s.year, first_month + 3, 1) - kSecondsPerDay;
        break;
    }
    case kPeriodYear:
        start_ = date_of(s.year, 1, 1);
        end_ = date_of(s.year, 12, 31);
        break;
    // Only All and unknown types clear limits_.
    case kPeriodAll:
        start_ = journal_.first;
        end_ = journal_.last;
        limits_ = false;
        break;
    default:
        limits_ = false;  // as All, the dates left as they are
        break;
    }
    Parse_Back();
    last_caption_ = caption_;
    last_type_ = type_;
}

// When the text cannot be read back, the start of that day is used.
void DatePeriod::Parse_Back()
{
    // The Day filter compares what the user sees: the start as its short date text gives it back.
    auto parse = [](DateTime when) {
        plat::LocalDateTime read;
        if (plat::parse_date(plat::locale_formats(), plat::locale_formats().short_date, short_date_text(when), read))
            return to_date_time(read);
        return date_part(when);
    };
    parsed_start_ = parse(start_);
    parsed_end_ = parse(end_);
}

void DatePeriod::Step(int direction)
{
    // Moves by the type last applied, not one only set since.
    Restore_Type();
    const plat::LocalDateTime s = to_local(start_);
    switch (type_) {
    case kPeriodDay:
        start_ += direction * kSecondsPerDay;
        end_ = start_;
        break;
    case kPeriodWeek:
    case kPeriodTwoWeeks: {
        const long long days = type_ == kPeriodWeek ? 7 : 14;
        // Back goes to the Sunday seven or fourteen days before this one; forward takes the Sunday
        // on or before a date one period ahead.
        if (direction < 0)
            start_ = sunday_of(start_) - days * kSecondsPerDay;
        else
            start_ = sunday_of(start_ + days * kSecondsPerDay);
        end_ = start_ + (days - 1) * kSecondsPerDay;
        break;
    }
    case kPeriodMonth:
        start_ = date_of(s.year, s.month + direction, 1);
        end_ = date_of(s.year, s.month + direction + 1, 1) - kSecondsPerDay;
        break;
    // Example: from the 20th, forward gives the 1st to the 15th of next month; from the 10th, back
    // gives the 16th to the end of last month.
    case kPeriodHalfMonth:
        if (direction < 0) {
            if (s.day < 16) {
                start_ = date_of(s.year, s.month - 1, 16);
                end_ = date_of(s.year, s.month, 1) - kSecondsPerDay;
            } else {
                start_ = date_of(s.year, s.month, 1);
                end_ = date_of(s.year, s.month, 15);
            }
        } else {
            if (s.day > 15) {
                start_ = date_of(s.year, s.month + 1, 1);
                end_ = date_of(s.year, s.month + 1, 15);
            } else {
                start_ = date_of(s.year, s.month, 16);
                end_ = date_of(s.year, s.month + 1, 1) - kSecondsPerDay;
            }
        }
        break;
    case kPeriodQuarter: {
        // From February going back: 0+1-3 = -2, which date_of rolls to October of the year before;
        // the end is then taken from that start.
        const int first_month = (s.month - 1) / 3 * 3 + 1 + 3 * direction;
        start_ = date_of(s.year, first_month, 1);
        const plat::LocalDateTime q = to_local(start_);
        end_ = date_of(q.year, q.month + 3, 1) - kSecondsPerDay;
        break;
    }
    // The start keeps its month and day in the new year, and the end is that year's 31 December.
    case kPeriodYear: {
        const int year = s.year + direction;
        // 29 February of a leap year has no day in the next or previous year: the last day of February stands in.
        const int day = s.day > plat::days_in_month(year, s.month) ? plat::days_in_month(year, s.month) : s.day;
        start_ = date_of(year, s.month, day);
        end_ = date_of(year, 12, 31);
        break;
    }
    default:
        break;  // Range and All do not move
    }
    Parse_Back();
    RefreshPeriodText();
}

void DatePeriod::NextRange()
{
    Step(1);
}

void DatePeriod::PriorRange()
{
    Step(-1);
}

void DatePeriod::RefreshPeriodText()
{
    range_text_ = caption_ + " " + short_date_text(start_);
    // A Day shows only its start, as "Day: date"; the others add " -- " and the end.
    if (type_ != kPeriodDay)
        range_text_ += " -- " + short_date_text(end_);
    if (on_description_)
        on_description_(description_);
    if (on_range_)
        on_range_(range_text_);
}

// An end before the new start is moved up to it, and the type becomes Range.
void DatePeriod::Set_Start_Date(DateTime start)
{
    start_ = start;
    if (end_ < start_)
        end_ = start_;
    Set_Type(kPeriodRange);
    limits_ = true;
    Parse_Back();
    RefreshPeriodText();
}

void DatePeriod::Set_End_Date(DateTime end)
{
    end_ = end;
    if (start_ > end_)
        start_ = end_;
    Set_Type(kPeriodRange);
    limits_ = true;
    Parse_Back();
    RefreshPeriodText();
}

// Sets the dates as given, with no change of type, no alignment and no callback.
void DatePeriod::Set_Dates(DateTime start, DateTime end)
{
    start_ = start;
    end_ = end;
    Parse_Back();
}

}  // namespace qx
