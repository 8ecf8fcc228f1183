/*
 * Works out a document's format from its first 1024 bytes, from a ".docx" name, and for compound
 * files from their directory and inner marks, then hands conversion to that format's reader.
 * Detect_Document_Format runs the header tests in a fixed order, because some byte patterns pass
 * more than one test: Word for DOS and Write 3.1 share their first bytes, and ANSI text is the
 * last fallback. Each test that succeeds writes its version text into the shared documents_state.
 * The caller reads that text right after the test, so a header test must run just before the
 * version is read. A file that cannot be opened shows a message box owned by the window given to
 * Set_Document_Message_Owner.
 */
#include "glossary_tools/documents/document_format.h"

#include "core/text/letters.h"
#include "core/minidos/message_boxes.h"
#include "glossary_tools/documents/amipro_reader.h"
#include "glossary_tools/documents/docx_reader.h"
#include "glossary_tools/documents/documents_state.h"
#include "glossary_tools/documents/html_reader.h"
#include "glossary_tools/documents/parser.h"
#include "glossary_tools/documents/word97_text.h"
#include "glossary_tools/documents/word_readers.h"
#include "glossary_tools/documents/wordperfect_reader.h"
#include "glossary_tools/documents/write_works_readers.h"
#include "platform/dialogs/message_box.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx {

