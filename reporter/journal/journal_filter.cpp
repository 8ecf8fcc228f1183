#include "reporter/journal/journal_filter.h"

#include "reporter/journal/journal_line.h"
#include "reporter/report/date_period.h"

#include <algorithm>

namespace qx {

namespace {

bool passes_period(long long day, const DatePeriod* period)
{
    if (!period)
        return true;
    const int type = period->type();
    if (type > 8)
        return false;
    if (type == kPeriodAll)
        return true;
    // A record whose date could not be read lies in no period but All: passing every period would count it in
    // each month's (each week's, ...) report again.
    if (day == kNoDate)
        return false;
    if (type == kPeriodDay)
        return day == day_of(period->parsed_start());
    const DateTime date = midnight_of_day(day);
    return period->start() <= date && date <= period->end();
}

bool every_name(const NameSelection* selection)
{
    return !selection || selection->All_Names();
}

bool passes_names(std::string_view name, const NameSelection* selection)
{
    if (every_name(selection))
        return true;
    // The lists hold each name as it is, without the blanks a hand-edited line may put around it.
    name = Trimmed_Journal_Text(name);
    // The lists hold a name of megabytes by its shown beginning.
    return name.size() > kShownCharacters ? selection->Is_Selected(shown_text(name)) : selection->Is_Selected(name);
}

bool text_less(const std::string& a, std::string_view b)
{
    return compare_text(a, b) < 0;
}

}  // namespace

NameList::NameList(std::vector<std::string> selected, std::vector<std::string> available)
    : selected_(std::move(selected)), available_(std::move(available))
{
    std::stable_sort(selected_.begin(), selected_.end(),
                     [](const std::string& a, const std::string& b) { return compare_text(a, b) < 0; });
    for (const std::string& name : selected_)
        exact_.insert(name);
}

bool NameList::Is_Selected(std::string_view name) const
{
    if (exact_.count(name))
        return true;
    auto it = std::lower_bound(selected_.begin(), selected_.end(), name, text_less);
    return it != selected_.end() && same_text(*it, name);
}

bool Table_Journal_Filter_Record(const JournalRecord& record, const JournalFilter& filter)
{
    return Journal_Filter_Passes(record.date, record.client, record.typist, record.company, filter);
}

bool Journal_Filter_Passes(long long date, std::string_view client, std::string_view typist, std::string_view company,
                           const JournalFilter& filter)
{
    return passes_period(date, filter.period) && passes_names(client, filter.clients) &&
           passes_names(typist, filter.typists) && passes_names(company, filter.companies);
}

bool Journal_Filter_Passes_All(const JournalFilter& filter)
{
    return (!filter.period || filter.period->type() == kPeriodAll) && !Journal_Filter_Tests_Names(filter);
}

bool Journal_Filter_Tests_Names(const JournalFilter& filter)
{
    return !every_name(filter.clients) || !every_name(filter.typists) || !every_name(filter.companies);
}

}  // namespace qx
