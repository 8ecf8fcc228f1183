/*
 * Checks how DatePeriod turns an anchor date and a period type into a start, an end and a range
 * text, and how NextRange and PriorRange step by whole periods. Each period is built on a
 * JournalSpan, which supplies the All range and the bounds that LoadPeriod clamps today against.
 * Changing one calendar date switches the type to Range, and the next step goes back to the type
 * that was applied. Notifications carry each new description and range text to listeners.
 */
#include "reporter/journal/journal_fixture.h"

#include "reporter/report/date_period.h"

#include <string>
#include <vector>

using qx::DatePeriod;
using qx::JournalSpan;
using qxtest::at;

namespace {

// The fixture journal runs from 4 to 20 March 2009; every test that builds a DatePeriod on it uses
// these bounds.
class DatePeriodTest : public qxtest::ReporterTest {
protected:
    JournalSpan journal{at(2009, 3, 4), at(2009, 3, 20)};
};

}  // namespace

TEST_F(DatePeriodTest, TypesAndStepsGiveTheirDatesAndRangeText)
{
    // One row per check: the anchor, the period type, the step to take, and the start, end and
    // text that must follow.
    struct Case {
        qx::DateTime anchor;
        int type;
        int step;  // 0 apply, 1 next, -1 prior
        qx::DateTime start, end;
        const char* text;
    } cases[] = {
        {at(2008, 5, 14, 9), qx::kPeriodWeek, 0, at(2008, 5, 11), at(2008, 5, 17), "Week: 5/11/2008 -- 5/17/2008"},
        {at(2008, 5, 14), qx::kPeriodWeek, -1, at(2008, 5, 4), at(2008, 5, 10), "Week: 5/4/2008 -- 5/10/2008"},
        {at(2008, 5, 14), qx::kPeriodWeek, 1, at(2008, 5, 18), at(2008, 5, 24), "Week: 5/18/2008 -- 5/24/2008"},
        {at(2008, 5, 14), qx::kPeriodTwoWeeks, 0, at(2008, 5, 11), at(2008, 5, 24), "Weeks: 5/11/2008 -- 5/24/2008"},
        {at(2008, 5, 14), qx::kPeriodTwoWeeks, 1, at(2008, 5, 25), at(2008, 6, 7), "Weeks: 5/25/2008 -- 6/7/2008"},
        {at(2008, 5, 16), qx::kPeriodHalfMonth, 0, at(2008, 5, 16), at(2008, 5, 31), "Weeks: 5/16/2008 -- 5/31/2008"},
        {at(2008, 5, 16), qx::kPeriodHalfMonth, 1, at(2008, 6, 1), at(2008, 6, 15), "Weeks: 6/1/2008 -- 6/15/2008"},
        {at(2008, 5, 16), qx::kPeriodHalfMonth, -1, at(2008, 5, 1), at(2008, 5, 15), "Weeks: 5/1/2008 -- 5/15/2008"},
        {at(2008, 3, 3), qx::kPeriodHalfMonth, -1, at(2008, 2, 16), at(2008, 2, 29), "Weeks: 2/16/2008 -- 2/29/2008"},
        {at(2008, 12, 3), qx::kPeriodHalfMonth, 1, at(2008, 12, 16), at(2008, 12, 31),
         "Weeks: 12/16/2008 -- 12/31/2008"},
        {at(2008, 2, 10), qx::kPeriodMonth, 0, at(2008, 2, 1), at(2008, 2, 29), "Month: 2/1/2008 -- 2/29/2008"},
        {at(2008, 12, 10), qx::kPeriodMonth, 1, at(2009, 1, 1), at(2009, 1, 31), "Month: 1/1/2009 -- 1/31/2009"},
        {at(2009, 1, 10), qx::kPeriodMonth, -1, at(2008, 12, 1), at(2008, 12, 31), "Month: 12/1/2008 -- 12/31/2008"},
        {at(2008, 2, 10), qx::kPeriodQuarter, 0, at(2008, 1, 1), at(2008, 3, 31), "Quarter: 1/1/2008 -- 3/31/2008"},
        {at(2008, 2, 10), qx::kPeriodQuarter, -1, at(2007, 10, 1), at(2007, 12, 31),
         "Quarter: 10/1/2007 -- 12/31/2007"},
        {at(2008, 11, 10), qx::kPeriodQuarter, 1, at(2009, 1, 1), at(2009, 3, 31), "Quarter: 1/1/2009 -- 3/31/2009"},
        {at(2008, 7, 4), qx::kPeriodYear, 0, at(2008, 1, 1), at(2008, 12, 31), "Year: 1/1/2008 -- 12/31/2008"},
        {at(2008, 7, 4), qx::kPeriodYear, 1, at(2009, 1, 1), at(2009, 12, 31), "Year: 1/1/2009 -- 12/31/2009"},
        {at(2008, 12, 31, 15), qx::kPeriodDay, 0, at(2008, 12, 31), at(2008, 12, 31), "Day: 12/31/2008"},
        {at(2008, 12, 31), qx::kPeriodDay, 1, at(2009, 1, 1), at(2009, 1, 1), "Day: 1/1/2009"},
        {at(2008, 3, 1), qx::kPeriodDay, -1, at(2008, 2, 29), at(2008, 2, 29), "Day: 2/29/2008"},
        {at(2008, 7, 4), qx::kPeriodAll, 0, at(2009, 3, 4), at(2009, 3, 20), "All: 3/4/2009 -- 3/20/2009"},
        {at(2008, 7, 4), qx::kPeriodAll, 1, at(2009, 3, 4), at(2009, 3, 20), "All: 3/4/2009 -- 3/20/2009"},
        {at(2008, 7, 4, 8), qx::kPeriodRange, 1, at(2008, 7, 4, 8), at(2008, 7, 4, 8), "Range: 7/4/2008 -- 7/4/2008"},
    };
    for (const Case& c : cases) {
        DatePeriod period(journal);
        // Start and end both begin at the anchor, so the type alone decides the period.
        period.Set_Dates(c.anchor, c.anchor);
        period.Select_Type(c.type);
        if (c.step > 0)
            period.NextRange();
        else if (c.step < 0)
            period.PriorRange();
        else
            period.RefreshPeriodText();
        const std::string what = std::string(qx::period_texts(c.type).description) + " step " + std::to_string(c.step);
        EXPECT_EQ(period.start(), c.start) << what;
        EXPECT_EQ(period.end(), c.end) << what;
        EXPECT_EQ(period.range_text(), c.text) << what;
        // Only All reports no limits; every other type, Range included, limits the dates.
        EXPECT_EQ(period.limits(), c.type != qx::kPeriodAll) << what;
    }
}

