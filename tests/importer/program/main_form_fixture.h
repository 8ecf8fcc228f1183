#pragma once
// The main window's tests: a whole temporary installation, scripted file dialogs, questions and boxes, and the
// plain main window made and shown as the program makes it.
#include "core/install/environment.h"
#include "importer/program/main_form.h"
#include "importer/workshop/workshop_fixture.h"
#include "platform/dialogs/common_dialogs.h"
#include "support/temp_installation.h"

#include <memory>
#include <string>
#include <vector>

namespace qxtest {

class MainFormTest : public WorkshopTest {
public:
    // The bytes of a file of tests/data/importer/main_window.
    static std::string window_data(const std::string& name);

protected:
    MainFormTest();
    ~MainFormTest() override;
    // Opens the glossary through Open and its dialog.
    void open(const std::string& path);
    void open() { open(glossary); }
    // The titles of the file dialogs shown so far.
    static std::vector<std::string> dialog_titles();
    // Forgets the boxes and dialogs recorded so far.
    static void forget_boxes_and_dialogs();

    TempInstallation inst;
    std::string glossary;  // Gloss/Cardio.glo of the scratch folder
    std::unique_ptr<qx::imp::TMainForm> form;
};

}  // namespace qxtest
