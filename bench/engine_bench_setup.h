#pragma once
// The running program's engine for the key benchmarks: an installation in a scratch folder with one glossary
// current, the advisory lists drawn as keys come and the expansion engine connected, keys typed in the given
// layout. Outputs are not delivered (nothing the benchmarks type needs one).
#include "core/glossary/active_glossaries.h"
#include "core/install/environment.h"
#include "core/preferences.h"
#include "core/program_services.h"
#include "engine/advisories/advisory_tables.h"
#include "engine/client/client_context.h"
#include "engine/client/client_link.h"
#include "engine/client/context_changed.h"
#include "engine/engine_services.h"
#include "engine/expansion/expansion_engine.h"
#include "engine/output/output_engine.h"
#include "platform/desktop/desktop.h"
#include "platform/input/keyboard_layout.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <stdlib.h>
#include <unistd.h>

namespace qxbench {

class BenchEngine {
public:
    // `write_glossary` writes the glossary into the scratch folder and answers its path.
    BenchEngine(const std::string& name, int layout,
                const std::function<std::string(const std::string& folder)>& write_glossary)
    {
        plat::reset_desktop();
        plat::set_keyboard_layout(plat::LayoutId::us);
        std::string pattern = "/tmp/qx_bench_" + name + ".XXXXXX";
        if (!mkdtemp(pattern.data()))
            return;
        folder_ = pattern;
        const std::string glossary = write_glossary(folder_);
        std::ofstream(folder_ + "/Quillex.ini", std::ios::binary)
            << "[Active Glossaries]\r\nActiveGlossary0=" << glossary << "\r\nCurrent=General\r\n"
            << "[Advisory]\r\nGlossary Word Letters=3\r\n";
        qx::reset_installation();
        qx::installation().Main_Ini = folder_ + "/Quillex.ini";
        qx::installation().Glossary_Folder = folder_;
        qx::installation().UserPref_Ini = folder_ + "/UserPref.ini";
        qx::installation().TechPref_Ini = folder_ + "/TechPref.ini";
        qx::reset_preferences();
        qx::Load_Preferences();
        qx::program_services().layout = [layout] { return layout; };
        qx::Open_Client_Context_Map("QxBench_" + name + "." + std::to_string(getpid()));
        qx::Create_Advisory_Tables(nullptr);
        qx::Create_Advisory_Lists();
        qx::Load_Active_Glossaries();
        qx::Connect_Expansion_Engine();
        qx::output_engine().host.main_window = 0;
    }

    ~BenchEngine()
    {
        qx::reset_advisory_tables();
        qx::reset_active_glossary_list();
        qx::reset_expansion_engine();
        qx::reset_output_engine();
        qx::reset_client_link();
        qx::reset_client_context();
        qx::reset_context_tracking();
        qx::reset_engine_services();
        qx::reset_program_services();
        qx::reset_installation();
        plat::reset_desktop();
        if (!folder_.empty())
            std::filesystem::remove_all(folder_);
    }

    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    bool ok() const { return !folder_.empty(); }

private:
    std::string folder_;
};

}  // namespace qxbench
