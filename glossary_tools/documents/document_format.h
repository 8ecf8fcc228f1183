#pragma once
// Which kind of document a file is (from its first bytes, and for Word 2007 from its name), and the conversion
// of a document of a known kind into a plain ANSI text file through the matching reader.
#include <cstdint>
#include <string>

namespace qx {

// Document format codes.
enum DocumentFormat : unsigned char {
    kFormatNone = 0,
    kFormatAmiPro = 1,
    kFormatWordDos = 2,
    kFormatWinWord = 3,
    kFormatDocx = 4,
    kFormatWordPerfect = 5,
    kFormatWrite = 6,
    kFormatRtf = 7,
    kFormatAnsiText = 8,
    kFormatOemText = 9,
    kFormatHtml = 10,
    kFormatWorks = 11,
    kFormatUnknown = 12,
};

// String numbers of the module's message box.
enum : unsigned {
    kMsgCannotBeOpened = 196,  // " cannot be opened."
    kCaptionErrorInFiles = 97, // "Error in files"
};

constexpr std::size_t kDocumentHeaderSize = 1024;

// Reads up to 1024 bytes into `buffer` (kDocumentHeaderSize bytes) and gives the count read minus 10; 0 when the
// file holds fewer than 20 bytes, and 0 with a message box when it cannot be opened.
int Read_Document_Header(const std::string& path, unsigned char* buffer);

// Whether a file that cannot be opened is told in a box of its own (one document chosen), or only by the format
// it gets (a folder's files, whose table shows them rejected).
enum class FileBoxes { shown, hidden };

// The format of a file: an empty one or one that cannot be opened is not recognized; a text of any length,
// down to one byte, is text.
DocumentFormat Detect_Document_Format(const std::string& path, FileBoxes boxes = FileBoxes::shown);
// The version text of the last successful header test ("3.0", "1", "2", "6", "5", "3.1", "OLE" or empty).
const std::string& Document_Version();
void Set_Document_Message_Owner(std::uint32_t window);
const char* Document_Format_Name(int code);

// Header tests on a header of `length` usable bytes; each sets the version text when it succeeds.
bool Is_Ami_Pro_Header(const unsigned char* header);
bool Is_WinWord_Header(const unsigned char* header);
bool Is_Rtf_Header(const unsigned char* header, int length);
bool Is_WordPerfect_Header(const unsigned char* header);
bool Is_Word_Dos_Header(const unsigned char* header);
bool Is_Write_Header(const unsigned char* header);
bool Is_Html_Header(const unsigned char* header, int length);
bool Is_Ansi_Text_Header(const unsigned char* header, int length);

// Converts the document into a new ANSI text file at `target` with the reader of `code`. Codes 3, 5 and 6 read
// the header again for the version. True when a target was written whole; when it could not be made or written
// whole, false and documents_state().text_write_error says why (0 for every other failure).
bool Extract_Document_Text(const std::string& source, const std::string& target, int code);
// The same with the version given by its first character ('1', '2', '6'; '5', '6'; '3', 'O'); the code is
// taken modulo 128.
bool Extract_Single_Document_Text(const std::string& source, const std::string& target, int code, char version);

// True when the file begins with "{\rtf1\ansi" or "{\rtf\ansi" and holds at least 100 bytes.
bool Is_Rtf_File(const std::string& path);

// 1 Word, 2 Works, 0 when no mark was found before the end of a compound document.
int Classify_Compound_Document(const std::string& path);

}  // namespace qx
