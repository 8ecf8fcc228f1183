#include "reporter/journal/journal_files.h"

#include "core/install/environment.h"
#include "core/journal/journal_format.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/files/locked_files.h"
#include "platform/locale/locale_formats.h"
#include "platform/text/screen_text.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qx {

namespace {

void append_text(std::string& out, std::string_view text)
{
    for (char c : text)
        out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
}

// A fixed-point amount of ten-thousandths with `decimals` places, rounded half away from zero, without sign of
// currency or grouping.
void append_amount(std::string& out, long long ten_thousandths, int decimals)
{
    static constexpr long long kPowers[] = {1, 10, 100, 1000, 10000};
    if (decimals < 0)
        decimals = 0;
    if (decimals > kMoneyScale)
        decimals = kMoneyScale;
    const bool negative = ten_thousandths < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(ten_thousandths)
                                            : static_cast<unsigned long long>(ten_thousandths);
    const unsigned long long drop = static_cast<unsigned long long>(kPowers[kMoneyScale - decimals]);
    magnitude = (magnitude + drop / 2) / drop;
    const unsigned long long unit = static_cast<unsigned long long>(kPowers[decimals]);
    if (negative && magnitude != 0)
        out += '-';
    out += std::to_string(magnitude / unit);
    if (decimals > 0) {
        out += plat::locale_formats().decimal_separator;
        std::string fraction = std::to_string(magnitude % unit);
        out.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
        out += fraction;
    }
}

// Journals hold few distinct dates and times over many lines: each text is made once per write.
class TextCache {
public:
    const std::string& date(long long day)
    {
        if (day == last_day_)
            return last_date_;
        auto [it, added] = dates_.try_emplace(day);
        if (added)
            it->second = short_date_text(midnight_of_day(day));
        last_day_ = day;
        last_date_ = it->second;
        return last_date_;
    }
    const std::string& time(int seconds)
    {
        if (times_.empty())
            times_.resize(static_cast<std::size_t>(kSecondsPerDay));
        std::optional<std::string>& slot = times_[static_cast<std::size_t>(seconds)];
        if (!slot)
            slot = long_time_text(seconds);
        return *slot;
    }

private:
    std::unordered_map<long long, std::string> dates_;
    long long last_day_ = kNoDate;
    std::string last_date_;
    std::vector<std::optional<std::string>> times_;
};

// Whether a field holds what the other record's holds.
bool same_field(const JournalRecord& a, const JournalRecord& b, JournalField field)
{
    switch (field) {
    case JournalField::Date: return a.date == b.date;
    case JournalField::Time: return a.time == b.time;
    case JournalField::Cost: return a.cost == b.cost;
    case JournalField::Unit: return a.unit == b.unit;
    case JournalField::Lines: return a.lines == b.lines;
    case JournalField::Words: return a.words == b.words;
    case JournalField::Chars: return a.chars == b.chars;
    default: return *text_field(a, field) == *text_field(b, field);
    }
}

// The pieces of a line after its twelfth field, with the TAB before them; empty when it has no more.
std::string_view pieces_beyond_the_fields(std::string_view line)
{
    std::size_t at = 0;
    for (int field = 1; field <= kJournalFieldCount; ++field) {
        at = line.find(kJournalSeparator, at);
        if (at == std::string_view::npos)
            return {};
        if (field < kJournalFieldCount)
            ++at;
    }
    return line.substr(at);
}

// Writes records as journal lines. A record read from a journal is written as its line stood while it holds
// what that line reads as, and otherwise field by field: a field still holding what its text read as (one that
// could not be read, one the line did not have, an amount in the writer's own spelling) keeps that text, and
// the pieces beyond the twelfth field stay. Only what was changed here is written anew.
class RecordWriter {
public:
    void append(std::string& out, const JournalRecord& r)
    {
        const std::string_view line = r.line;
        if (!line.empty()) {
            reader_.Read(line, read_);
            bool same = true;
            for (int f = 0; f < kJournalFieldCount && same; ++f)
                same = same_field(read_, r, static_cast<JournalField>(f));
            if (same) {
                out += line;
                return;
            }
        }
        for (int f = 0; f < kJournalFieldCount; ++f) {
            const auto field = static_cast<JournalField>(f);
            if (f > 0)
                out += kJournalSeparator;
            if (!line.empty() && same_field(read_, r, field))
                out += read_.field_text(field);
            else
                append_value(out, r, field);
        }
        if (!line.empty())
            out += pieces_beyond_the_fields(line);
    }

private:
    void append_value(std::string& out, const JournalRecord& r, JournalField field)
    {
        switch (field) {
        case JournalField::Date:
            if (r.has_date())
                out += cache_.date(r.date);
            break;
        case JournalField::Time:
            if (r.time >= 0 && r.time < kSecondsPerDay)
                out += cache_.time(r.time);
            break;
        case JournalField::Cost:
            if (r.cost)
                append_amount(out, *r.cost, plat::locale_formats().currency_digits);
            break;
        case JournalField::Unit:
            if (r.unit)
                append_amount(out, *r.unit, kMoneyScale);
            break;
        case JournalField::Lines: out += std::to_string(r.lines); break;
        case JournalField::Words: out += std::to_string(r.words); break;
        case JournalField::Chars: out += std::to_string(r.chars); break;
        default: append_text(out, *text_field(r, field)); break;
        }
    }

    TextCache cache_;
    JournalLineReader reader_;
    JournalRecord read_;  // the record's line read again
};

std::string header_text()
{
    std::string text(kJournalHeader);
    text += kJournalLineEnd;
    return text;
}

bool write_locked(const std::string& path, std::string_view bytes)
{
    const plat::FileLock lock(path);
    return lock.held() && plat::replace_file_atomically(path, bytes);
}

}  // namespace

