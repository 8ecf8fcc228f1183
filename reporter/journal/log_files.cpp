/*
 * Finds the dated RTF count logs in the logs folder and deletes those in a chosen range of days.
 * for_each_log filters the folder's entries, Log_File_Date reads the day from fixed positions in
 * the name, and the command asks for the range, confirms it, deletes the files and reports how
 * many went.
 */
#include "reporter/journal/log_files.h"

#include "core/install/environment.h"
#include "platform/dialogs/message_box.h"
#include "platform/locale/locale_formats.h"
#include "platform/locale/number_formats.h"
#include "reporter/journal/journal_dialogs.h"

#include <filesystem>
#include <functional>
#include <system_error>

namespace qx {

namespace {

bool number_at(const std::string& name, std::size_t first, std::size_t count, int& value)
{
    // Checked before substr, which throws for a start past the end; "2009-03-01 Letter.rtf" gives
    // 2009 at 0, 03 at 5 and 01 at 8, and the characters at 4 and 7 are not checked.
    if (name.size() < first + count)
        return false;
    return plat::parse_integer(std::string_view(name).substr(first, count), value);
}

bool ends_with_rtf(const std::string& name)
{
    if (name.size() < 4)
        return false;
    const std::string_view tail = std::string_view(name).substr(name.size() - 4);
    // OR with 0x20 lowers an ASCII capital, so ".RTF" and ".Rtf" match too.
    return tail[0] == '.' && (tail[1] | 0x20) == 'r' && (tail[2] | 0x20) == 't' && (tail[3] | 0x20) == 'f';
}

// Every count log of the logs folder; nothing when the folder is missing.
void for_each_log(const std::function<void(const std::filesystem::path& path, const std::string& name)>& visit)
{
    std::error_code error;
    std::filesystem::directory_iterator it(Logs_Folder(), error);
    // A missing or unreadable folder, or an error while stepping, ends the walk quietly.
    if (error)
        return;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error)
            return;
        const std::string name = it->path().filename().string();
        std::error_code kind_error;
        // is_regular_file follows a link, so a link to a file is left out only through is_symlink.
        if (name.empty() || name[0] == '.' || !ends_with_rtf(name) || !it->is_regular_file(kind_error) ||
            it->is_symlink(kind_error))
            continue;
        visit(it->path(), name);
    }
}

}  // namespace

std::optional<DateTime> Log_File_Date(const std::string& name)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (!number_at(name, 0, 4, year) || !number_at(name, 5, 2, month) || !number_at(name, 8, 2, day))
        return std::nullopt;
    // Also drops numbers that parse but form no day, such as month 13 or 30 February.
    if (year < 1601 || month < 1 || month > 12 || day < 1 || day > plat::days_in_month(year, month))
        return std::nullopt;
    return midnight_of_day(plat::day_number(year, month, day));
}

bool Log_Date_In_Range(const std::string& name, DateTime start, DateTime end)
{
    const std::optional<DateTime> when = Log_File_Date(name);
    // Both bounds are cut to midnight, so the whole end day is included.
    return when && *when >= date_part(start) && *when <= date_part(end);
}

std::string Logs_Folder()
{
    return installation().Log_Folder + "/logs";
}

void Preset_Log_Range(DateTime& start, DateTime& end)
{
    // Starting from today keeps start no later than today, even with no logs or only newer ones.
    DateTime earliest = date_part(now_date_time());
    std::optional<DateTime> latest;
    for_each_log([&](const std::filesystem::path&, const std::string& name) {
        const std::optional<DateTime> when = Log_File_Date(name);
        if (!when)
            return;
        if (*when < earliest)
            earliest = *when;
        if (!latest || *when > *latest)
            latest = *when;
    });
    start = earliest;
    end = latest ? *latest : date_part(now_date_time());
}

int Delete_Log_Files(DateTime start, DateTime end)
{
    // Paths are gathered first and removed afterward, so the folder is not changed while it is
    // being read.
    std::vector<std::filesystem::path> doomed;
    for_each_log([&](const std::filesystem::path& path, const std::string& name) {
        if (Log_Date_In_Range(name, start, end))
            doomed.push_back(path);
    });
    int deleted = 0;
    for (const auto& path : doomed) {
        std::error_code error;
        // Only removals that report success are counted; a file already gone gives false.
        if (std::filesystem::remove(path, error) && !error)
            ++deleted;
    }
    return deleted;
}

bool Ask_Log_Date_Range(plat::Hwnd owner, DateTime& start, DateTime& end)
{
    TRTF_Date_form form;
    journal_dialogs().run(form);
    if (!form.confirmed())
        return false;
    start = form.start();
    end = form.end();
    // "Yest" is how the question has always read.
    const std::string question = "Press Yest to delete all log files\rfrom " + short_date_text(start) + " to " +
                                 short_date_text(end) + ".";
    return plat::message_box(owner, question, "Confirm", plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::ID_YES;
}

void Delete_Log_Files_Command(plat::Hwnd owner)
{
    DateTime start = 0;
    DateTime end = 0;
    if (!Ask_Log_Date_Range(owner, start, end))
        return;
    const int count = Delete_Log_Files(start, end);
    const std::string text = count > 0 ? std::to_string(count) + " log files have been deleted."
                                       : std::string("There are no log files in the chosen range.");
    plat::message_box(owner, text, "Countbook", plat::MB_OK | plat::MB_ICONINFORMATION);
}

}  // namespace qx
