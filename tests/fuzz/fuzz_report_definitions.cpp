// Any bytes as LineReports.ini and Reporter.ini: every key of every report reads, the stored lists split and join
// back to the same items, a definition saved again reads back as it was, and a deleted report's favourites go.
#include "core/install/environment.h"
#include "reporter/journal/journal_record.h"
#include "reporter/report/report_definitions.h"
#include "reporter/report/report_lists.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

char g_line_reports[64];
char g_reporter[64];

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void write_file(const char* path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void check_list(const std::vector<std::string>& items)
{
    check(qx::Split_List(qx::Join_List(items)) == items);
}

// A name that can stand between brackets as a section name and come back the same.
bool plain_name(const std::string& name)
{
    if (name.empty() || name.front() == ' ' || name.back() == ' ' || name.front() == '\t' || name.back() == '\t')
        return false;
    for (char c : name)
        if (c == '[' || c == ']' || c == '\r' || c == '\n' || c == ';' || c == '=')
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_line_reports[0]) {
        // Memory-backed when the machine has it: every settings write syncs its file.
        const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::snprintf(g_line_reports, sizeof g_line_reports, "%s/qx_fuzz_lr_%d.ini", folder, static_cast<int>(::getpid()));
        std::snprintf(g_reporter, sizeof g_reporter, "%s/qx_fuzz_rp_%d.ini", folder, static_cast<int>(::getpid()));
        std::atexit([] {
            ::unlink(g_line_reports);
            ::unlink(g_reporter);
        });
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = bytes.find('\0');
    write_file(g_line_reports, bytes.substr(0, cut));
    write_file(g_reporter, cut == std::string::npos ? std::string() : bytes.substr(cut + 1));
    qx::installation().LineReports_Ini = g_line_reports;
    qx::installation().Reporter_Ini = g_reporter;

    int saves = 0;  // a save rewrites the file thirteen times: a few per input keep the fuzzer moving
    for (const std::string& section : qx::Read_Report_List()) {
        qx::Report_Exists(section);
        const qx::ReportDefinition report = qx::Read_Report_Definition(section);
        check(qx::Read_Report_Headers().size() == 12);
        qx::Read_Report_Description(section);
        for (const auto* list : {&report.clients, &report.companies, &report.typists, &report.columns,
                                 &report.widths, &report.totals})
            check_list(*list);

        if (!plain_name(section) || saves++ >= 2)
            continue;
        qx::ReportDefinition again = report;
        again.name = section;
        if (!qx::Save_Report_Definition(again))
            continue;
        check(qx::Report_Exists(section));
        const qx::ReportDefinition back = qx::Read_Report_Definition(section);
        check(back.description == again.description && back.clients == again.clients &&
              back.companies == again.companies && back.typists == again.typists && back.columns == again.columns &&
              back.headers == again.headers && back.widths == again.widths && back.totals == again.totals &&
              back.title == again.title && back.header == again.header && back.footer == again.footer &&
              back.date_filter == again.date_filter);
    }

    qx::Read_Favorites();
    for (int slot = 1; slot <= qx::kFavoriteSlots; ++slot) {
        const std::string name = qx::Read_Favorite_Key(qx::Favorite_Report_Key(slot));
        qx::Read_Favorite_Key(qx::Favorite_Caption_Key(slot));
        if (name.empty())
            continue;
        qx::Clear_Favorites_Of(name);
        check(qx::Favorite_Slot_Of(name) == 0);
    }
    qx::reset_report_store();
    return 0;
}
