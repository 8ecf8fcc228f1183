#pragma once
// The files of one conversion run: the files it reads, which it never writes, and the glossaries it writes, which
// are written all together or not at all, and never mixed with another run's.
//
// Contract:
// - While a `Run_Files` lives it is the running conversion's (one made inside another's run stands for its own
//   run until it goes): `Save_Stream_To_File` and `Write_Glossary_Text` hand it every file they are asked to
//   write (`Stage`) instead of replacing the file at once. A staged file is written whole and flushed to the disk
//   in a private file beside it (plat::FileReplacement); the file itself keeps its bytes until `Commit`.
// - `Stage(name, bytes)` refuses, with a box captioned "Save the file", and gives false: a file the run reads (the
//   source given to the constructor and every file named to `Note_Read`, compared by device and inode, so also
//   through links, other spellings of the path and hard links), a file the run stages already, and whatever the
//   replacement refuses (a target that exists and is no regular file, a read-only one, a name too long, a write
//   without room: the box says why). `Note_Read_Names(folder, ending, kind)` makes every name of that folder
//   (compared by device and inode) that ends with `ending`, whatever the case of its letters, one the run reads
//   as `kind` ("a block"): such a file is refused too, existing or not, since the run's own lookup would take it.
// - The files of the installation that the programs read are refused the same way, from every run: the main
//   settings file, the journal, and every file in or below the program folder, the Settings folder and the
//   Importer's lists folder ("Importer" in the data root), compared by device and inode.
// - `Commit()` puts the staged files in place in the order they were staged, holding the lock of each one's folder
//   (plat::FolderLock, taken in one order by every run), so that runs writing the same files put theirs in place
//   one after the other: each file comes whole from one run, and the files of one run stand together (a signal
//   that would end the run - SIGINT, SIGTERM, SIGHUP, SIGQUIT - waits until the renames are done). True when
//   every file was put in place. A rename that fails stops the commit: the files after it are not written, and a
//   box names the files that were written and those that kept their bytes (`Written(name)` tells them apart).
// - A `Run_Files` dropped before its commit (a refusal, a failed write, an exception) leaves every file as it was
//   and no file of its own behind.
#include "platform/files/files.h"

#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace qx::imp {

class Run_Files {
public:
    explicit Run_Files(const std::string& source);
    ~Run_Files();
    Run_Files(const Run_Files&) = delete;
    Run_Files& operator=(const Run_Files&) = delete;

    void Note_Read(const std::string& path);
    void Note_Read_Names(const std::string& folder, const std::string& ending, const std::string& kind);
    // The one name `name` of `folder`, in any case, whether the file exists yet or not.
    void Note_Read_Name(const std::string& folder, const std::string& name, const std::string& kind);
    // Every file in or below `folder`, which is `kind` ("the program folder").
    void Note_Read_Folder(const std::string& folder, const std::string& kind);
    bool Stage(const std::string& name, std::string_view bytes);
    bool Commit();
    bool Written(const std::string& name) const;

private:
    struct Read_File {
        std::string name;
        dev_t device;
        ino_t inode;
    };
    struct Read_Names {
        std::string folder;
        dev_t device;
        ino_t inode;
        std::string ending;
        std::string kind;
        bool whole = false;  // the whole name, not only its ending
    };
    struct Read_Folder {
        std::string folder;
        dev_t device;
        ino_t inode;
        std::string kind;
    };
    struct Staged {
        std::string name;
        std::unique_ptr<plat::FileReplacement> replacement;
        bool written = false;
    };
    // The file the run reads that `file` is, or null.
    const Read_File* read_as(const std::string& file) const;
    // The names the run reads that `file`'s name is one of, or null.
    const Read_Names* read_by_name(const std::string& file) const;
    // The folder the run reads whose tree `file` lies in, or null.
    const Read_Folder* read_within(const std::string& file) const;

    Run_Files* outer_;  // a run that started this one, whose files come back to it at the end
    std::vector<Read_File> read_;
    std::vector<Read_Names> read_names_;
    std::vector<Read_Folder> read_folders_;
    std::vector<Staged> staged_;
};

}  // namespace qx::imp
