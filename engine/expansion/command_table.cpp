/*
 * Holds the fixed table of command names, each with its operation code, parameter and whether it
 * takes an argument, and maps key codes to virtual keys. Command_Table hands out the rows in their
 * fixed order for lookups that keep the first match. Is_Key_Command tells which codes are pressed
 * as keys. Command_To_Virtual_Key gives the virtual key for exactly those codes, except the
 * character key.
 */
#include "engine/expansion/command_table.h"

#include "platform/input/vk.h"

namespace qx {

namespace {

// There are exactly kCommandRowCount rows. Several names share one code and differ only by
// parameter: Capitalize, Lowercase and Uppercase are kCmdChangeCase 1, 2 and 3, and Num0 to Num9
// keep their digit. A name matches only when a space or a tag end follows it. So "F1" listed
// before "F10" does not swallow "{F10}", because '0' follows "F1". Rows with takes_argument set
// need a closing tag and may only lead a tag. Long_Date and LongDate share kCmdLongDate, but only
// the underscored form takes an argument.
constexpr CommandRow kRows[kCommandRowCount] = {
    {"ActivateWindow", kCmdActivateWindow, 0, true},
    {"AddGlossaryEntry", kCmdAddGlossaryEntry, 0, false},
    {"Alt", kCmdAlt, 0, false},
    {"Application", kCmdApplication, 0, false},
    {"Backspace", kCmdBackspace, 0, false},
    {"CancelResume", kCmdCancelResume, 0, false},
    {"CapsLock", kCmdCapsLock, 0, false},
    {"Capitalize", kCmdChangeCase, 1, false},
    {"Lowercase", kCmdChangeCase, 2, false},
    {"Uppercase", kCmdChangeCase, 3, false},
    {"CloseCurrentGlossary", kCmdCloseCurrentGlossary, 0, false},
    {"Ctrl", kCmdCtrl, 0, false},
    {"Long_Date", kCmdLongDate, 0, true},
    {"LongDate", kCmdLongDate, 0, false},
    {"Short_Date", kCmdShortDate, 0, true},
    {"ShortDate", kCmdShortDate, 0, false},
    {"Delete", kCmdDelete, 0, false},
    {"Down", kCmdDown, 0, false},
    {"End", kCmdEnd, 0, false},
    {"Enter", kCmdEnter, 0, false},
    {"Escape", kCmdEscape, 0, false},
    {"F1", kCmdFunctionKey, 1, false},
    {"F2", kCmdFunctionKey, 2, false},
    {"F3", kCmdFunctionKey, 3, false},
    {"F4", kCmdFunctionKey, 4, false},
    {"F5", kCmdFunctionKey, 5, false},
    {"F6", kCmdFunctionKey, 6, false},
    {"F7", kCmdFunctionKey, 7, false},
    {"F8", kCmdFunctionKey, 8, false},
    {"F9", kCmdFunctionKey, 9, false},
    {"F10", kCmdFunctionKey, 10, false},
    {"F11", kCmdFunctionKey, 11, false},
    {"F12", kCmdFunctionKey, 12, false},
    {"F13", kCmdFunctionKey, 13, false},
    {"F14", kCmdFunctionKey, 14, false},
    {"F15", kCmdFunctionKey, 15, false},
    {"F16", kCmdFunctionKey, 16, false},
    {"F17", kCmdFunctionKey, 17, false},
    {"F18", kCmdFunctionKey, 18, false},
    {"F19", kCmdFunctionKey, 19, false},
    {"F20", kCmdFunctionKey, 20, false},
    {"F21", kCmdFunctionKey, 21, false},
    {"F22", kCmdFunctionKey, 22, false},
    {"F23", kCmdFunctionKey, 23, false},
    {"F24", kCmdFunctionKey, 24, false},
    {"Home", kCmdHome, 0, false},
    {"HookLoop", kCmdHookLoop, 0, false},
    {"Insert", kCmdInsert, 0, false},
    {"Launch", kCmdLaunch, 0, true},
    {"Left", kCmdLeft, 0, false},
    {"LoadGlossary", kCmdLoadGlossary, 0, true},
    {"MaximizeClient", kCmdMaximizeClient, 0, false},
    {"MinimizeClient", kCmdMinimizeClient, 0, false},
    {"MinimizeQuillex", kCmdMinimizeQuillex, 0, false},
    {"NoAction", kCmdNoAction, 0, false},
    {"NoCapitalization", kCmdNoCapitalization, 0, false},
    {"NoSpacing", kCmdNoSpacing, 0, false},
    {"NumLock", kCmdNumLock, 0, false},
    {"Num0", kCmdNumDigit, 0, false},
    {"Num1", kCmdNumDigit, 1, false},
    {"Num2", kCmdNumDigit, 2, false},
    {"Num3", kCmdNumDigit, 3, false},
    {"Num4", kCmdNumDigit, 4, false},
    {"Num5", kCmdNumDigit, 5, false},
    {"Num6", kCmdNumDigit, 6, false},
    {"Num7", kCmdNumDigit, 7, false},
    {"Num8", kCmdNumDigit, 8, false},
    {"Num9", kCmdNumDigit, 9, false},
    {"NumDecimal", kCmdNumDecimal, 0, false},
    {"NumDivide", kCmdNumDivide, 0, false},
    {"NumEnter", kCmdNumEnter, 0, false},
    {"NumMult", kCmdNumMult, 0, false},
    {"NumPlus", kCmdNumPlus, 0, false},
    {"NumSub", kCmdNumSub, 0, false},
    {"PageDown", kCmdPageDown, 0, false},
    {"PageUp", kCmdPageUp, 0, false},
    {"Paragraph", kCmdParagraph, 0, false},
    {"PasteRichText", kCmdPasteRichText, 0, true},
    {"PasteText", kCmdPasteText, 0, true},
    {"Pause", kCmdPause, 0, false},
    {"PickList", kCmdPickList, 1, true},
    {"QuickPick", kCmdPickList, 2, true},
    {"PlayText", kCmdPlayText, 0, true},
    {"PostText", kCmdPostText, 0, true},
    {"PrintScreen", kCmdPrintScreen, 0, false},
    {"RestoreClient", kCmdRestoreClient, 0, false},
    {"RestoreQuillex", kCmdRestoreQuillex, 0, false},
    {"Resume", kCmdResume, 0, false},
    {"Right", kCmdRight, 0, false},
    {"Rotate", kCmdRotate, 1, false},
    {"Portrait", kCmdRotate, 2, false},
    {"LandscapeRight", kCmdRotate, 3, false},
    {"PortraitUpsideDown", kCmdRotate, 4, false},
    {"LandscapeLeft", kCmdRotate, 5, false},
    {"ScrollLock", kCmdScrollLock, 0, false},
    {"ScrollWheel", kCmdScrollWheel, 0, true},
    {"Shift", kCmdShift, 0, false},
    {"Space", kCmdSpace, 0, false},
    {"Stop", kCmdStop, 0, false},
    {"Tab", kCmdTab, 0, false},
    {"Tap", kCmdTap, 0, true},
    {"LongTime", kCmdLongTime, 0, false},
    {"ShortTime", kCmdShortTime, 0, false},
    {"Up", kCmdUp, 0, false},
    {"ViewCurrentGlossary", kCmdViewCurrentGlossary, 0, false},
    {"ViewGlossary", kCmdViewGlossary, 0, true},
    {"VolumeDown", kCmdVolume, 1, false},
    {"VolumeMute", kCmdVolume, 2, false},
    {"VolumeUp", kCmdVolume, 3, false},
    {"Wait", kCmdWait, 0, true},
    {"WinL", kCmdWindowsKey, 0, false},
    {"WinR", kCmdWindowsKey, 1, false},
};
// A row left out would leave an empty row at the end.
static_assert(kRows[kCommandRowCount - 1].name != nullptr);

}  // namespace

// Returns the array itself, with no end marker. Callers bound their loops by kCommandRowCount, as
// match_name in the command text reader does.
const CommandRow* Command_Table()
{
    return kRows;
}

// kCmdCharacterKey has no row in the table but is listed here. It comes from a single character
// after a name, as in {Ctrl c}. Apart from it, these are exactly the codes that
// Command_To_Virtual_Key maps. A code that is true here therefore gets a nonzero key, unless it is
// the character key or its parameter is out of range.
bool Is_Key_Command(int code)
{
    switch (code) {
    case kCmdAlt: case kCmdApplication: case kCmdBackspace: case kCmdCapsLock: case kCmdCharacterKey:
    case kCmdCtrl: case kCmdDelete: case kCmdDown: case kCmdEnd: case kCmdEnter: case kCmdEscape:
    case kCmdFunctionKey: case kCmdHome: case kCmdInsert: case kCmdLeft: case kCmdNumLock: case kCmdNumDigit:
    case kCmdNumDecimal: case kCmdNumDivide: case kCmdNumEnter: case kCmdNumMult: case kCmdNumPlus:
    case kCmdNumSub: case kCmdPageDown: case kCmdPageUp: case kCmdPause: case kCmdPrintScreen: case kCmdRight:
    case kCmdScrollLock: case kCmdShift: case kCmdSpace: case kCmdTab: case kCmdUp: case kCmdWindowsKey:
        return true;
    default:
        return false;
    }
}

int Command_To_Virtual_Key(int code, int parameter)
{
    using namespace plat;
    // A code that is not a key gets 0 rather than an error, so callers test for 0.
    switch (code) {
    case kCmdAlt: return kVkAlt;
    case kCmdApplication: return kVkApplication;
    case kCmdBackspace: return kVkBackspace;
    case kCmdCapsLock: return kVkCapsLock;
    case kCmdCtrl: return kVkControl;
    case kCmdDelete: return kVkDelete;
    case kCmdDown: return kVkDown;
    case kCmdEnd: return kVkEnd;
    case kCmdEnter: return kVkReturn;
    case kCmdEscape: return kVkEscape;
    // Counts on F1 to F24 lying consecutively among the virtual keys. Parameter 5 gives kVkF1 - 1
    // + 5, four past F1. A parameter of 0 or 25 gives 0.
    case kCmdFunctionKey: return parameter >= 1 && parameter <= 24 ? kVkF1 - 1 + parameter : 0;
    case kCmdHome: return kVkHome;
    case kCmdInsert: return kVkInsert;
    case kCmdLeft: return kVkLeft;
    case kCmdNumLock: return kVkNumLock;
    // Num7 gives kVkNumpad0 + 7. A parameter outside 0 to 9 gives 0.
    case kCmdNumDigit: return parameter >= 0 && parameter <= 9 ? kVkNumpad0 + parameter : 0;
    case kCmdNumDecimal: return kVkDecimal;
    case kCmdNumDivide: return kVkDivide;
    // NumEnter gives the same virtual key as Enter; nothing in the returned value marks it as the
    // keypad's.
    case kCmdNumEnter: return kVkReturn;
    case kCmdNumMult: return kVkMultiply;
    case kCmdNumPlus: return kVkAdd;
    case kCmdNumSub: return kVkSubtract;
    case kCmdPageDown: return kVkPageDown;
    case kCmdPageUp: return kVkPageUp;
    case kCmdPause: return kVkPause;
    case kCmdPrintScreen: return kVkPrintScreen;
    case kCmdRight: return kVkRight;
    case kCmdScrollLock: return kVkScrollLock;
    case kCmdShift: return kVkShift;
    case kCmdSpace: return kVkSpace;
    case kCmdTab: return kVkTab;
    case kCmdUp: return kVkUp;
    // In the table, WinL carries parameter 0 and WinR carries 1. Any other parameter gives 0.
    case kCmdWindowsKey: return parameter == 0 ? kVkLeftWin : parameter == 1 ? kVkRightWin : 0;
    // Operations such as kCmdWait or kCmdPasteText land here, and so does kCmdCharacterKey, whose
    // key depends on the keyboard layout.
    default: return 0;
    }
}

}  // namespace qx
