// Reporter ("Countbook"): the program entry. Everything from the single-instance guard to the end of the main
// window is Run_Reporter's; here only the application is made, between the process's and its own set-up.
#include "platform/files/private_files.h"
#include "platform/qt/display_choice.h"
#include "reporter/program.h"
#include "reporter/qt/reporter_parts.h"

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (plat::use_offscreen_without_display())
        std::fprintf(stderr, "Reporter: no display found; running on Qt's offscreen platform\n");
    qx::Prepare_Reporter_Process();
    // A file-size limit makes a write fail with its reason rather than end the program without a word.
    plat::fail_writes_past_file_size_limit();
    QApplication app(argc, argv);
    qx::Set_Up_Reporter_Application();

    const std::vector<std::string> args(argv + 1, argv + argc);
    return qx::Run_Reporter(args, qx::Qt_Reporter_Parts());
}