JournalState State_Of_Bytes(std::string_view bytes)
{
    return JournalState{true, bytes.size(), std::hash<std::string_view>{}(bytes)};
}

std::string Journal_Record_Line(const JournalRecord& record)
{
    RecordWriter writer;
    std::string line;
    writer.append(line, record);
    return line;
}

std::string Journal_Text(const JournalData& table)
{
    std::string text = header_text();
    text.reserve(text.size() + table.records().size() * 96);
    RecordWriter writer;
    for (const JournalRecord& r : table.records()) {
        writer.append(text, r);
        text += kJournalLineEnd;
    }
    return text;
}

JournalWrite Save_Journal(const std::string& path, const JournalData& table, JournalState* state)
{
    std::string text = Journal_Text(table);
    const plat::FileLock lock(path);
    if (!lock.held())
        return JournalWrite::Failed;
    std::size_t kept = 0;
    if (state && state->known && plat::file_exists(path)) {
        // Counts logged since the table was read were appended under this lock: they stay, after the table.
        const std::optional<std::string> now = plat::read_whole_file(path);
        if (!now)
            return JournalWrite::Failed;
        if (now->size() < state->size || State_Of_Bytes(std::string_view(*now).substr(0, state->size)).hash != state->hash)
            return JournalWrite::Changed;
        std::string_view tail = std::string_view(*now).substr(state->size);
        while (!tail.empty() && (tail.front() == '\r' || tail.front() == '\n'))
            tail.remove_prefix(1);  // the line end the counting put after a last line that had none
        kept = tail.size();
        text.append(tail);
    }
    if (!plat::replace_file_atomically(path, text))
        return JournalWrite::Failed;
    // The state covers what the table holds: lines kept after it are still the table's to take in later.
    if (state)
        *state = State_Of_Bytes(std::string_view(text).substr(0, text.size() - kept));
    return JournalWrite::Written;
}

bool Save_Journal_Range(const std::string& path, const JournalData& table, DateTime start, DateTime end)
{
    std::string text = header_text();
    RecordWriter writer;
    for (std::size_t i = 0; i < table.View_Count(); ++i) {
        const JournalRecord& r = table.View_Record(i);
        if (!r.has_date())
            continue;
        const DateTime when = midnight_of_day(r.date);
        if (when < start || when > end)
            continue;
        writer.append(text, r);
        text += kJournalLineEnd;
    }
    return write_locked(path, text);
}

bool Create_Empty_Journal(const std::string& path)
{
    return write_locked(path, header_text());
}

std::string Journal_Stamp(DateTime when)
{
    const plat::LocalDateTime t = to_local(when);
    char rest[32];
    std::snprintf(rest, sizeof rest, "%d_%02d%02d%02d", t.day, t.hour, t.minute, t.second);
    return std::to_string(t.year) + plat::locale_formats().month_abbreviations[static_cast<std::size_t>(t.month - 1)] +
           rest;
}

std::string Backup_Path(const std::string& journal_path, DateTime when)
{
    std::string name = journal_path.substr(journal_path.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return installation().Log_Folder + "/Backup/" + name + Journal_Stamp(when) + ".txt";
}

bool Backup_Journal(const std::string& path, plat::Hwnd owner)
{
    if (!plat::file_exists(path))
        return true;
    const std::string backup = Backup_Path(path, now_date_time());
    bool copied = false;
    if (plat::make_folders(installation().Log_Folder + "/Backup")) {
        const plat::FileLock lock(path);
        const std::optional<std::string> bytes = lock.held() ? plat::read_whole_file(path) : std::nullopt;
        copied = bytes && plat::replace_file_atomically(backup, *bytes);
    }
    if (!copied) {
        plat::message_box(owner, "Your journal " + plat::shown_name(path) + " could not be copied to " +
                                     plat::shown_name(backup) + ".", kJournalCaption,
                          plat::MB_OK | plat::MB_ICONERROR);
        return false;
    }
    plat::message_box(owner, kBackupSavedText + plat::shown_name(backup), kJournalCaption,
                      plat::MB_OK | plat::MB_ICONINFORMATION);
    return true;
}

RenameResult Rename_Journal_No_Replace(const std::string& from, const std::string& to)
{
    if (!plat::file_exists(from))
        return RenameResult::Missing;
    // The new name must never take the place of a file that is already there.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return RenameResult::Renamed;
    return RenameResult::Failed;
}

bool Start_New_Journal(const std::string& path, const std::string& renamed, plat::ScreenText& message)
{
    message = plat::ScreenText();
    // The message names the files as they are written.
    const plat::ScreenText shown = plat::shown_name(path);
    const plat::ScreenText shown_renamed = plat::shown_name(renamed);
    const plat::FileLock lock(path);
    if (!lock.held()) {
        message = "The journal " + shown + " could not be locked; nothing was changed.";
        return false;
    }
    const RenameResult result = Rename_Journal_No_Replace(path, renamed);
    if (result == RenameResult::Failed) {
        message = "The current journal " + shown + " could not be renamed " + shown_renamed + "; nothing was changed.";
        return false;
    }
    if (!plat::replace_file_atomically(path, header_text())) {
        // Put the old journal back rather than leave no journal at all.
        if (result == RenameResult::Renamed)
            Rename_Journal_No_Replace(renamed, path);
        message = "A new journal " + shown + " could not be created; nothing was changed.";
        return false;
    }
    if (result == RenameResult::Renamed)
        message = "The current journal has been renamed " + shown_renamed;
    return true;
}

}  // namespace qx