// From a Range start of 29 February 2008, a step in either direction lands on 28 February, because
// 2009 and 2007 have no 29th; the end is 31 December of that year.
TEST_F(DatePeriodTest, YearStepsFrom29FebruaryLandOn28February)
{
    for (int direction : {1, -1}) {
        DatePeriod period(journal);
        period.Set_Dates(at(2008, 7, 4), at(2008, 7, 4));
        period.Select_Type(qx::kPeriodYear);
        // Setting a start date through the calendar switches the type to Range while keeping Year
        // as the applied type.
        period.Set_Start_Date(at(2008, 2, 29));  // the calendar button: the type shows Range
        EXPECT_EQ(period.type(), qx::kPeriodRange);
        direction > 0 ? period.NextRange() : period.PriorRange();  // takes back the applied Year
        EXPECT_EQ(period.type(), qx::kPeriodYear);
        const int year = 2008 + direction;
        EXPECT_EQ(period.start(), at(year, 2, 28));
        EXPECT_EQ(period.end(), at(year, 12, 31));
    }
}

TEST_F(DatePeriodTest, LoadingAReportStartsTodayClampedToTheJournal)
{
    std::vector<std::string> descriptions, ranges;
    DatePeriod period(journal);
    period.set_description_notify([&](const std::string& text) { descriptions.push_back(text); });
    period.set_range_notify([&](const std::string& text) { ranges.push_back(text); });

    // Today, 15 June 2009, lies after the journal's end, so the month is taken from 20 March: 1 to
    // 31 March. The end is not cut back to the journal's last day.
    period.LoadPeriod(qx::kPeriodMonth);  // today is 15 June, the journal ends on 20 March
    EXPECT_EQ(period.start(), at(2009, 3, 1));
    EXPECT_EQ(period.end(), at(2009, 3, 31));
    EXPECT_EQ(descriptions, std::vector<std::string>{"Month"});
    EXPECT_EQ(ranges, std::vector<std::string>{"Month: 3/1/2009 -- 3/31/2009"});

    // Range runs from the journal's end to the current moment, 10:30 included, while the text
    // shows dates only.
    period.LoadPeriod(qx::kPeriodRange);
    EXPECT_EQ(period.start(), at(2009, 3, 20));
    EXPECT_EQ(period.end(), at(2009, 6, 15, 10, 30));
    EXPECT_EQ(ranges.back(), "Range: 3/20/2009 -- 6/15/2009");

    JournalSpan recent{at(2009, 6, 1), at(2009, 6, 30)};
    DatePeriod current(recent);
    // 14 June 2009 is the Sunday that starts the week holding 15 June.
    current.LoadPeriod(qx::kPeriodWeek);  // no clamping: today lies inside the journal
    EXPECT_EQ(current.start(), at(2009, 6, 14));
}

// A start after the end moves the end up to it and switches the caption to Range; an end before
// the start moves the start back to it.
TEST_F(DatePeriodTest, CalendarButtonsKeepStartBeforeEnd)
{
    DatePeriod period(journal);
    period.Set_Dates(at(2009, 3, 1), at(2009, 3, 10));
    period.Select_Type(qx::kPeriodMonth);
    period.Set_Start_Date(at(2009, 4, 5));
    EXPECT_EQ(period.end(), at(2009, 4, 5));
    EXPECT_EQ(period.caption(), "Range:");
    period.Set_End_Date(at(2009, 4, 1));
    EXPECT_EQ(period.start(), at(2009, 4, 1));
    EXPECT_EQ(period.range_text(), "Range: 4/1/2009 -- 4/1/2009");
}
