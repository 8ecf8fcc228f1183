#pragma once
// The vocabulary of command text: every name that may stand in a tag, with the output operation it becomes.
// A tag's code is the output operation id, so a parsed tag goes to the output engine without translation.
#include <cstddef>

namespace qx {

// Operation codes. Rows of the table that share a code differ by parameter (F1 to F24, Num0 to Num9, ...).
enum CommandCode : int {
    kCmdActivateWindow = 1,
    kCmdAddGlossaryEntry = 2,
    kCmdAlt = 3,
    kCmdApplication = 4,
    kCmdBackspace = 5,
    kCmdCancelResume = 6,
    kCmdCapsLock = 7,
    kCmdChangeCase = 9,      // 1 Capitalize, 2 Lowercase, 3 Uppercase
    kCmdCharacterKey = 10,   // the parameter is the character, folded to lower case
    kCmdCloseCurrentGlossary = 11,
    kCmdCtrl = 12,
    kCmdLongDate = 16,
    kCmdShortDate = 17,
    kCmdDelete = 18,
    kCmdDown = 19,
    kCmdEnd = 20,
    kCmdEnter = 22,
    kCmdEscape = 24,
    kCmdFunctionKey = 25,    // 1 to 24
    kCmdHome = 26,
    kCmdHookLoop = 27,
    kCmdInsert = 28,
    kCmdLaunch = 29,
    kCmdLeft = 30,
    kCmdLoadGlossary = 32,
    kCmdMaximizeClient = 33,
    kCmdMinimizeClient = 34,
    kCmdMinimizeQuillex = 35,
    kCmdNoAction = 36,
    kCmdNoCapitalization = 37,
    kCmdNoSpacing = 38,
    kCmdNumLock = 39,
    kCmdNumDigit = 40,       // 0 to 9
    kCmdNumDecimal = 41,
    kCmdNumDivide = 42,
    kCmdNumEnter = 43,
    kCmdNumMult = 44,
    kCmdNumPlus = 45,
    kCmdNumSub = 46,
    kCmdPageDown = 47,
    kCmdPageUp = 48,
    kCmdParagraph = 49,
    kCmdPasteRichText = 51,
    kCmdPasteText = 52,
    kCmdPause = 53,
    kCmdPickList = 54,       // 1 PickList, 2 QuickPick
    kCmdPlayText = 56,
    kCmdPostText = 57,
    kCmdPrintScreen = 58,
    kCmdRestoreClient = 59,
    kCmdRestoreQuillex = 60,
    kCmdResume = 61,
    kCmdRight = 62,
    kCmdRotate = 63,         // 1 to 5
    kCmdScrollLock = 64,
    kCmdScrollWheel = 65,
    kCmdShift = 67,
    kCmdSpace = 68,
    kCmdStop = 69,
    kCmdText = 70,           // also the code of a plain-text unit
    kCmdTab = 71,
    kCmdTap = 72,
    kCmdLongTime = 74,
    kCmdShortTime = 75,
    kCmdUp = 76,
    kCmdViewCurrentGlossary = 78,
    kCmdViewGlossary = 79,
    kCmdVolume = 80,         // 1 down, 2 mute, 3 up
    kCmdWait = 81,
    kCmdWindowsKey = 83,     // 0 left, 1 right
};

struct CommandRow {
    const char* name;
    int code;
    int parameter;
    bool takes_argument;
};

constexpr std::size_t kCommandRowCount = 112;

// The rows in their fixed order; a name is looked up in this order and the first match wins.
const CommandRow* Command_Table();

// True for the codes that are pressed as keys when they lead a tag (the character key included).
bool Is_Key_Command(int code);

// The virtual key of a key code, 0 for none: operations have none, and neither has a parameter outside its
// rows (WinL/WinR other than 0 or 1, say). A character key has none either: its key depends on the keyboard
// layout and is found when the character is typed.
int Command_To_Virtual_Key(int code, int parameter);

}  // namespace qx
