#include "reporter/journal/journal_filter.h"

#include "reporter/report/date_period.h"

#include <algorithm>

namespace qx {

namespace {

bool passes_period(const JournalRecord& record, const DatePeriod* period)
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
    if (!record.has_date())
        return false;
    if (type == kPeriodDay)
        return record.date == day_of(period->parsed_start());
    const DateTime date = midnight_of_day(record.date);
    return period->start() <= date && date <= period->end();
}

bool passes_names(std::string_view name, const NameSelection* selection)
{
    if (!selection || selection->All_Names())
        return true;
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
    return passes_period(record, filter.period) && passes_names(record.client, filter.clients) &&
           passes_names(record.typist, filter.typists) && passes_names(record.company, filter.companies);
}

}  // namespace qx
