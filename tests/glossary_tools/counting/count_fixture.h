#pragma once
// A Log folder and a Stats.ini in a scratch folder, named by the installation paths, with every unit that a
// count touches started fresh: the count configuration and totals, the meter, the boxes, the clipboard, the
// locale (US formats) and the local clock (31 January 2009, 14:05:09), and a manual layer clock.
#include "core/install/environment.h"
#include "core/program_services.h"
#include "glossary_tools/counting/count_config.h"
#include "glossary_tools/counting/count_engine.h"
#include "glossary_tools/wizard/progress_meter.h"
#include "platform/clipboard/clipboard.h"
#include "platform/dialogs/message_box.h"
#include "platform/locale/local_clock.h"
#include "platform/locale/locale_formats.h"
#include "platform/window/clock.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qxtest {

class CountFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        qx::reset_installation();
        qx::installation().Data_Root = dir.str();
        qx::installation().Log_Folder = dir.file("Log");
        qx::installation().Stats_Ini = dir.file("Settings/Stats.ini");
        dir.write("Settings/Stats.ini", "");
        std::filesystem::create_directories(dir.file("Log"));
        qx::reset_count_config();
        qx::reset_count_totals();
        qx::reset_meter();
        qx::reset_program_services();
        qx::program_services().main_window = kMainWindow;
        plat::scripted_message_boxes().reset();
        plat::set_clipboard_snapshot({});
        plat::set_clipboard_busy(false);
        plat::reset_locale_formats();
        plat::set_local_now({2009, 1, 31, 14, 5, 9});
    }
    void TearDown() override
    {
        plat::clear_local_now();
        plat::reset_locale_formats();
        plat::scripted_message_boxes().reset();
        plat::set_clipboard_snapshot({});
        qx::reset_meter();
        qx::reset_installation();
    }

    // Stats.ini as given (CR LF line ends are the test's own).
    void stats(const std::string& text) { dir.write("Settings/Stats.ini", text); }
    std::string stats_text() const { return read_file(dir.file("Settings/Stats.ini")); }
    std::string log_file(const std::string& name) const { return dir.file("Log/" + name); }
    void log_write(const std::string& name, const std::string& bytes) { dir.write("Log/" + name, bytes); }

    const std::vector<plat::MessageBoxCall>& boxes() const { return plat::scripted_message_boxes().calls(); }

    static constexpr std::uint32_t kMainWindow = 77;
    TempDir dir;
    plat::ManualClock clock;
};

}  // namespace qxtest
