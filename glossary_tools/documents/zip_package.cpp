/*
 * Wraps one read-only libzip archive, opened from a byte buffer or from a path. It answers entry
 * counts, names and lookups, and reads whole entries up to a limit. When libzip cannot open the
 * archive, archive_ stays null, and every query returns 0, "", -1 or nullopt.
 */
#include "glossary_tools/documents/zip_package.h"

#include <zip.h>

namespace qx {

Zip_Package::Zip_Package(std::string_view bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // A free flag of 0 leaves the bytes owned by the caller. A source that fails to open is freed
    // here; one that opens belongs to the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source) {
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (!archive_)
            zip_source_free(source);
    }
    zip_error_fini(&error);
}

Zip_Package Zip_Package::From_File(const std::string& path)
{
    Zip_Package package;
    // The error code is not used; failure only leaves archive_ null.
    int error = 0;
    package.archive_ = zip_open(path.c_str(), ZIP_RDONLY, &error);
    return package;
}

Zip_Package::~Zip_Package()
{
    // zip_discard closes the archive without writing anything back.
    if (archive_)
        zip_discard(archive_);
}

std::size_t Zip_Package::Entry_Count() const
{
    const zip_int64_t n = archive_ ? zip_get_num_entries(archive_, 0) : 0;
    // A negative count from libzip is reported as 0.
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::string Zip_Package::Entry_Name(std::size_t index) const
{
    const char* name = archive_ ? zip_get_name(archive_, index, ZIP_FL_ENC_RAW) : nullptr;
    return name ? name : "";
}

long long Zip_Package::Find(std::string name) const
{
    if (!archive_)
        return -1;
    if (!name.empty() && name[0] == '/')
        name.erase(0, 1);
    // A leading '/' has been stripped and case is ignored; libzip returns -1 when no entry
    // matches.
    return zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
}

std::optional<std::string> Zip_Package::Part(long long index, std::size_t limit) const
{
    if (!archive_ || index < 0)
        return std::nullopt;
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // The limit is tested before appending, so the bytes never pass it. With a limit of
        // 100000, a second 65536-byte read would reach 131072 and yield nullopt.
        if (bytes.size() + static_cast<std::size_t>(n) > limit) {
            ok = false;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    // The file is closed on every path once it has opened, including the error and limit cases.
    zip_fclose(file);
    if (!ok)
        return std::nullopt;
    return bytes;
}

}  // namespace qx
