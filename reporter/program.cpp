/*
 * Runs the Reporter from start to exit code: it installs the string table and the command line,
 * keeps one instance per user through the guard, checks the configuration, then hands over to the
 * main window part. It also holds the help book that maps the Reporter's help contexts to their
 * pages.
 */
#include "reporter/program.h"

#include "core/install/environment.h"
#include "core/strings/string_table.h"
#include "core/only_one.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "reporter/main_form.h"
#include "reporter/report/report_wizard.h"
#include "reporter/strings/reporter_strings.h"

namespace qx {

const HelpBook& Reporter_Help_Book()
{
    // Built on the first call and shared afterwards; each help context opens its own page of the
    // "reporter" book.
    static const HelpBook book{
        "reporter",
        kReporterTitle,
        {
            {kMainHelpContext, "main-window.html"},
            {kWizardHelpContext, "define-reports.html"},
            {kMergeHelpContext, "journal-merge.html"},
        },
    };
    return book;
}

int Run_Reporter(const std::vector<std::string>& args, const ReporterParts& parts)
{
    install_string_table(&reporter_string_table());
    plat::set_command_line(args);

    // Kept until the program ends: the guard goes with it.
    OnlyOne only_one;
    // Ended means another Reporter took over, so this start ends with 0 and shows nothing.
    if (only_one.Check_Single_Instance(kReporterInstance) == InstanceCheck::Ended)
        return 0;

    const bool configured = parts.check_configuration ? parts.check_configuration() : Check_Configuration();
    if (!configured) {
        plat::message_box(0, kReporterNotInstalledText, kReporterTitle,
                          plat::MB_ICONERROR | plat::MB_TASKMODAL | plat::MB_SETFOREGROUND);
        return 1;
    }
    if (parts.set_up_application)
        parts.set_up_application(kReporterTitle);
    return parts.run_main_window ? parts.run_main_window() : 0;
}

}  // namespace qx
