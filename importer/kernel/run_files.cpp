#include "importer/kernel/run_files.h"

#include "importer/kernel/import_state.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/kernel/streams.h"
#include "platform/files/locked_files.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <sys/stat.h>
#include <tuple>

namespace qx::imp {

namespace {

constexpr const char* kSaveCaption = "Save the file";

std::string folder_of(const std::string& file)
{
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

std::string names(const std::vector<std::string>& files)
{
    std::string text;
    for (const std::string& file : files)
        text += (text.empty() ? "" : ", ") + plat::path_for_display(file);
    return text;
}

void refuse(const std::string& name, const std::string& why)
{
    QuietMessageBox(0,
                    "File " + plat::path_for_display(name) + " could not be written: " + why +
                        ". Nothing was written.",
                    kSaveCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// Whether two files that a replacement opened (their folders exist) are one: one name in one folder.
bool same_place(const std::string& a, const std::string& b)
{
    struct stat folder_a {}, folder_b {};
    const std::size_t slash_a = a.rfind('/'), slash_b = b.rfind('/');
    const std::string name_a = slash_a == std::string::npos ? a : a.substr(slash_a + 1);
    const std::string name_b = slash_b == std::string::npos ? b : b.substr(slash_b + 1);
    return name_a == name_b && ::stat(folder_of(a).c_str(), &folder_a) == 0 &&
           ::stat(folder_of(b).c_str(), &folder_b) == 0 && folder_a.st_dev == folder_b.st_dev &&
           folder_a.st_ino == folder_b.st_ino;
}

// " as <other>" when the file goes by another name there.
std::string as_named(const std::string& name, const std::string& other)
{
    return other == name ? std::string() : " as " + plat::path_for_display(other);
}

}  // namespace

Run_Files::Run_Files(const std::string& source) : outer_(import_state().run_files)
{
    import_state().run_files = this;
    Note_Read(source);
}

Run_Files::~Run_Files()
{
    import_state().run_files = outer_;
}

void Run_Files::Note_Read(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0)
        read_.push_back({path, st.st_dev, st.st_ino});
}

const Run_Files::Read_File* Run_Files::read_as(const std::string& file) const
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return nullptr;
    for (const Read_File& read : read_)
        if (read.device == st.st_dev && read.inode == st.st_ino)
            return &read;
    return nullptr;
}

bool Run_Files::Stage(const std::string& name, std::string_view bytes)
{
    auto replacement = std::make_unique<plat::FileReplacement>();
    if (!replacement->open(name)) {
        Report_Write_Failure(name);
        return false;
    }
    // The file itself, at the end of the name's links: what the rename replaces.
    const std::string& file = replacement->target();
    if (const Read_File* read = read_as(file)) {
        refuse(name, "this conversion reads it" + as_named(name, read->name));
        return false;
    }
    for (const Staged& staged : staged_) {
        if (same_place(staged.replacement->target(), file)) {
            refuse(name, "this conversion writes it already" + as_named(name, staged.name));
            return false;
        }
    }
    if (!replacement->write(bytes)) {
        Report_Write_Failure(name);
        return false;
    }
    staged_.push_back({name, std::move(replacement)});
    return true;
}

bool Run_Files::Commit()
{
    // Every run takes the locks of its folders in the order of their devices and inodes, so two runs that share
    // folders never wait for each other crosswise. A folder that takes no lock is written without one.
    std::vector<std::tuple<dev_t, ino_t, std::string>> folders;
    for (const Staged& staged : staged_) {
        const std::string folder = folder_of(staged.replacement->target());
        struct stat st {};
        if (::stat(folder.c_str(), &st) == 0)
            folders.emplace_back(st.st_dev, st.st_ino, folder);
    }
    std::sort(folders.begin(), folders.end());
    std::vector<std::unique_ptr<plat::FolderLock>> locks;
    for (std::size_t i = 0; i < folders.size(); ++i)
        if (i == 0 || std::get<0>(folders[i]) != std::get<0>(folders[i - 1]) ||
            std::get<1>(folders[i]) != std::get<1>(folders[i - 1]))
            locks.push_back(std::make_unique<plat::FolderLock>(std::get<2>(folders[i])));

    std::size_t failed = staged_.size();
    for (std::size_t i = 0; i < staged_.size() && failed == staged_.size(); ++i) {
        staged_[i].written = staged_[i].replacement->put_in_place();
        if (!staged_[i].written)
            failed = i;
    }
    locks.clear();
    if (failed == staged_.size())
        return true;
    Report_Write_Failure(staged_[failed].name);
    std::vector<std::string> written, kept;
    for (Staged& staged : staged_) {
        (staged.written ? written : kept).push_back(staged.name);
        staged.replacement.reset();  // the files not put in place go
    }
    if (!written.empty())
        QuietMessageBox(0, "Of the files of this conversion only " + names(written) +
                               (written.size() == 1 ? " was written; " : " were written; ") + names(kept) +
                               (kept.size() == 1 ? " kept its bytes." : " kept their bytes."),
                        kSaveCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
}

bool Run_Files::Written(const std::string& name) const
{
    for (const Staged& staged : staged_)
        if (staged.name == name)
            return staged.written;
    return false;
}

}  // namespace qx::imp
