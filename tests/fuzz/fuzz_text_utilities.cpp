// Text extraction and e-mail reduction on arbitrary bytes. The first byte chooses the utility (and, for the
// extraction, whether Latin-1 letters are kept). Extracted text holds only printable bytes and CR LF line breaks
// (no Latin-1 letters unless kept); a reduced e-mail keeps only lines that pass the e-mail rule, each ending
// with CR LF.
#include "importer/workshop/text_utilities.h"
#include "workshop_fuzz.h"

#include <cstdint>

namespace {

const std::string& input_file()
{
    static const std::string path = workshop_fuzz::scratch("text_in");
    return path;
}

const std::string& output_file()
{
    static const std::string path = workshop_fuzz::scratch("text_out");
    return path;
}

void check_extracted(const std::string& text, bool keep_latin1)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n')
                std::abort();
            ++i;
            continue;
        }
        if (c < 32 || (c >= 127 && c <= 191) || (c >= 192 && !keep_latin1))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    workshop_fuzz::fresh_input();
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (!workshop_fuzz::write_bytes(input_file(), bytes))
        return 0;
    ::unlink(output_file().c_str());
    if (data[0] & 1) {
        if (!qx::imp::Reduce_Email_File(input_file(), output_file()))
            std::abort();  // a readable source always gives a target
        for (const std::string& line : workshop_fuzz::crlf_lines(workshop_fuzz::read_bytes(output_file())))
            if (!qx::imp::Keep_Email_Line(line))
                std::abort();
        return 0;
    }
    const bool keep = (data[0] & 2) != 0;
    if (!qx::imp::Extract_Text_File(input_file(), output_file(), keep))
        std::abort();
    check_extracted(workshop_fuzz::read_bytes(output_file()), keep);
    return 0;
}
