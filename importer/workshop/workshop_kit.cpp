/*
 * Implements the helpers the workshop passes share: boxes for a glossary that cannot be opened or
 * read, splitting a path into folder, name and extension, and case-blind tests, hashing and
 * comparison built on lower_char. Because Lower_Case_Hash and Same_In_Lower_Case fold each byte
 * the same way, texts they call equal always hash alike. No function keeps state.
 */
#include "importer/workshop/workshop_kit.h"

#include "core/text/letters.h"
#include "core/minidos/message_boxes.h"
#include "importer/kernel/importer_boxes.h"
#include "importer/strings/glossary_builder_strings.h"
#include "importer/strings/workshop_strings.h"
#include "platform/dialogs/message_box.h"

namespace qx::imp {

void Cannot_Find_File_Box(const std::string& path)
{
    Res_Path_Message_Box(0, kStrCannotFindFile, path, plat::MB_OK | plat::MB_ICONERROR, kStrOpenGlossaryFails);
}

void Not_A_Glossary_Box(const std::string& path)
{
    Path_Res_Message_Box(0, path, kStrNotAGlossary, plat::MB_OK | plat::MB_ICONERROR, kStrOpenGlossaryFails);
}

void Glossary_Error_Box(const Glossary_Error& error, const plat::ScreenText& caption)
{
    QuietMessageBox(0, error.what(), caption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

void Lists_Failed_Box()
{
    QuietMessageBox(0, "Glossary creation failed.", "Converting Words to Phrases",
                    plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

void Split_At_Last_Dot(const std::string& path, std::string& folder, std::string& name, std::string& extension)
{
    // The folder ends at the last slash or backslash. Only when there is none does a drive colon
    // count, so "C:Med.glo" gives folder "C:".
    std::size_t start = path.find_last_of("/\\");
    if (start == std::string::npos)
        start = path.rfind(':');
    start = start == std::string::npos ? 0 : start + 1;
    folder = path.substr(0, start);
    const std::size_t dot = path.rfind('.');
    // A dot inside the folder does not start an extension: "old.v2/readme" gives name "readme" and
    // an empty extension.
    const std::size_t end = dot == std::string::npos || dot < start ? path.size() : dot;
    name = path.substr(start, end - start);
    extension = path.substr(end);
}

bool Is_Digit_Char(char c)
{
    return class_of(static_cast<unsigned char>(c)) == kDigitClass;
}

bool Starts_Without_Case(std::string_view line, std::string_view marker)
{
    if (line.size() < marker.size())
        return false;
    for (std::size_t i = 0; i < marker.size(); ++i)
        if (lower_char(static_cast<unsigned char>(line[i])) != lower_char(static_cast<unsigned char>(marker[i])))
            return false;
    return true;
}

std::size_t Lower_Case_Hash::operator()(std::string_view text) const
{
    // FNV-1a over the lower-case bytes.
    std::uint64_t hash = 14695981039346656037ull;
    // FNV-1a mixes one byte at a time, xor then multiply. Folding each byte first makes "ABC" and
    // "abc" hash alike.
    for (char c : text) {
        hash ^= lower_char(static_cast<unsigned char>(c));
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}

bool Same_In_Lower_Case::operator()(std::string_view a, std::string_view b) const
{
    // The size check comes first, so Starts_Without_Case ends up comparing every byte of both
    // texts.
    return a.size() == b.size() && Starts_Without_Case(a, b);
}

bool Is_All_Lower(std::string_view text)
{
    // An empty text has no upper-case letter, so it gives true.
    for (char c : text)
        if (lower_char(static_cast<unsigned char>(c)) != static_cast<unsigned char>(c))
            return false;
    return true;
}

bool Digits_Value(const std::string& digits, std::int32_t& value)
{
    if (digits.empty())
        return false;
    std::int64_t n = 0;
    for (char c : digits) {
        // The int64 holds n * 10 + 9 for any n up to INT32_MAX, and the limit is checked after
        // each digit. So "2147483647" fits, while "2147483648" fails at its last digit.
        n = n * 10 + (c - '0');
        if (n > INT32_MAX)
            return false;
    }
    value = static_cast<std::int32_t>(n);
    return true;
}

}  // namespace qx::imp
