/*
 * Turns a client window title into a count document name by trimming known affixes. It also builds
 * the two input-dialog set-ups, whose refused-character sets Validate_Detail_Entry checks an entry
 * against, with the first character checked apart from the rest.
 */
#include "glossary_tools/counting/count_commands.h"

namespace qx {

namespace {

// Compares b with a, starting at position `at`, and folds only ASCII A to Z to lower case; the
// caller must make sure that at + b.size() lies within a.
bool same_letters(const std::string& a, std::size_t at, const std::string& b)
{
    for (std::size_t i = 0; i < b.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[at + i]) != lower(b[i]))
            return false;
    }
    return true;
}

}  // namespace

std::string Cut_Title_Affix(std::string title, const std::string& affix)
{
    if (affix.empty())
        return title;
    // Each affix is cut at most once from each end: "[Doc]" with affix "[" loses only its leading
    // bracket, and a later call with "]" cuts the trailing one.
    if (title.size() >= affix.size() && same_letters(title, 0, affix))
        title.erase(0, affix.size());
    if (title.size() >= affix.size() && same_letters(title, title.size() - affix.size(), affix))
        title.erase(title.size() - affix.size());
    return title;
}

std::string Count_Name_From_Title(const std::string& title, const std::string& product_label)
{
    // Only the first 260 characters are kept before any cutting, so an ending that lay beyond them
    // is never compared.
    std::string name = title.substr(0, 260);
    if (!product_label.empty())
        name = Cut_Title_Affix(name, product_label);
    for (const char* affix : {" - ", "[", "]", "(unmodified)", "unmodified"})
        name = Cut_Title_Affix(name, affix);
    // A title ending in a path yields only the part after its last backslash.
    if (const std::size_t slash = name.rfind('\\'); slash != std::string::npos)
        name.erase(0, slash + 1);
    return name;
}

DetailSetup Gross_Lines_Setup(bool from_window)
{
    DetailSetup s;
    s.caption = 960;
    s.prompt = 961;
    s.note = from_window ? 962 : 963;
    s.error = 964;
    s.owner_centre = from_window;
    // Every byte starts out refused and only the ten digits are let through, in the first position
    // and later ones alike.
    s.refused_first.set();
    for (char c = '0'; c <= '9'; ++c)
        s.refused_first.reset(static_cast<unsigned char>(c));
    s.refused_elsewhere = s.refused_first;
    return s;
}

DetailSetup Document_Name_Setup(bool from_window)
{
    DetailSetup s;
    s.caption = 965;
    s.prompt = 966;
    s.note = 967;
    s.error = 951;
    s.owner_centre = from_window;
    for (unsigned c = 0x01; c <= 0x1F; ++c)
        s.refused_elsewhere.set(c);
    for (unsigned char c : std::string("\"*/:<>?\\|"))
        s.refused_elsewhere.set(c);
    for (unsigned c : {0x80u, 0x81u, 0x8Du, 0x8Eu, 0x8Fu, 0x90u, 0x9Du, 0x9Eu})
        s.refused_elsewhere.set(c);
    s.refused_first = s.refused_elsewhere;
    s.refused_first.set(' ');
    s.refused_first.set('.');
    return s;
}

int Validate_Detail_Entry(const std::string& entry, const DetailSetup& setup)
{
    // Position 0 is the answer both for an empty entry and for a refused first character.
    if (entry.empty() || setup.refused_first.test(static_cast<unsigned char>(entry[0])))
        return 0;
    for (std::size_t i = 1; i < entry.size(); ++i)
        if (setup.refused_elsewhere.test(static_cast<unsigned char>(entry[i])))
            return static_cast<int>(i);
    return -1;
}

}  // namespace qx
