#include "platform/settings/user_environment.h"

#include "platform/settings/profile.h"

namespace plat {

namespace {
constexpr const char* kStoreFile = "environment.ini";
constexpr const char* kSection = "Environment";
}  // namespace

std::string read_user_environment_value(const std::string& name)
{
    // Large enough for any path-like value; the store is ours, so no fixed buffer applies.
    return get_profile_string(kStoreFile, kSection, name, "", 32768);
}

bool write_user_environment_value(const std::string& name, const std::string& value)
{
    return write_profile_string(kStoreFile, kSection, name, value);
}

}  // namespace plat
