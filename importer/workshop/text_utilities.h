#pragma once
// Two file utilities that prepare text a glossary can be built from: the raw text of a document, and an e-mail or
// news file without its header, quote and decoration lines.
//
// Contract:
// - `Extract_Text_Bytes(document, text file, keep Latin-1)` maps each byte: 9 (TAB) a blank; 13 (CR) a line
//   break; 32-126 itself; 127-191 a line break; 192-255 itself with keep Latin-1, else a line break; every other
//   byte nothing. A line break is written as CR LF unless the previous byte gave a line break too (a byte that
//   gives nothing ends a run of breaks, so CR LF CR LF keeps its empty line; the document's leading breaks go).
//   `Extract_Text_File` then shows the file conversion message.
// - `Reduce_Email_Lines(source, target)` keeps the lines of `Keep_Email_Line` (each written with CR LF); a source
//   that cannot be read shows "Error opening file" captioned with the source's name and writes nothing.
//   `Reduce_Email_File` then shows the file conversion message.
// - `Keep_Email_Line`: false for a decoration line (holding ">", "|" or "\" anywhere, or beginning with "--" or
//   one of ! $ * + / : < = [ \ ] _ { } ~) and for a line that begins with a header prefix (kEmailHeaders, case
//   kept); true otherwise, also for an empty line.
// - Each routine writes its target once, atomically, and gives whether it did; the message follows only then.
#include <array>
#include <string>
#include <string_view>

namespace qx::imp {

constexpr std::array<const char*, 35> kEmailHeaders = {
    "Date:",         "From:",       "  To:",        "Xref:",       "Path:",         "In article",
    "In Article",    "Organization:", "Distribution:", "Comments:", "Newsgroups:",   "Return-Path:",
    "Message-Id:",   "Message-ID:", "Reply-to:",    "Reply-To:",   "Sender:",       "Lines:",
    "References:",   "NNTP-",       "Nntp-",        "X-",          "Received:",     "In-Reply-To:",
    "Cc:",           "Keywords:",   "Content-Type:", "Content-Transfer-", "Followup-To:", "Disclaimer:",
    "Supersedes:",   "Expires:",    "Approved:",    "Archive-name:", "Last-modified:"};

bool Extract_Text_Bytes(const std::string& document, const std::string& text_file, bool keep_latin1);
bool Extract_Text_File(const std::string& document, const std::string& text_file, bool keep_latin1);

bool Is_Decoration_Line(std::string_view line);
bool Keep_Email_Line(std::string_view line);
bool Reduce_Email_Lines(const std::string& source, const std::string& target);
bool Reduce_Email_File(const std::string& source, const std::string& target);

}  // namespace qx::imp
