#include "importer/workshop/workshop_fixture.h"

#include "importer/workshop/condense_settings.h"
#include "importer/workshop/steps.h"
#include "importer/workshop/sweep.h"
#include "platform/dialogs/cursor.h"

#include <cstdlib>

namespace qxtest {

WorkshopTest::WorkshopTest()
{
    qx::imp::Reset_Sweep_Handlers();
    qx::imp::reset_steps_state();
    qx::imp::scripted_condense_settings().reset();
}

WorkshopTest::~WorkshopTest()
{
    qx::imp::Reset_Sweep_Handlers();
    qx::imp::reset_steps_state();
    qx::imp::scripted_condense_settings().reset();
    plat::set_cursor(plat::CursorShape::Arrow);
}

std::string WorkshopTest::data(const std::string& name)
{
    const char* source = std::getenv("QX_SOURCE_DIR");
    return read_file(std::string(source ? source : ".") + "/tests/data/importer/workshop/" + name);
}

std::string WorkshopTest::copy_of(const std::string& name, const std::string& as) const
{
    return dir.write(as.empty() ? name : as, data(name));
}

}  // namespace qxtest
