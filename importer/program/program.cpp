#include "importer/program/program.h"

#include "core/install/environment.h"
#include "core/strings/string_table.h"
#include "importer/program/command_line.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/program/main_form.h"
#include "core/only_one.h"
#include "importer/strings/importer_strings.h"
#include "importer/workshop/sweep.h"
#include "platform/dialogs/message_box.h"
#include "platform/files/files.h"
#include "platform/settings/profile.h"

namespace qx::imp {

namespace {

std::string& help_folder()
{
    static std::string folder;
    return folder;
}

}  // namespace

const std::string& Importer_Help_Folder()
{
    return help_folder();
}

const HelpBook& Importer_Help_Book()
{
    static const HelpBook book{
        "importer",
        kImporterTitle,
        {
            {kImportingHelpContext, "importing.html"},
            {kWorkshopHelpContext, "workshop.html"},
        },
    };
    return book;
}

std::string Not_Installed_Line(const std::vector<std::string>& said)
{
    // What the check found, in brackets after the failure.
    std::string why;
    for (const std::string& line : said)
        why += (why.empty() ? " (" : "; ") + line;
    if (!why.empty())
        why += ")";
    // The settings file the check read last: the one named by the configuration, or the default one.
    const std::string& main_ini = installation().Main_Ini;
    const std::string settings = plat::profile_path(main_ini.empty() ? std::string(kDefaultMainIni) : main_ini);
    return std::string(kImporterTitle) + ": " + kNotInstalledText + why + ": the settings file " + settings +
           " is missing or incomplete; scripts/install.sh lays out an installation";
}

int Run_Importer(const std::vector<std::string>& args, const ImporterParts& parts)
{
    install_string_table(&importer_string_table());
    // The glossary sweep's default line handlers, as every start has them.
    Reset_Sweep_Handlers();
    plat::set_command_line(args);
    const bool command_line = !args.empty() && !args[0].empty();

    // Kept until the program ends: the guard goes with it.
    OnlyOne only_one;
    if (!command_line && only_one.Check_Single_Instance(kImporterInstance) == InstanceCheck::Ended)
        return 0;

    if (command_line) {
        // A usage error is one whatever the installation: it is said first, and the run ends with 2.
        if (const std::string usage = Command_Line_Usage_Error(args); !usage.empty())
            return Say_Usage_Error(usage);
        // From the installation check on, no box of a command-line run waits for a person: each is one line.
        import_state().Quiet_Mode = true;
        CommandLineBoxes boxes;
        boxes.Hold();
        const bool configured = parts.check_configuration ? parts.check_configuration() : Check_Configuration();
        const std::vector<std::string> said = boxes.Take_Held();
        if (!configured) {
            Say_Line(Not_Installed_Line(said));
            return 1;
        }
        for (const std::string& line : said)
            Say_Line(line);
        return Start_Command_Line_Mode(args);
    }

    const bool configured = parts.check_configuration ? parts.check_configuration() : Check_Configuration();
    if (!configured) {
        plat::message_box(0, kNotInstalledText, kImporterTitle,
                          plat::MB_ICONERROR | plat::MB_TASKMODAL | plat::MB_SETFOREGROUND);
        return 1;
    }

    import_state().Quiet_Mode = false;
    help_folder() = plat::program_folder() + "/" + kHelpFolderName;
    if (parts.set_up_application)
        parts.set_up_application(kImporterTitle, help_folder());
    return parts.run_main_window ? parts.run_main_window() : 0;
}

}  // namespace qx::imp
