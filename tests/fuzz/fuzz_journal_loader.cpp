// Any bytes as a journal: the load, its rewrite, the filter of a period and a name selection, a sort, the totals
// and both HTML styles keep their promises and never fail on what a damaged or foreign journal holds.
#include "platform/locale/local_clock.h"
#include "platform/locale/locale_formats.h"
#include "reporter/report/date_period.h"
#include "reporter/report/html_report.h"
#include "reporter/journal/journal_data.h"
#include "reporter/journal/journal_files.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::uint8_t choice = data[0];
    const std::uint8_t sort_field = data[1];
    const std::uint8_t period_type = data[2];
    const std::string bytes(reinterpret_cast<const char*>(data) + 3, size - 3);

    plat::LocaleFormats formats;
    // Bit 0 of the first byte switches to dotted short dates, seconds in the time and a comma
    // decimal separator with dotted thousands, so parsing and formatting run under both
    // conventions.
    if (choice & 1) {
        formats.short_date = "dd.MM.yy";
        formats.time = "HH:mm:ss";
        formats.decimal_separator = ',';
        formats.thousands_separator = '.';
    }
    plat::set_locale_formats(formats);
    // A fixed clock keeps period ranges the same on every run.
    plat::set_local_now({2009, 6, 15, 10, 30, 0});

    qx::JournalData journal;
    journal.Load_Journal_Bytes(bytes);
    // One more than the count of CR and LF bytes, so a CR LF pair counts twice; "a\nb" gives 2,
    // and no loader can make more records than that.
    std::size_t line_ends = 1;
    for (char c : bytes)
        line_ends += c == '\n' || c == '\r';
    check(journal.records().size() <= line_ends);
    // A rewrite loses nothing: what it writes reads back into the same records, the fields that could not be
    // read and those the lines lacked included.
    qx::JournalData again;
    again.Load_Journal_Bytes(qx::Journal_Text(journal));
    check(again.records().size() == journal.records().size());
    for (std::size_t i = 0; i < journal.records().size(); ++i)
        check(again.records()[i] == journal.records()[i]);
    for (const qx::JournalRecord& r : journal.records()) {
        check(r.date == qx::kNoDate || r.date >= 0);
        check(r.time == qx::kNoTime || (r.time >= 0 && r.time < 86400));
        for (const qx::JournalText* text : {&r.client, &r.doc, &r.typist, &r.company, &r.report})
            check(text->view().find_first_of("\t\n") == std::string_view::npos);
    }
    check(journal.first_date() <= journal.last_date());

    // Any byte maps to a valid field, and after sorting each record must compare no greater than
    // the next.
    const auto field = static_cast<qx::JournalField>(sort_field % qx::kJournalFieldCount);
    journal.Set_Index(field);
    for (std::size_t i = 1; i < journal.records().size(); ++i)
        check(qx::compare_records(journal.records()[i - 1], journal.records()[i], field) <= 0);

    qx::DatePeriod period(journal.span());
    // Ten period kinds are picked by byte; bit 1 of the first byte also steps to the following
    // range.
    period.LoadPeriod(period_type % 10);
    if (choice & 2)
        period.NextRange();
    // The last client is moved to the left-out list, and no record in the filtered view may name
    // that client.
    std::vector<std::string> kept = journal.clients();
    std::vector<std::string> left_out;
    if (!kept.empty()) {
        left_out.push_back(kept.back());
        kept.pop_back();
    }
    const qx::NameList clients(kept, left_out);
    journal.Set_Filter({&period, &clients, nullptr, nullptr});
    journal.Set_Filtered(true);
    check(journal.View_Count() <= journal.records().size());
    for (std::size_t i = 0; i < journal.View_Count(); ++i)
        check(left_out.empty() || !qx::same_text(journal.View_Record(i).client, left_out[0]));

    for (qx::JournalField total : {qx::JournalField::Lines, qx::JournalField::Cost, qx::JournalField::Words,
                                   qx::JournalField::Chars, qx::JournalField::Unit})
        check(!journal.ColumnTotal(total).empty());

    qx::ReportLayout layout;
    // Every journal field becomes a column, and its header is stored under that column's position.
    for (std::string_view name : qx::kJournalFields) {
        layout.columns.emplace_back(name);
        layout.headers[layout.columns.size() - 1] = std::string(name);
    }
    layout.totals = {"Cost", "Lines", "Words", "Chars"};
    for (qx::HtmlStyle style : {qx::HtmlStyle::Attributes, qx::HtmlStyle::StyleSheet}) {
        qx::THtml_Table_Builder builder(journal, layout, qx::PreviewSettings{}, choice, style);
        builder.Build();
        // 47 fixed lines plus 14 per shown record, e.g. 89 for three records; a change to the
        // builder's layout must change this count.
        check(builder.lines().size() == 2 + 11 + 2 + 12 + journal.View_Count() * 14 + 14 + 6);
        for (const std::string& line : builder.lines())
            for (char c : line)
                check(static_cast<unsigned char>(c) < 128 && c != '\n');
    }

    // The clock and formats are global, so they are reset before the next input.
    plat::clear_local_now();
    plat::reset_locale_formats();
    return 0;
}
