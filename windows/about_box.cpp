/*
 * Builds the About box's texts and hands them, with the engine's main window, to a runner
 * installed through Set_About_Runner. The build date comes from a compile-time macro.
 */
#include "windows/about_box.h"

#include "core/install/environment.h"
#include "engine/engine_services.h"
#include "windows/main_form.h"

#ifndef QX_BUILD_DATE
// An undefined build date becomes empty, which About_Box_Texts shows as the words "Build Date".
#define QX_BUILD_DATE ""
#endif

namespace qx {

namespace {

AboutRunner& runner()
{
    // A function-local static exists by the time of its first use, whichever of Set_About_Runner
    // or Cmd_About runs first.
    static AboutRunner r;
    return r;
}

}  // namespace

std::string Build_Date_Text() { return QX_BUILD_DATE; }

AboutTexts About_Box_Texts()
{
    AboutTexts t;
    t.title = "Quillex";
    t.version = "Version 7.0";
    t.release = "Text expansion for people who type for a living";
    const std::string built = Build_Date_Text();
    t.build_date = built.empty() ? "Build Date" : built;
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
    // With no runner installed the box is skipped, but focus is still returned.
    if (runner())
        runner()(About_Box_Texts(), engine_services().main_window);
    Return_Focus();
    return -1;
}

}  // namespace qx
