/*
 * Keeps the reported version in one function-local static, so set and reset change what every
 * later os_version call returns.
 */
#include "platform/system/os_version.h"

namespace plat {
namespace {
OsVersion& reported()
{
    static OsVersion version;
    return version;
}
}  // namespace

OsVersion os_version() { return reported(); }
void set_reported_os_version(const OsVersion& version) { reported() = version; }
void reset_reported_os_version() { reported() = OsVersion{}; }

}  // namespace plat
