/*
 * Gathers the About box's texts and hands them to a runner set at startup, with the main window as
 * owner. Cmd_About rebuilds the texts on every call, so the configuration value is read again each
 * time the box opens.
 */
#include "windows/tools/about_box.h"

#include "core/install/environment.h"
#include "engine/engine_services.h"
#include "windows/program/main_form.h"

#include <string_view>

#ifndef QX_BUILD_DATE
#define QX_BUILD_DATE ""
#endif

namespace qx {

namespace {

// The single runner shared by Set_About_Runner and Cmd_About; it starts empty.
AboutRunner& runner()
{
    static AboutRunner r;
    return r;
}

}  // namespace

// A build that names no date of its own shows the day it was compiled, as year-month-day.
std::string Build_Date_Text()
{
    const std::string given = QX_BUILD_DATE;
    if (!given.empty())
        return given;
    const std::string compiled = __DATE__;  // "Mmm dd yyyy", the day padded with a blank
    static constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    // Each month name is three letters long, so "Mar" found at offset 6 gives 6 / 3 + 1 = 3.
    const std::size_t month = kMonths.find(compiled.substr(0, 3)) / 3 + 1;
    std::string day = compiled.substr(4, 2);
    // A one-digit day comes padded with a blank, as " 5", and becomes "05".
    if (day[0] == ' ')
        day[0] = '0';
    return compiled.substr(7, 4) + '-' + (month < 10 ? "0" : "") + std::to_string(month) + '-' + day;
}

AboutTexts About_Box_Texts()
{
    AboutTexts t;
    t.title = "Quillex";
    t.version = "Version 7.0";
    t.release = "Text expansion for people who type for a living";
    t.build_date = Build_Date_Text();
    t.configuration = Read_User_Environment_Value(kConfigValueName);
    t.identification =
        "Quillex expands short forms into words, phrases and formatted text in the program you type into, "
        "and counts the lines you type for billing.\n\n"
        "The Importer turns other products' abbreviation files into glossaries; the Reporter turns the "
        "journal of counts into line-count reports.";
    return t;
}

void Set_About_Runner(AboutRunner r) { runner() = std::move(r); }

int Cmd_About()
{
    // Without a runner no box appears, yet the focus still goes back and -1 is answered.
    if (runner())
        runner()(About_Box_Texts(), engine_services().main_window);
    Return_Focus();
    return -1;
}

}  // namespace qx
