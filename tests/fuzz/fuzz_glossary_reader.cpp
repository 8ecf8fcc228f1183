// The glossary reader on arbitrary file content: whatever the bytes, loading ends (no hang, no crash), and the
// rewrite of what was loaded can be built.
#include "core/glossary/glossary.h"
#include "core/glossary/glossary_writer.h"
#include "core/glossary/line_editor.h"
#include "core/preferences.h"
#include "platform/dialogs/message_box.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

const std::string& scratch_file()
{
    static const std::string path = [] {
        std::string tmpl = "/tmp/qx_fuzz_glossary.XXXXXX";
        int fd = ::mkstemp(tmpl.data());
        if (fd >= 0)
            ::close(fd);
        return tmpl;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = scratch_file();
    int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0)
        return 0;
    // The first byte picks the glossary kind and the word-letter option, the rest is the file.
    int kind = size > 0 ? data[0] % 5 : 0;
    qx::preferences().glossary_word_letters = size > 0 ? data[0] / 5 % 8 : 7;
    if (size > 1 && ::write(fd, data + 1, size - 1) < 0) {
        ::close(fd);
        return 0;
    }
    ::close(fd);
    plat::scripted_message_boxes().reset();
    qx::glossaryT glossary(path, kind);
    if (glossary.kind() == qx::kGeneralGlossary) {
        qx::lineEditorT lines;
        qx::Build_Glossary_Text(lines, glossary);
    }
    return 0;
}
