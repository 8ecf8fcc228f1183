/*
 * Converts an Ami Pro document to plain text, reading the source line by line and writing through
 * a Text_Writer. run looks for section markers and hands text and frame-data sections to
 * text_section and data_section. text_section passes each line to walk, which drops tags and style
 * names, maps escapes and codes, and joins lines where a paragraph wrapped after a letter. stop_,
 * set when the source runs out, ends every loop.
 */
#include "glossary_tools/documents/amipro_reader.h"

#include "core/text/letters.h"
#include "core/minidos/message_boxes.h"
#include "glossary_tools/documents/documents_state.h"
#include "glossary_tools/documents/line_reader.h"
#include "platform/dialogs/message_box.h"

#include <array>

namespace qx {

namespace {

class AmiProReader {
public:
    AmiProReader(Line_Reader& in, Text_Writer& out) : in_(in), out_(out) {}

    void run()
    {
        while (!stop_ && in_.Read_Line()) {
            const std::string& line = in_.Line_Text();
            // Text sections are checked first; the first line naming an embedded section ends the
            // reading, and nothing after it is converted.
            if (line.find("[txt]") != std::string::npos || line.find("[edoc]") != std::string::npos)
                text_section();
            else if (line.find("[data]") != std::string::npos)
                data_section();
            else if (line.find("[embedded]") != std::string::npos)
                break;
        }
    }

private:
    static bool is_letter(unsigned char c) { return class_of(c) == kLetterClass; }
    void line_end() { out_.Write_Line_End(); }

    void text_section()
    {
        pending_join_ = false;
        section_end_ = false;
        style_name_ = false;
        depth_ = 0;
        for (;;) {
            if (!in_.Read_Line()) {
                stop_ = true;
                return;
            }
            const std::string& line = in_.Line_Text();
            if (in_.Line_Is_Blank()) {
                // A blank line after a line that ended in a letter closes that paragraph with "."
                // and a line end, since walk held back that line's end.
                if (pending_join_) {
                    pending_join_ = false;
                    out_.Write_Text(".");
                    line_end();
                }
                continue;
            }
            if (pending_join_) {
                // A paragraph wrapped in the middle of a word goes on without a break.
                pending_join_ = false;
                if (!is_letter(static_cast<unsigned char>(line[0])))
                    line_end();
            }
            walk(line);
            if (section_end_)
                return;
        }
    }

    void walk(const std::string& line)
    {
        const std::size_t n = line.size();
        auto at = [&](std::size_t i) -> unsigned char { return i < n ? static_cast<unsigned char>(line[i]) : 0; };
        std::size_t i = 0;
        while (i < n && !section_end_) {
            unsigned char c = at(i);
            if (c == '<') {
                // Escapes: "<<" writes "<", and "<[>" and "<;>" write their middle character.
                // Example: for "</A" the code is 'A' (65) plus 64, so byte 129 goes to write_code;
                // a code takes four characters in all.
                unsigned char a = at(i + 1), b = at(i + 2);
                if (a == '<') {
                    out_.Write_Text("<");
                    i += 2;
                } else if ((a == '[' || a == ';') && b == '>') {
                    out_.write(&a, 1);
                    i += 3;
                } else if (a == '*' || a == '/' || a == '\\') {
                    // A code cut short by the line's end writes nothing and ends the line's walk.
                    if (i + 2 < n)
                        write_code(a == '*' ? b - 32 : a == '/' ? b + 64 : b + 128);
                    i += 4;
                } else {
                    // Any other "<" opens a tag; text inside tags is dropped until the matching
                    // ">".
                    ++depth_;
                    ++i;
                }
            } else if (c == '>') {
                // A ">" with no open tag is the section's end; the rest of the line is left
                // unread.
                if (depth_ > 0)
                    --depth_;
                else
                    section_end_ = true;
                ++i;
            } else if (c == '@') {
                if (depth_ == 0) {
                    // An "@" in the first column starts a style name, written as ". ", and
                    // characters up to the next "@" are dropped; elsewhere an "@" is written as it
                    // is.
                    if (i == 0) {
                        out_.Write_Text(". ");
                        style_name_ = true;
                    } else if (!style_name_) {
                        out_.Write_Text("@");
                    } else {
                        style_name_ = false;
                    }
                }
                ++i;
            } else {
                if (depth_ == 0 && !style_name_)
                    out_.write(&c, 1);
                ++i;
            }
        }
        // A line ending in a letter holds back its line end unless the section ended on it; if the
        // next non-blank line starts with a letter too, the two run together, so "inter" and
        // "national" give "international".
        if (!section_end_)
            pending_join_ = n > 0 && is_letter(static_cast<unsigned char>(line[n - 1]));
        if (!pending_join_)
            line_end();
    }

    void write_code(int value)
    {
        // Only the low byte counts. NUL, CR and LF end a paragraph with ".", CR, LF; the control
        // and other-sign classes become ". "; anything else is written as that byte.
        auto code = static_cast<unsigned char>(value & 0xFF);
        unsigned char cls = class_of(code);
        if (code == 0 || code == '\r' || code == '\n')
            out_.Write_Text(".\r\n");
        else if (cls == kControlClass || cls == kOtherSignClass)
            out_.Write_Text(". ");
        else
            out_.write(&code, 1);
    }

    // Eight numbers of 1 to 8 digits, each followed by a space; false when the first cannot be read.
    static bool read_numbers(const std::string& line, std::array<long, 8>& numbers)
    {
        numbers.fill(0);
        std::size_t i = 0;
        for (std::size_t k = 0; k < numbers.size(); ++k) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            std::size_t digits = 0;
            long value = 0;
            while (i < line.size() && digits < 8 && line[i] >= '0' && line[i] <= '9') {
                value = value * 10 + (line[i] - '0');
                ++i;
                ++digits;
            }
            // A number not followed by a space ends the list; the numbers read so far stand and
            // the rest stay 0. A ninth digit is no space, so a run of nine digits fails. Example:
            // "3 0 64 " gives 3, 0, 64 and five zeros.
            if (digits == 0 || i >= line.size() || line[i] != ' ')
                return k > 0;
            numbers[k] = value;
        }
        return true;
    }

    void data_section()
    {
        for (;;) {
            if (!in_.Read_Line()) {
                stop_ = true;
                return;
            }
            if (in_.Line_Is_Blank()) {
                out_.Write_Text(".");
                line_end();
                continue;
            }
            std::array<long, 8> numbers{};
            if (!read_numbers(in_.Line_Text(), numbers))
                return;
            if (numbers[7] == 1) {
                text_section();  // the frame's text
            } else if (numbers[2] & 64) {
                for (int skip = 0; skip < 3 && !stop_; ++skip)
                    if (!in_.Read_Line())
                        stop_ = true;
            }
            if (stop_)
                return;
        }
    }

    Line_Reader& in_;
    Text_Writer& out_;
    bool stop_ = false;
    bool pending_join_ = false;
    bool section_end_ = false;
    bool style_name_ = false;
    int depth_ = 0;
};

}  // namespace

bool Ami_Pro_To_Text(const std::string& source, const std::string& target)
{
    Line_Reader in(source, 1024);
    Text_Writer out(target, 1024, false);
    if (!Text_File_Created(out)) {
        Res_Message_Box(documents_state().message_owner, kMsgInternalCompileError, kCaptionAmiProFile,
                        plat::MB_ICONEXCLAMATION);
        return false;
    }
    AmiProReader reader(in, out);
    reader.run();
    return Text_File_Written(out);
}

}  // namespace qx