namespace {

// Indexed by the DocumentFormat code. Entry 0 is blank padding, and entry 12 also names any code
// that is out of range.
constexpr const char* kFormatNames[13] = {
    "       ", "Ami Pro", "Word for DOS", "Word 97-2003 Document", "Word Document", "WordPerfect", "MS Write",
    "Rich Text Format", "Ansi Text", "Ascii Text", "Html or Xml", "MS Works", "Not recognized",
};

void set_version(const char* version)
{
    // All header tests share this one text, and the last test that succeeds wins.
    // Is_Ansi_Text_Header clears it before it decides anything.
    documents_state().version = version;
}

void show_file_box(const std::string& path, int text_id)
{
    std::string text = path;
    // Only a lowercase ASCII first letter is raised, so "c:\doc.txt" is shown as "C:\doc.txt".
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    Path_Res_Message_Box(documents_state().message_owner, text, static_cast<unsigned>(text_id),
                         plat::MB_ICONEXCLAMATION, kCaptionErrorInFiles);
}

// Reads up to `size` bytes from the start of the file; -1 when it cannot be opened or is no regular file (a FIFO
// would hold the program until some writer came, a device may never end).
int read_start(const std::string& path, unsigned char* buffer, std::size_t size)
{
    // O_NONBLOCK stops the open itself from waiting on a FIFO that has no writer, and the S_ISREG
    // test below then rejects the FIFO.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    std::size_t got = 0;
    // A read may return fewer bytes than asked, so the loop goes on until `size` bytes arrive or a
    // read ends or fails. A failure after some bytes still returns the partial count, not -1.
    while (got < size) {
        ssize_t n = ::read(fd, buffer + got, size - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // Every caller here passes kDocumentHeaderSize (1024), so the count fits in an int.
    return static_cast<int>(got);
}

bool starts_with(const unsigned char* header, const char* bytes, std::size_t n)
{
    return std::memcmp(header, bytes, n) == 0;
}

bool has_rtf_signature(const unsigned char* header)
{
    // The compare lengths are 10 and 9, the lengths of the two signatures. Callers zero the buffer
    // first, so a short file fails on its zero bytes.
    return starts_with(header, "{\\rtf1\\ansi", 10) || starts_with(header, "{\\rtf\\ansi", 9);
}

bool has_docx_name(const std::string& path)
{
    // The dot must come after the last slash or backslash, so "a.b/c" has no extension. The
    // compare is case-sensitive and runs to the end, so "X.DOCX" and "x.docx.bak" are not taken.
    std::size_t folder = path.find_last_of("/\\");
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (folder != std::string::npos && dot < folder))
        return false;
    return path.compare(dot, std::string::npos, ".docx") == 0;
}

// Reads the 24-bit values at offsets 0, 64, 128, ... of a document through the parser's source.
class MarkScanner : public TParser {
public:
    // Always fails; the class is used only to open the source and read through it.
    bool Convert(const std::string&, const std::string&) override { return false; }
    bool open(const std::string& path) { return open_source(path); }
};

}  // namespace

int Read_Document_Header(const std::string& path, unsigned char* buffer)
{
    // The buffer is zeroed so that tests at fixed offsets, such as byte 96, see 0 past the bytes
    // read.
    std::memset(buffer, 0, kDocumentHeaderSize);
    int got = read_start(path, buffer, kDocumentHeaderSize);
    if (got < 0) {
        show_file_box(path, kMsgCannotBeOpened);
        return 0;
    }
    // Too short for any header but a text's, which detection tests whole.
    if (got < 20)
        return 0;
    // The last 10 bytes read are held back. A full read gives 1014 and a 20-byte file gives 10.
    return got - 10;
}

bool Is_Ami_Pro_Header(const unsigned char* header)
{
    if (!starts_with(header, "[ver]", 5))
        return false;
    set_version("3.0");
    return true;
}

bool Is_WinWord_Header(const unsigned char* header)
{
    const char* version = nullptr;
    if (starts_with(header, "\x9B\xA5\x21", 3))
        version = "1";
    if (starts_with(header, "\xDB\xA5\x2D\x00", 4))
        version = "2";
    if (starts_with(header, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00", 9))
        version = "6";
    // When no signature matched, the shared version text keeps its old value.
    if (!version)
        return false;
    set_version(version);
    return true;
}

bool Is_Rtf_Header(const unsigned char* header, int length)
{
    if (length <= 0 || !has_rtf_signature(header))
        return false;
    set_version("1");
    return true;
}

bool Is_WordPerfect_Header(const unsigned char* header)
{
    // Bytes 8, 9 and 12 must hold fixed values, and bytes 10 and 11 then pick the version. For
    // example, 2 and 3 give "6", while 0 and 2 give no version, so the test fails.
    if (!starts_with(header, "\xFFWPC", 4) || header[8] != 1 || header[9] != 10 || header[12] != 0)
        return false;
    const char* version = nullptr;
    if (header[10] == 0 && header[11] <= 1)
        version = "5";
    else if (header[10] == 2 && header[11] < 7)
        version = "6";
    if (!version)
        return false;
    set_version(version);
    return true;
}

bool Is_Word_Dos_Header(const unsigned char* header)
{
    // Word for DOS and Write 3.1 share bytes 0, 1 and 5, and only byte 96 tells them apart: zero
    // here, nonzero in Is_Write_Header.
    if (header[0] != 0x31 || header[1] != 0xBE || header[5] != 0xAB || header[96] != 0)
        return false;
    set_version("");
    return true;
}

bool Is_Write_Header(const unsigned char* header)
{
    const char* version = nullptr;
    if (header[0] == 0x31 && header[1] == 0xBE && header[5] == 0xAB && header[96] != 0)
        version = "3.1";
    else if (header[0] == 0x32 && header[1] == 0xBE && header[5] == 0xAB)
        version = "OLE";
    if (!version)
        return false;
    set_version(version);
    return true;
}

bool Is_Html_Header(const unsigned char* header, int length)
{
    // The header as a text of at most 499 characters, ending at its first zero byte.
    std::size_t text_length = 0;
    // The text stops at the first of 499 characters, the buffer's end or a zero byte.
    while (text_length < 499 && text_length < kDocumentHeaderSize && header[text_length] != 0)
        ++text_length;
    std::size_t lt = 0;
    // Only tabs, line ends and spaces may come before the first '<'; any other byte rejects the
    // file.
    while (lt < text_length && header[lt] != '<') {
        unsigned char c = header[lt];
        if (c != '\t' && c != '\n' && c != '\r' && c != ' ')
            return false;
        ++lt;
    }
    // A '<' must be present and must start no later than offset 490.
    if (lt >= text_length || lt > 490)
        return false;
    static constexpr const char* kStarts[] = {
        "<HTML>", "<HTML ", "<?XML ", "<BODY>", "<BODY ", "<HEAD>", "<HEAD ", "<TITLE>", "<TITLE ",
        "<!-- HTML", "<!-- This", "<!-- Copyright", "<!DOCTYPE HTML",
    };
    for (const char* start : kStarts) {
        std::size_t n = std::strlen(start);
        // A start that would run past the text's end is skipped.
        if (lt + n > text_length)
            continue;
        bool same = true;
        for (std::size_t i = 0; i < n && same; ++i) {
            unsigned char a = header[lt + i], b = static_cast<unsigned char>(start[i]);
            // Both sides are raised to capitals, so "<html>" and "<Html " both match. Only the
            // letters a to z are folded.
            if (a >= 'a' && a <= 'z')
                a = static_cast<unsigned char>(a - 32);
            if (b >= 'a' && b <= 'z')
                b = static_cast<unsigned char>(b - 32);
            same = a == b;
        }
        if (same)
            return true;
    }
    return false;
}

bool Is_Ansi_Text_Header(const unsigned char* header, int length)
{
    set_version("");
    int others = 0;
    // Counts the control-class bytes from header[0] up to header[length].
    for (int i = 0; i <= length && i < static_cast<int>(kDocumentHeaderSize); ++i)
        if (class_of(header[i]) == kControlClass)
            ++others;
    // The limit uses integer percent: length 100 allows 10 control bytes, while length 9 allows
    // none.
    return others <= length * 10 / 100;
}

int Classify_Compound_Document(const std::string& path)
{
    MarkScanner scanner;
    if (!scanner.open(path))
        return 0;
    // A document whose directory names its Word stream is Word, whatever bytes its other streams hold.
    if (Has_Word_Document_Stream(*scanner.source))
        return 1;
    // The scan steps 64 bytes at a time and ends only by a return: a negative triple, a failed
    // byte read, or a mark found.
    for (std::int64_t offset = 0;; offset += 64) {
        std::int32_t low = 0, triple = 0;
        Read_Triple_Pair_At(scanner, offset, low, triple);
        if (triple < 0)
            return 0;
        // The Word 97 mark carries a 16-bit version; the 24-bit value holds only its low byte.
        unsigned char mark[4] = {static_cast<unsigned char>(triple), static_cast<unsigned char>(triple >> 8),
                                 static_cast<unsigned char>(triple >> 16), 0};
        // When the low 16 bits equal 0xA5EC, the fourth byte is read from the file instead of left
        // as 0. A failed read ends the scan with 0.
        if ((triple & 0xFFFF) == 0xA5EC && !Read_Bytes_At(scanner, offset + 3, mark + 3, 1))
            return 0;
        // At each offset the Word mark is tested before the Works mark, so an offset that matches
        // both counts as Word.
        if (Is_Word_File_Info_Mark(mark))
            return 1;
        if (Is_Works_Header_Mark(low))
            return 2;
    }
}

DocumentFormat Detect_Document_Format(const std::string& path, FileBoxes boxes)
{
    unsigned char header[kDocumentHeaderSize] = {};
    const int got = read_start(path, header, kDocumentHeaderSize);
    if (got < 0) {
        if (boxes == FileBoxes::shown)
            show_file_box(path, kMsgCannotBeOpened);
        return kFormatUnknown;
    }
    // An empty file holds no text; a short note is still one, and all of its bytes are tested.
    if (got == 0)
        return kFormatUnknown;
    // For example, a 1024-byte read gives 1014, a 15-byte note gives 14, and a 1-byte file gives
    // 0. Is_Rtf_Header rejects a length of 0, so a 1-byte file can only be text.
    const int length = got > 20 ? got - 10 : got - 1;
    // The name is tested before the contents, so any file ending in ".docx" is format 4 whatever
    // its bytes.
    if (has_docx_name(path))
        return kFormatDocx;
    if (Is_Ami_Pro_Header(header))
        return kFormatAmiPro;
    if (Is_WinWord_Header(header)) {
        // Versions "1" and "2" are Word outright. Only "6" needs the compound scan, which can turn
        // the file into Works or not recognized.
        if (documents_state().version != "6")
            return kFormatWinWord;
        switch (Classify_Compound_Document(path)) {
        case 1: return kFormatWinWord;
        case 2: return kFormatWorks;
        default: return kFormatUnknown;
        }
    }
    if (Is_Rtf_Header(header, length))
        return kFormatRtf;
    if (Is_WordPerfect_Header(header))
        return kFormatWordPerfect;
    // Word for DOS must be tested before Write, because Write's test also accepts a zero byte 96
    // for its "OLE" form.
    if (Is_Word_Dos_Header(header))
        return kFormatWordDos;
    if (Is_Write_Header(header))
        return kFormatWrite;
    if (Is_Html_Header(header, length))
        return kFormatHtml;
    // Text is the last resort, and a file that fails it is not recognized.
    return Is_Ansi_Text_Header(header, length) ? kFormatAnsiText : kFormatUnknown;
}

const std::string& Document_Version()
{
    return documents_state().version;
}

void Set_Document_Message_Owner(std::uint32_t window)
{
    documents_state().message_owner = window;
}

const char* Document_Format_Name(int code)
{
    // Negative codes and codes above 12 get "Not recognized".
    return code >= 0 && code <= 12 ? kFormatNames[code] : kFormatNames[12];
}

bool Extract_Single_Document_Text(const std::string& source, const std::string& target, int code, char version)
{
    documents_state().text_write_error = 0;
    // Only the low seven bits pick the reader, so code 131 reads as 3. A negative code falls to
    // the default.
    switch (code % 128) {
    case kFormatAmiPro: return Ami_Pro_To_Text(source, target);
    case kFormatWordDos: return Word_Dos_To_Text(source, target);
    case kFormatWinWord:
        // Each version character is the first character of a version text: "3.1" gives '3' and
        // "OLE" gives 'O'.
        if (version == '1')
            return WinWord_V1_To_Text(source, target);
        if (version == '2')
            return WinWord_V2_To_Text(source, target);
        if (version == '6')
            return WinWord_V6_To_Text(source, target);
        return false;
    case kFormatDocx: return Read_Docx_Text(source, target);
    case kFormatWordPerfect:
        if (version == '5')
            return WordPerfect_51_To_Text(source, target);
        if (version == '6')
            return WordPerfect_60_To_Text(source, target);
        return false;
    case kFormatWrite:
        if (version == '3')
            return Write_31_To_Text(source, target);
        if (version == 'O')
            return Write_Ole_To_Text(source, target);
        return false;
    case kFormatRtf: return Rtf_File_To_Text(source, target);
    case kFormatAnsiText: return Ansi_Text_To_Text(source, target);
    case kFormatOemText: return Oem_Text_To_Text(source, target);
    case kFormatHtml: return Html_To_Text(source, target);
    case kFormatWorks: return Works_To_Text(source, target);
    default: return false;
    }
}

bool Extract_Document_Text(const std::string& source, const std::string& target, int code)
{
    documents_state().text_write_error = 0;
    if (code == kFormatWinWord || code == kFormatWordPerfect || code == kFormatWrite) {
        unsigned char header[kDocumentHeaderSize];
        // A return below 11 means a file shorter than 21 bytes, or one that could not be opened,
        // which has already shown its box.
        if (Read_Document_Header(source, header) < 11)
            return false;
        // The header test runs again so that the version text belongs to this file and not to the
        // last file detected.
        bool known = code == kFormatWinWord       ? Is_WinWord_Header(header)
                     : code == kFormatWordPerfect ? Is_WordPerfect_Header(header)
                                                  : Is_Write_Header(header);
        if (!known)
            return false;
        return Extract_Single_Document_Text(source, target, code, Document_Version()[0]);
    }
    // Codes 0 and 12 and any out-of-range code have no reader. The remaining formats take no
    // version, so ' ' is passed.
    if (code < kFormatAmiPro || code > kFormatWorks)
        return false;
    return Extract_Single_Document_Text(source, target, code, ' ');
}

bool Is_Rtf_File(const std::string& path)
{
    unsigned char header[kDocumentHeaderSize] = {};
    int got = read_start(path, header, kDocumentHeaderSize);
    if (got < 0) {
        show_file_box(path, kMsgCannotBeOpened);
        return false;
    }
    // Unlike Is_Rtf_Header, this test also needs at least 100 bytes read.
    return got >= 100 && has_rtf_signature(header);
}

}  // namespace qx
