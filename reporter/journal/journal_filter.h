#pragma once
// The record filter of the journal table: a record is shown when it lies in the report's period and its client,
// typist and company are among the names the report selects. A record without a date lies in the All period
// only. The report pages supply the selections through
// this small interface; a selection that is absent (nullptr) lets every record pass. A name longer than the
// lists hold is selected by its shown beginning (shown_text).
#include "reporter/journal/journal_record.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace qx {

class DatePeriod;

class NameSelection {
public:
    virtual ~NameSelection() = default;
    // True when the page has no available (unselected) names left: every name passes.
    virtual bool All_Names() const = 0;
    // The name is among the selected ones (compared without regard to case).
    virtual bool Is_Selected(std::string_view name) const = 0;
};

// A plain selection: the names chosen and the names still available.
class NameList : public NameSelection {
public:
    NameList() = default;
    NameList(std::vector<std::string> selected, std::vector<std::string> available);
    NameList(const NameList& other) : NameList(other.selected_, other.available_) {}
    NameList& operator=(const NameList& other)
    {
        *this = NameList(other.selected_, other.available_);
        return *this;
    }
    NameList(NameList&&) = default;
    NameList& operator=(NameList&&) = default;

    bool All_Names() const override { return available_.empty(); }
    bool Is_Selected(std::string_view name) const override;

    const std::vector<std::string>& selected() const { return selected_; }
    const std::vector<std::string>& available() const { return available_; }

private:
    std::vector<std::string> selected_;  // sorted without regard to case
    std::unordered_set<std::string_view> exact_;  // the selected names as written: most records match one
    std::vector<std::string> available_;
};

struct JournalFilter {
    const DatePeriod* period = nullptr;
    const NameSelection* clients = nullptr;
    const NameSelection* typists = nullptr;
    const NameSelection* companies = nullptr;
};

bool Table_Journal_Filter_Record(const JournalRecord& record, const JournalFilter& filter);

}  // namespace qx
