/*
 * Sets up and tears down the main window's tests. The constructor resets the installation and the
 * window system, clears the scripted dialogs, writes Gloss/Cardio.glo from the test data, and then
 * creates and shows the form. The destructor undoes these steps in reverse order. open() queues a
 * path before it clicks Select, so the scripted dialog returns that path.
 */
#include "main_form_fixture.h"

#include "importer/program/input_query_box.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"

#include <cstdlib>

namespace qxtest {

MainFormTest::MainFormTest()
{
    qx::reset_installation();
    EXPECT_TRUE(qx::Check_Configuration());
    plat::reset_window_system();
    plat::scripted_common_dialogs().reset();
    glossary = inst.dir().write("Gloss/Cardio.glo", window_data("cardio.glo"));
    form = std::make_unique<qx::imp::TMainForm>();
    form->FormCreate();
    form->FormShow();
}

MainFormTest::~MainFormTest()
{
    // The form is destroyed first, while the dialogs and window system it used are still in place.
    form.reset();
    plat::scripted_common_dialogs().reset();
    plat::reset_window_system();
    qx::reset_installation();
}

std::string MainFormTest::window_data(const std::string& name)
{
    const char* source = std::getenv("QX_SOURCE_DIR");
    // Without QX_SOURCE_DIR set, the data path is relative to the current folder.
    return read_file(std::string(source ? source : ".") + "/tests/data/importer/main_window/" + name);
}

void MainFormTest::open(const std::string& path)
{
    plat::scripted_common_dialogs().push_path(path);
    form->Select_buttonClick();
}

std::vector<std::string> MainFormTest::dialog_titles()
{
    std::vector<std::string> titles;
    for (const auto& call : plat::scripted_common_dialogs().calls())
        titles.push_back(call.kind == plat::DialogKind::folder ? "folder: " + call.folder.title : call.file.title);
    return titles;
}

void MainFormTest::forget_boxes_and_dialogs()
{
    plat::scripted_message_boxes().reset();
    plat::scripted_common_dialogs().reset();
    qx::imp::scripted_input_queries().reset();
}

}  // namespace qxtest
