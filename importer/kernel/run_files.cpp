#include "importer/kernel/run_files.h"

#include "core/install/environment.h"
#include "core/journal/journal_format.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/kernel/streams.h"
#include "platform/files/files.h"
#include "platform/files/locked_files.h"
#include "platform/settings/profile.h"
#include "platform/text/codepage.h"

#include <algorithm>
#include <cctype>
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
    // What the programs read of the installation: written over, it would stop them or change what they do.
    const InstallPaths& paths = installation();
    if (!paths.Main_Ini.empty())
        Note_Read(plat::profile_path(paths.Main_Ini));
    if (!paths.Log_Folder.empty())
        Note_Read(paths.Log_Folder + "/" + std::string(kJournalFileName));
    // A settings file is found by its name in any case, and is locked through "<name>.lock" beside it: any such
    // name of the settings files' folder, existing or not, is one the programs take.
    const std::string settings = plat::windows_folder();
    Note_Read_Names(settings, ".ini", "a settings file");
    Note_Read_Names(settings, ".ini.lock", "the lock of a settings file");
    // The journal the Reporter opens last (a bare name lies in the Log folder), and its lock.
    if (!paths.Reporter_Ini.empty()) {
        std::string journal = plat::to_native_path(
            plat::get_profile_string(paths.Reporter_Ini, "JOURNAL", "LastJournalOpened", "", 260));
        if (!journal.empty() && journal.find('/') == std::string::npos)
            journal = paths.Log_Folder + "/" + journal;
        if (!journal.empty()) {
            Note_Read(journal);
            const std::string name = journal.substr(journal.rfind('/') + 1);
            Note_Read_Name(folder_of(journal), name, "the journal the Reporter opens");
            Note_Read_Name(folder_of(journal), name + ".lock", "the lock of the journal the Reporter opens");
        }
    }
    const std::pair<std::string, const char*> folders[] = {
        {paths.Program_Folder, "the program folder"},
        {paths.Settings_Folder, "the Settings folder"},
        // The journal, the counting's lists and report, and their locks: read or locked whether or not they
        // exist yet.
        {paths.Log_Folder, "the Log folder"},
        {paths.Data_Root.empty() ? std::string() : paths.Data_Root + "/Importer", "the Importer's lists folder"},
    };
    for (const auto& [folder, kind] : folders)
        if (!folder.empty())
            Note_Read_Folder(folder, kind);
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

void Run_Files::Note_Read_Names(const std::string& folder, const std::string& ending, const std::string& kind)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        read_names_.push_back({folder, st.st_dev, st.st_ino, ending, kind});
}

void Run_Files::Note_Read_Name(const std::string& folder, const std::string& name, const std::string& kind)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        read_names_.push_back({folder, st.st_dev, st.st_ino, name, kind, true});
}

const Run_Files::Read_Names* Run_Files::read_by_name(const std::string& file) const
{
    struct stat folder {};
    if (read_names_.empty() || ::stat(folder_of(file).c_str(), &folder) != 0)
        return nullptr;
    const std::string name = file.substr(file.rfind('/') + 1);
    // Letters of the ending in either case: the ASCII letters, as the lookups of names take them.
    auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    for (const Read_Names& names : read_names_)
        if (names.device == folder.st_dev && names.inode == folder.st_ino &&
            (names.whole ? name.size() == names.ending.size() : name.size() >= names.ending.size()) &&
            std::equal(names.ending.rbegin(), names.ending.rend(), name.rbegin(), same))
            return &names;
    return nullptr;
}

void Run_Files::Note_Read_Folder(const std::string& folder, const std::string& kind)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        read_folders_.push_back({folder, st.st_dev, st.st_ino, kind});
}

const Run_Files::Read_Folder* Run_Files::read_within(const std::string& file) const
{
    if (read_folders_.empty())
        return nullptr;
    // The folders the file lies in, from its own up to the root, as the file system links them (through "..",
    // so that no spelling of the path, nor a link to a folder on the way, hides one).
    std::string folder = folder_of(file);
    struct stat st {}, up {};
    if (::stat(folder.c_str(), &st) != 0)
        return nullptr;
    for (int depth = 0; depth < 256; ++depth) {
        for (const Read_Folder& read : read_folders_)
            if (read.device == st.st_dev && read.inode == st.st_ino)
                return &read;
        folder += "/..";
        if (::stat(folder.c_str(), &up) != 0 || (up.st_dev == st.st_dev && up.st_ino == st.st_ino))
            return nullptr;  // the root: its ".." is itself
        st = up;
    }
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
    if (const Read_Folder* folder = read_within(file)) {
        refuse(name, "it lies in " + folder->kind + " " + plat::path_for_display(folder->folder) +
                         ", whose files the programs read");
        return false;
    }
    if (const Read_Names* names = read_by_name(file)) {
        refuse(name, "this conversion reads it as " + names->kind + " (every file of " +
                         plat::path_for_display(names->folder) + (names->whole ? " named " : " whose name ends in ") +
                         names->ending + ", in any case, is one)");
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
    {
        // A signal that would end the run waits until the renames are done: the files of a run stand together,
        // never one new beside one old. It is handled then, as it would have been.
        const plat::EndingSignalsHeld held;
        for (std::size_t i = 0; i < staged_.size() && failed == staged_.size(); ++i) {
            staged_[i].written = staged_[i].replacement->put_in_place();
            if (!staged_[i].written)
                failed = i;
        }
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
