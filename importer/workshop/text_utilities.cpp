/*
 * Two whole-file conversions, each built in memory under the hourglass and then saved.
 * Extract_Text_Bytes keeps a document's printable bytes and turns other bytes into line breaks.
 * Reduce_Email_Lines drops quoted, decorative and header lines from a text. The _File variants
 * show the completion notice only after success. A source that cannot be loaded shows an error box
 * and gives false.
 */
#include "importer/workshop/text_utilities.h"

#include "importer/kernel/importer_boxes.h"
#include "importer/kernel/streams.h"
#include "importer/workshop/workshop_kit.h"

namespace qx::imp {

namespace {

constexpr std::size_t kEmailLineChars = 20000;
constexpr std::string_view kDecorationChars = "!$*+/:<=[\\]_{}~";

enum class Output { Nothing, Byte, Break };

// Example: 'A' and TAB are kept; CR and bytes 127 to 191 break the line; bytes from 192 on are
// kept only with keep_latin1; other control bytes, LF among them, vanish.
Output map_byte(unsigned char byte, bool keep_latin1)
{
    if (byte == '\t' || (byte >= 32 && byte <= 126))
        return Output::Byte;
    if (byte == '\r' || (byte >= 127 && byte <= 191))
        return Output::Break;
    if (byte >= 192)
        return keep_latin1 ? Output::Byte : Output::Break;
    return Output::Nothing;
}

void open_error_box(const std::string& path)
{
    QuietMessageBox(0, "Error opening file", path, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

}  // namespace

bool Extract_Text_Bytes(const std::string& document, const std::string& text_file, bool keep_latin1)
{
    const Hourglass hourglass;
    QX_MemoryStream input;
    if (!input.Load_From_File(document)) {
        open_error_box(document);
        return false;
    }
    std::string text;
    text.reserve(input.Bytes().size());
    // The start counts as a line break, so the document's leading breaks are dropped.
    Output previous = Output::Break;
    for (const char c : input.Bytes()) {
        const Output out = map_byte(static_cast<unsigned char>(c), keep_latin1);
        if (out == Output::Byte)
            text += c == '\t' ? ' ' : c;
        else if (out == Output::Break && previous != Output::Break)
            text += "\r\n";
        // previous also takes Nothing, so a dropped byte between two breaks lets both through.
        // "a\r\n\r\nb" keeps its blank line, while "a\r\rb" gets one break.
        previous = out;
    }
    QX_MemoryStream output;
    output.Write(text);
    return Save_Stream_To_File(output, text_file);
}

bool Extract_Text_File(const std::string& document, const std::string& text_file, bool keep_latin1)
{
    if (!Extract_Text_Bytes(document, text_file, keep_latin1))
        return false;
    Show_File_Conversion_Done(text_file);
    return true;
}

bool Is_Decoration_Line(std::string_view line)
{
    // A quote mark, pipe or backslash anywhere marks the line. Otherwise a leading "--" or a
    // leading character from kDecorationChars does, and an empty line is kept.
    if (line.find_first_of(">|\\") != std::string_view::npos)
        return true;
    if (line.starts_with("--"))
        return true;
    return !line.empty() && kDecorationChars.find(line.front()) != std::string_view::npos;
}

bool Keep_Email_Line(std::string_view line)
{
    if (Is_Decoration_Line(line))
        return false;
    // A line beginning with any listed e-mail header is dropped.
    for (const char* header : kEmailHeaders)
        if (line.starts_with(header))
            return false;
    return true;
}

bool Reduce_Email_Lines(const std::string& source, const std::string& target)
{
    const Hourglass hourglass;
    TTextStream input;
    if (!input.Load_From_File(source)) {
        open_error_box(source);
        return false;
    }
    QX_MemoryStream output;
    std::string line;
    while (!input.At_End()) {
        line.clear();
        Read_Stream_Line(input, line, kEmailLineChars);
        if (Keep_Email_Line(line))
            Write_Stream_Line(output, line);
    }
    return Save_Stream_To_File(output, target);
}

bool Reduce_Email_File(const std::string& source, const std::string& target)
{
    if (!Reduce_Email_Lines(source, target))
        return false;
    Show_File_Conversion_Done(target);
    return true;
}

}  // namespace qx::imp
