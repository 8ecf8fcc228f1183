#pragma once
// Pinned locale and clock for the Reporter's tests, and a way to make records in a line.
#include "platform/locale/local_clock.h"
#include "platform/locale/locale_formats.h"
#include "platform/dialogs/message_box.h"
#include "reporter/journal/journal_record.h"
#include "reporter/journal/journal_time.h"
#include "reporter/strings/reporter_strings.h"

#include <gtest/gtest.h>

#include <string>

namespace qxtest {

// Today is Monday 15 June 2009, 10:30, in the default (US) formats.
class ReporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::reset_locale_formats();
        plat::set_local_now({2009, 6, 15, 10, 30, 0});
        plat::scripted_message_boxes().reset();
        qx::install_string_table(&qx::reporter_string_table());
    }
    void TearDown() override
    {
        qx::install_string_table(nullptr);
        plat::clear_local_now();
        plat::reset_locale_formats();
        plat::scripted_message_boxes().reset();
    }
};

inline long long day(int year, int month, int d)
{
    return plat::day_number(year, month, d);
}

inline qx::DateTime at(int year, int month, int d, int hour = 0, int minute = 0)
{
    return day(year, month, d) * 86400 + hour * 3600 + minute * 60;
}

inline qx::JournalRecord record(std::string client, std::string doc, long long date)
{
    qx::JournalRecord r;
    r.client = std::move(client);
    r.doc = std::move(doc);
    r.date = date;
    return r;
}

}  // namespace qxtest
