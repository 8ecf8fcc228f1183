#pragma once
// The reader of vCard files (versions 2.1, 3.0 and 4.0), as address books export their contacts: the names and the
// mailing address of each card, which the address import turns into glossary entries.
//
// Contract:
// - Lines end with CR LF, LF or CR. A line that begins with a space or a TAB continues the one before (the break
//   and that one blank go). A quoted-printable value that ends with "=" goes on in the next line.
// - A property is "[group.]NAME[;parameters]:value"; names and parameter names compare without regard to case.
//   Parameters are "KEY=value" (values may be quoted and comma-separated) or, in 2.1, a bare value ("HOME",
//   "PREF", "QUOTED-PRINTABLE").
// - Values: structured values split at each ";" that no backslash escapes; then quoted-printable is decoded
//   (ENCODING=QUOTED-PRINTABLE, or the bare parameter), the escapes "\n" "\N" (a line break), "\\", "\,", "\;"
//   are undone, and the text becomes Windows-1252: from UTF-8 when CHARSET says so, or when no CHARSET is given
//   and the bytes are valid UTF-8; as they are otherwise. A character Windows-1252 lacks becomes '?'. A line
//   break inside a value is CR LF; any other control character (TAB, NUL, DEL) a space.
// - A card runs from BEGIN:VCARD to its END:VCARD; a card embedded in another (an agent) is passed over; a card
//   that the input cuts off keeps what it has; lines outside cards are passed over.
// - N gives the last name (family), the first name (given) and the middle name (additional). Without N (or with
//   all three empty) the formatted name FN stands in: its first word the first name, its last word the last
//   name, the words between the middle name.
// - ADR: the preferred one (the lowest PREF=n, where a "pref" type counts as 1), else the first. Its extended
//   address and street (joined by a line break when both are there) make the street; then the city (locality)
//   and the postal code.
// - KIND:group (or X-ADDRESSBOOKSERVER-KIND:group) marks a group card: a distribution list, not a contact.
// - Never throws; time linear in the input's size.
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

struct VCardContact {
    std::string first_name;
    std::string middle_name;
    std::string last_name;
    std::string street;
    std::string city;
    std::string postal_code;
    bool group = false;
};

std::vector<VCardContact> Read_VCards(std::string_view bytes);

}  // namespace qx::imp
