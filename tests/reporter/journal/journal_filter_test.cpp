/*
 * Checks how JournalData narrows its view through a JournalFilter made of a period built from the
 * data's span and optional client, typist and company name lists. The fixture adds ten records
 * once: d9 is undated, and d8 and d10 fall outside May 2008. Each test sets a filter, then shown()
 * switches filtering on and reads the view back in record order. A null pointer in the filter
 * leaves that field unconstrained, and CollectDistinct turns filtering off.
 */
#include "journal_fixture.h"

#include "reporter/report/date_period.h"
#include "reporter/journal/journal_data.h"

#include <string>
#include <vector>

using qx::DatePeriod;
using qx::JournalData;
using qx::NameList;
using qxtest::at;
using qxtest::day;

namespace {

class JournalFilterTest : public qxtest::ReporterTest {
protected:
    void SetUp() override
    {
        ReporterTest::SetUp();
        struct Row {
            const char* client;
            const char* doc;
            long long date;
            const char* typist;
            const char* company;
        } rows[] = {
            {"A", "d1", day(2008, 5, 10), "Ann", "North"}, {"A", "d2", day(2008, 5, 11), "Bob", "North"},
            {"B", "d3", day(2008, 5, 14), "Ann", "South"}, {"C", "d4", day(2008, 5, 17), "Bob", "South"},
            {"A", "d5", day(2008, 5, 18), "Ann", "North"}, {"B", "d6", day(2008, 5, 31), "Bob", "South"},
            {"C", "d7", day(2008, 6, 1), "Ann", "North"},  {"A", "d8", day(2008, 2, 29), "Bob", "South"},
            {"B", "d9", qx::kNoDate, "Ann", "North"},      {"C", "d10", day(2007, 12, 31), "Bob", "South"},
        };
        for (const Row& r : rows) {
            qx::JournalRecord record = qxtest::record(r.client, r.doc, r.date);
            record.typist = r.typist;
            record.company = r.company;
            data.Add_Record(record);
        }
        // Runs once, after every record is added and before any test builds a DatePeriod from
        // data.span().
        data.FindDateRange();
    }

    // Filtering is switched on at every call, so the filter a case has just set takes effect
    // before the view is read.
    std::vector<std::string> shown()
    {
        data.Set_Filtered(true);
        std::vector<std::string> docs;
        for (std::size_t i = 0; i < data.View_Count(); ++i)
            docs.push_back(data.View_Record(i).doc);
        return docs;
    }

    JournalData data;
};

using Docs = std::vector<std::string>;

}  // namespace

