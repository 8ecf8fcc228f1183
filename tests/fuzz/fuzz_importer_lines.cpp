// Any bytes through the Importer's line readers and its glossary-line classifier: every read ends and moves on,
// no line keeps a line end it should have taken, and every classified line has the parts its kind promises.
#include "core/text/letters.h"
#include "importer/kernel/import_kit.h"
#include "importer/kernel/import_state.h"
#include "importer/kernel/line_classifier.h"
#include "importer/kernel/streams.h"
#include "platform/dialogs/message_box.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

void classify(std::string_view line)
{
    const qx::imp::ClassifiedLine c = qx::imp::ClassifyGlossaryLine(line);
    if (c.kind < 0 || c.kind > 9)
        __builtin_trap();
    const bool entry = c.kind == qx::imp::kClassWordEntry || c.kind == qx::imp::kClassPhraseEntry;
    if (entry != !c.short_form.empty() || (entry && c.expansion.empty()))
        __builtin_trap();
    if (entry && (c.short_form.size() > 63 || (c.kind == qx::imp::kClassWordEntry) != (c.short_form.size() == 1)))
        __builtin_trap();
    if (!entry && (!c.expansion.empty() || !c.prefix.empty() || !c.display_form.empty()))
        __builtin_trap();
    const std::string& include = c.include_name;
    if (c.kind != qx::imp::kClassInclude && !include.empty())
        __builtin_trap();
    if (!include.empty() && (blank(include.front()) || blank(include.back())))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        qx::Build_Letter_Tables();
        qx::imp::import_state().Quiet_Mode = true;  // input errors go to standard error, unseen
        return true;
    }();
    (void)ready;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // The classifier on the whole input and on each CR-separated piece of it.
    classify(bytes);
    for (std::size_t start = 0; start <= bytes.size();) {
        const std::size_t end = std::min(bytes.find('\r', start), bytes.size());
        classify(bytes.substr(start, end - start));
        start = end + 1;
    }

    // The converters' line reader: a line never holds a CR, nor an LF where LF ends lines.
    auto& state = qx::imp::import_state();
    state.input = std::make_unique<qx::imp::TTextStream>();
    state.input->Write(bytes);
    state.input->Set_Size(state.input->Get_Pos());
    state.input->Seek_To(0);
    const bool lf_ends = state.input->Lf_Line_Ends();
    while (!state.input->At_End()) {
        const std::int64_t before = state.input->Get_Pos();
        if (!qx::imp::Read_Input_Line("fuzz"))
            break;
        const std::string& line = state.line_buffer;
        if (state.input->Get_Pos() == before || line.find('\r') != std::string::npos ||
            (lf_ends && line.find('\n') != std::string::npos) || line.size() >= qx::imp::kMaxInputLine)
            __builtin_trap();
    }

    // The workshop's line reader with a buffer the first byte chooses.
    qx::imp::QX_MemoryStream stream;
    stream.Write(bytes);
    stream.Set_Size(stream.Get_Pos());
    stream.Seek_To(0);
    const std::size_t max_chars = size > 0 ? 1 + data[0] % 64 : 1;
    std::string line;
    std::size_t taken = 0;
    while (qx::imp::Read_Stream_Line(stream, line, max_chars)) {
        if (line.size() > max_chars || line.find_first_of("\r\n") != std::string::npos)
            __builtin_trap();
        taken += line.size();
    }
    if (taken > size || !stream.At_End())
        __builtin_trap();
    state.input.reset();
    return 0;
}
