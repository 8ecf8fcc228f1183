/*
 * Gives each workshop test a fresh start. The constructor and the destructor both reset the
 * installed sweep handlers, the steps state, the scripted condense settings and the window
 * runners, so no test sees what another left behind. The destructor also puts the cursor back to
 * Arrow. data reads a file from the test data folder, and copy_of writes one into the scratch
 * folder.
 */
#include "importer/workshop/workshop_fixture.h"

#include "importer/workshop/about.h"
#include "importer/workshop/condense_settings.h"
#include "importer/workshop/difference.h"
#include "importer/workshop/glossary_viewer.h"
#include "importer/workshop/residuals.h"
#include "importer/workshop/word_parts_editor.h"
#include "importer/workshop/steps.h"
#include "importer/workshop/sweep.h"
#include "platform/dialogs/cursor.h"

#include <cstdlib>

namespace qxtest {

namespace {

// The workshop's windows, shown by the scripted backend with nothing queued.
void reset_windows()
{
    using namespace qx::imp;
    window_runner<ResidualsChoice>().Reset();
    window_runner<WordPartsEditor>().Reset();
    window_runner<Difference>().Reset();
    window_runner<GlossaryViewer>().Reset();
    window_runner<ImporterAboutTexts>().Reset();
}

}  // namespace

WorkshopTest::WorkshopTest()
{
    qx::imp::Reset_Sweep_Handlers();
    qx::imp::reset_steps_state();
    qx::imp::scripted_condense_settings().reset();
    reset_windows();
}

WorkshopTest::~WorkshopTest()
{
    qx::imp::Reset_Sweep_Handlers();
    qx::imp::reset_steps_state();
    qx::imp::scripted_condense_settings().reset();
    reset_windows();
    plat::set_cursor(plat::CursorShape::Arrow);
}

std::string WorkshopTest::data(const std::string& name)
{
    const char* source = std::getenv("QX_SOURCE_DIR");
    // Without QX_SOURCE_DIR, the path is relative to the working directory.
    return read_file(std::string(source ? source : ".") + "/tests/data/importer/workshop/" + name);
}

std::string WorkshopTest::copy_of(const std::string& name, const std::string& as) const
{
    // An empty as keeps the data file's own name.
    return dir.write(as.empty() ? name : as, data(name));
}

}  // namespace qxtest