TEST_F(JournalFilterTest, EachPeriodTypeShowsItsRecordsAndUndatedOnesOnlyAll)
{
    // The type and the anchor decide what passes. A day anchored at 16:00 still takes d3, which is
    // dated midnight. A week around Wednesday 14 May runs from Sunday the 11th to Saturday the
    // 17th, and two weeks also take d5 of the 18th. A half month takes the half that holds the
    // anchor. The quarter reaches d7 of 1 June, and the year takes d8 but not d10 of 2007. Only
    // kPeriodAll shows the undated d9.
    struct Case {
        int type;
        qx::DateTime anchor;
        Docs docs;
    } cases[] = {
        {qx::kPeriodDay, at(2008, 5, 14, 16), {"d3"}},
        {qx::kPeriodWeek, at(2008, 5, 14), {"d2", "d3", "d4"}},
        {qx::kPeriodTwoWeeks, at(2008, 5, 14), {"d2", "d3", "d4", "d5"}},
        {qx::kPeriodMonth, at(2008, 5, 20), {"d1", "d2", "d3", "d4", "d5", "d6"}},
        {qx::kPeriodHalfMonth, at(2008, 5, 20), {"d4", "d5", "d6"}},
        {qx::kPeriodHalfMonth, at(2008, 5, 15), {"d1", "d2", "d3"}},
        {qx::kPeriodQuarter, at(2008, 5, 14), {"d1", "d2", "d3", "d4", "d5", "d6", "d7"}},
        {qx::kPeriodYear, at(2008, 5, 14), {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8"}},
        {qx::kPeriodAll, at(2008, 5, 14), {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9", "d10"}},
        {9, at(2008, 5, 14), {}},  // an unknown type lets nothing through
    };
    for (const Case& c : cases) {
        DatePeriod period(data.span());
        period.Set_Dates(c.anchor, c.anchor);
        period.Select_Type(c.type);
        data.Set_Filter({&period, nullptr, nullptr, nullptr});
        EXPECT_EQ(shown(), c.docs) << qx::period_texts(c.type).description;
    }
}

TEST_F(JournalFilterTest, ARangeComparesDateAndTime)
{
    DatePeriod period(data.span());
    // No type is selected, so these exact instants bound the view. The 10:00 start drops d2, dated
    // midnight of the 11th, while d5, dated midnight of the 18th, equals the end and stays.
    period.Set_Dates(at(2008, 5, 11, 10), at(2008, 5, 18));
    data.Set_Filter({&period, nullptr, nullptr, nullptr});
    EXPECT_EQ(shown(), (Docs{"d3", "d4", "d5"})) << "d2 is dated the 11th at midnight, before the start";
}

TEST_F(JournalFilterTest, NameSelectionsOfClientsTypistsAndCompanies)
{
    DatePeriod may(data.span());
    may.Set_Dates(at(2008, 5, 20), at(2008, 5, 20));
    may.Select_Type(qx::kPeriodMonth);
    // Names compare without regard to case, so "a" finds A and "ANN" finds Ann. A list with an
    // empty second part filters nothing, and one with an empty first part shows nothing. A null
    // period drops the date test, so client A's February d8 appears.
    const NameList all_names({"A"}, {});
    const NameList client_a({"a"}, {"B", "C"});
    const NameList clients_ab({"B", "a"}, {"C"});
    const NameList typist_ann({"ANN"}, {"Bob"});
    const NameList company_south({"South"}, {"North"});
    const NameList nobody({}, {"A", "B", "C"});
    struct Case {
        const char* name;
        qx::JournalFilter filter;
        Docs docs;
    } cases[] = {
        {"no selection pages", {&may, nullptr, nullptr, nullptr}, {"d1", "d2", "d3", "d4", "d5", "d6"}},
        {"nothing left available", {&may, &all_names, &all_names, &all_names}, {"d1", "d2", "d3", "d4", "d5", "d6"}},
        {"one client", {&may, &client_a, nullptr, nullptr}, {"d1", "d2", "d5"}},
        {"two clients", {&may, &clients_ab, nullptr, nullptr}, {"d1", "d2", "d3", "d5", "d6"}},
        {"one typist", {&may, nullptr, &typist_ann, nullptr}, {"d1", "d3", "d5"}},
        {"one company", {&may, nullptr, nullptr, &company_south}, {"d3", "d4", "d6"}},
        {"client and company", {&may, &clients_ab, nullptr, &company_south}, {"d3", "d6"}},
        {"no client selected", {&may, &nobody, nullptr, nullptr}, {}},
        {"no period page", {nullptr, &client_a, nullptr, nullptr}, {"d1", "d2", "d5", "d8"}},
    };
    for (const Case& c : cases) {
        data.Set_Filter(c.filter);
        EXPECT_EQ(shown(), c.docs) << c.name;
    }
}

TEST_F(JournalFilterTest, DistinctListsLeaveTheTableUnfiltered)
{
    DatePeriod period(data.span());
    // The day filter leaves one record in view. The count of ten after CollectDistinct shows that
    // the names came from the whole table and that filtering was switched off.
    period.Set_Dates(at(2008, 5, 14), at(2008, 5, 14));
    period.Select_Type(qx::kPeriodDay);
    data.Set_Filter({&period, nullptr, nullptr, nullptr});
    data.Set_Filtered(true);
    ASSERT_EQ(data.View_Count(), 1u);
    std::vector<std::string> clients;
    data.CollectDistinct(clients, qx::JournalField::Client);
    EXPECT_EQ(clients, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(data.filtered());
    EXPECT_EQ(data.View_Count(), 10u);
}
