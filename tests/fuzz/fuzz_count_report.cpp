// Any template and any field values through the report and the journal line: the placeholders filled, the
// values escaped as RTF text, the journal line kept at eleven TAB-ended fields on one line.
#include "glossary_tools/counting/count_report.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// An escaped value holds no brace or backslash that is not escaped and no byte above 127.
bool escaped_like_rtf_text(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80)
            return false;
        if (c == '{' || c == '}')
            return false;
        if (c == '\\') {
            if (i + 1 >= text.size())
                return false;
            const char next = text[i + 1];
            if (next == '\\' || next == '{' || next == '}') {
                ++i;
            } else if (next != '\'' && next != 't' && next != 'l') {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Pieces separated by 0xFF bytes: the flags, the template, then the twelve field values.
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF)
            pieces.emplace_back();
        else
            pieces.back() += static_cast<char>(data[i]);
    }
    pieces.resize(14);
    qx::ReportFlags flags;
    for (int f = 0; f < qx::kReportFlagTotal; ++f)
        flags.flags[f] = f >= static_cast<int>(pieces[0].size()) || (pieces[0][f] & 1) != 0;
    qx::ReportFields fields;
    std::string* values[] = {&fields.company, &fields.typist, &fields.client, &fields.document,
                             &fields.date, &fields.time, &fields.date_time, &fields.lines,
                             &fields.words, &fields.characters, &fields.cost, &fields.unit};
    for (int v = 0; v < 12; ++v)
        *values[v] = pieces[2 + v];

    std::string text = pieces[1];
    const std::size_t template_size = text.size();
    qx::Fix_Placeholder_Marks(text);
    check(text.size() == template_size);
    qx::Fill_Report_Placeholders(text, fields, flags);
    std::size_t values_size = 0;
    for (const std::string* v : values)
        values_size += 6 * v->size();  // at most "\line " for one byte
    check(text.size() <= template_size + qx::kPlaceholderRepeats * values_size + 1);

    for (const std::string* v : values) {
        std::string one = "#client";
        qx::ReportFields single;
        single.client = *v;
        qx::Fill_Report_Placeholders(one, single, qx::ReportFlags{});
        check(escaped_like_rtf_text(one));
    }

    const std::string line = qx::Build_Journal_Line(fields);
    int tabs = 0;
    for (char c : line) {
        tabs += c == '\t';
        check(c != '\r' && c != '\n');
    }
    check(tabs == 11 && !line.empty() && line.back() == '\t');
    return 0;
}
