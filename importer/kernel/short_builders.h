#pragma once
// The short-form builders of the address imports: one set reads the first line of an address ("Anna B. Clark"),
// the other a list of name fields (index 0 the first name, index 1 the last name, as the CSV, dBASE and Outlook
// imports hold them). The user picks one of six ways in the dialog "Build the Short Form"; a way is a
// ShortFormChoice, and each set has the builder of every way.
//
// Contract:
// - Every short form built here holds only the folded characters "-", "0"-"9", "_" and "a"-"z" and at most
//   kMaxShortForm (63) characters, since quillex reads no other short form; other characters are dropped.
// - Line builders (text, short form) replace the short form:
//     Initials     the initials of the words (`Initials_Short_Form`, a leading digit after "n");
//     First name   the text up to its first blank (all of it without one);
//     Last name    the last name (`Line_Short_By_Last_Name`, below);
//     First and Last, Last and First   the two forms one after the other;
//     As a word entry   the first name's first character.
//   `Line_Short_By_Last_Name` skips a leading word that holds a dot ("A. Clark", "Dr. Anna Clark") and a middle
//   initial whose dot lies at most three characters after the first blank ("Anna B. Clark"), then takes the word
//   after the first blank ("Anna Clark Jr." gives clark; "Anna" alone gives anna). The text is not changed.
// - Field builders (names, short form) replace the short form:
//     Initials     the first name's first character, the character after its first blank when it holds one, the
//                  last name's first character (each only when valid: a missing or invalid initial adds nothing);
//     First name, Last name, First and Last, Last and First   the valid characters of those names;
//     As a word entry   the first name's first character when valid, else the last name's, else "a".
// - `Name_Field(names, i)` is the whole field i ("" beyond the list).
// - `Remove_Titles(text, titles)`: for each title in order, its first occurrence (case-sensitive) is removed
//   with the blank or "." after it, or cut off with everything after it when it ends the text; a title followed
//   by any other character stays. Empty titles are passed over.
#include <string>
#include <string_view>
#include <vector>

namespace qx::imp {

// In the order of the dialog's radio buttons.
enum class ShortFormChoice { Initials, First_Name, Last_Name, First_Last, Last_First, Word_Entry };
constexpr int kShortFormChoices = 6;

using LineShortBuilder = void (*)(const std::string& text, std::string& short_form);
using FieldShortBuilder = void (*)(const std::vector<std::string>& names, std::string& short_form);

bool Is_Short_Form_Char(unsigned char folded);
// Appends the folded valid characters of the text while the short form is shorter than 63 characters.
void Append_Short_Chars(std::string_view text, std::string& short_form);

void Line_Short_By_Initials(const std::string& text, std::string& short_form);
void Line_Short_By_First_Name(const std::string& text, std::string& short_form);
void Line_Short_By_Last_Name(const std::string& text, std::string& short_form);
void Line_Short_By_First_Last(const std::string& text, std::string& short_form);
void Line_Short_By_Last_First(const std::string& text, std::string& short_form);
void Line_Short_As_Word_Entry(const std::string& text, std::string& short_form);

void Field_Short_By_Initials(const std::vector<std::string>& names, std::string& short_form);
void Field_Short_By_First_Name(const std::vector<std::string>& names, std::string& short_form);
void Field_Short_By_Last_Name(const std::vector<std::string>& names, std::string& short_form);
void Field_Short_By_First_Last(const std::vector<std::string>& names, std::string& short_form);
void Field_Short_By_Last_First(const std::vector<std::string>& names, std::string& short_form);
void Field_Short_As_Word_Entry(const std::vector<std::string>& names, std::string& short_form);

LineShortBuilder Line_Builder_For(ShortFormChoice choice);
FieldShortBuilder Field_Builder_For(ShortFormChoice choice);

const std::string& Name_Field(const std::vector<std::string>& names, std::size_t index);

void Remove_Titles(std::string& text, const std::vector<std::string>& titles);

}  // namespace qx::imp
