#pragma once
// quillex's help: its book of pages (the help folder's own pages) with the context number of every window,
// menu item and dialog, and the commands that open it.
//
// Contract:
// - `Quillex_Help_Book()` maps each help context number of the program to its page; a number it lacks opens
//   the contents.
// - `Cmd_Help_Contents` opens the contents and gives the focus back (`Return_Focus`); it answers -1.
// - `Help_Topic(n)` opens the page of context n (the windows' F1 keys and Help buttons).
// - Main thread only.
#include "core/help/help_books.h"

namespace qx {

// The help contexts of the windows built in this folder.
constexpr int kHelpContents = 2040;
constexpr int kHelpAbout = 2020;
constexpr int kHelpTipOfDay = 2060;
constexpr int kHelpProductivity = 2250;
constexpr int kHelpClientConfigurator = 1190;

const HelpBook& Quillex_Help_Book();
int Cmd_Help_Contents();
void Help_Topic(int topic);

}  // namespace qx
