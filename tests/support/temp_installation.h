#pragma once
// A complete installation in a scratch folder: a program folder with the outside-library stand-ins, the built
// Reporter's browser library and TechPref.ini, a data root with its six folders and the settings files the
// installation check requires, and the main settings file "Quillex.ini" in the Windows folder naming the data root. XDG_CONFIG_HOME and
// QX_PROGRAM_DIR point into it for the life of the object, so tests using it run in parallel.
// (Tests of core code also call qx::reset_installation() to start from empty paths.)
#include "support/temp_dir.h"

#include <memory>
#include <string>

namespace qxtest {

// Runs scripts/install.sh (of the source tree QX_SOURCE_DIR names) for `build_dir`, in this process's
// environment; its exit status, or -1 when it cannot run (no QX_SOURCE_DIR outside ctest).
int run_install_script(const std::string& build_dir);

class TempInstallation {
public:
    // `suffix` ends the scratch folder's name, so every path of the installation holds it.
    explicit TempInstallation(const std::string& suffix = "");

    const TempDir& dir() const { return dir_; }
    std::string program_folder() const { return dir_.file("program"); }
    std::string data_root() const { return dir_.file("data"); }
    std::string windows_folder() const { return dir_.file("config/quillex"); }
    std::string main_ini() const { return windows_folder() + "/Quillex.ini"; }
    // Puts the built outside-library stand-ins in place of the empty files (links to those of `folder`, the
    // build's program folder), for tests that load them.
    void use_built_libraries(const std::string& folder) const;
    // Lays out a user folder (the six folders and the Settings files) at `folder`.
    static void make_user_folder(const std::string& folder);

private:
    TempDir dir_;
    std::unique_ptr<ScopedEnv> xdg_;
    std::unique_ptr<ScopedEnv> program_dir_;
};

}  // namespace qxtest
