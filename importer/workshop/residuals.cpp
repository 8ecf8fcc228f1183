/*
 * Shows the residuals dialog through its installed runner and reports OK together with the checked
 * mode.
 */
#include "importer/workshop/residuals.h"

namespace qx::imp {

bool Ask_Residuals_Mode(int& mode)
{
    ResidualsChoice choice;
    window_runner<ResidualsChoice>().Show(choice);
    mode = choice.ok() ? choice.checked() : 0;
    return choice.ok();
}

}  // namespace qx::imp
