#pragma once
// The rules of the counting commands that need no window: the document name taken from the client's window title,
// and the two small input dialogs (gross lines, document name) with the characters each refuses.
//
// Contract:
// - `Count_Name_From_Title` cuts, in order, the client's product label (when it has one), " - ", "[", "]",
//   "(unmodified)" and "unmodified" once from the start and once from the end of the title (letters compared
//   without case; an ending only where the title is at least as long as the affix), then keeps what follows the
//   last backslash. Empty when nothing is left (the command then names the document "$Rep " and asks).
// - `Validate_Detail_Entry` answers -1 for an entry the dialog takes, else the position of the first refused
//   character (0 for an empty entry).
#include <bitset>
#include <string>

namespace qx {

constexpr const char* kUnnamedCountDocument = "$Rep ";
constexpr std::size_t kDetailEntryLimit = 80;

std::string Cut_Title_Affix(std::string title, const std::string& affix);
std::string Count_Name_From_Title(const std::string& title, const std::string& product_label);

struct DetailSetup {
    unsigned caption = 0;
    unsigned prompt = 0;
    unsigned note = 0;
    unsigned error = 0;
    bool owner_centre = false;  // else the screen's centre
    std::bitset<256> refused_first;
    std::bitset<256> refused_elsewhere;
};

// The four set-ups: asked by the command (screen centre) or from the statistics window (owner centre).
DetailSetup Gross_Lines_Setup(bool from_window);
DetailSetup Document_Name_Setup(bool from_window);

int Validate_Detail_Entry(const std::string& entry, const DetailSetup& setup);

}  // namespace qx
