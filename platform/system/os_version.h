#pragma once
// What the programs learn of the operating system's version: the major and minor version and the platform
// id, as a version probe of the desktop the programs were designed for answers them.
//
// Contract:
// - The layer reports version 6.1 on the NT platform (id 2). The programs gate their start on it and keep
//   outside libraries loaded at close on that platform.
// - A test can make the layer report another version (`set_reported_os_version`) and return to the default
//   (`reset_reported_os_version`). Main thread only.
namespace plat {

constexpr int VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr int VER_PLATFORM_WIN32_NT = 2;

struct OsVersion {
    int major = 6;
    int minor = 1;
    int platform_id = VER_PLATFORM_WIN32_NT;
};

OsVersion os_version();
void set_reported_os_version(const OsVersion& version);
void reset_reported_os_version();

}  // namespace plat
