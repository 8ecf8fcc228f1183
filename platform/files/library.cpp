/*
 * Loads shared libraries from the program folder through dlopen, and keeps each thread's last load
 * failure for library_error.
 */
#include "platform/files/library.h"

#include "platform/files/files.h"

#include <dlfcn.h>

namespace plat {
namespace {
// Only a failed load overwrites this, so a later success leaves the earlier message in place.
thread_local std::string tl_error;
}

LibraryHandle load_library(std::string_view file_name)
{
    std::string path = program_folder();
    // The root "/" already ends in a slash, so no second one is added.
    if (path.empty() || path.back() != '/')
        path += '/';
    path += file_name;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* e = ::dlerror();
        tl_error = e ? e : "cannot load " + path;
    }
    return handle;
}

void* library_symbol(LibraryHandle library, const char* name)
{
    return library ? ::dlsym(library, name) : nullptr;
}

bool free_library(LibraryHandle library) { return library && ::dlclose(library) == 0; }

std::string library_error() { return tl_error; }

}  // namespace plat
