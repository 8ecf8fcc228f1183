#pragma once
// The public interface of the "DataTbl32" table control that "dtbl32.so" registers when it is loaded: its
// message numbers, option bits, column flags and attributes, selection targets, notification codes and the
// colour record. The programs include only this header and drive the control with window messages.
//
// Contract (what the programs rely on; everything else is the control's own business):
// - A table is a child window of class "DataTbl32". Rows are fixed-layout records: the column values in
//   column order, packed; an integer column (attributes kAttrInteger) is 4 bytes, a text column
//   (kAttrText) exactly its declared length (terminator included), an unbounded text column (kAttrUnbounded)
//   a pointer to a NUL-terminated text (the control keeps its own copy). Row records and colour records are
//   passed by address in lParam.
// - Results outside 0..31999 mean "none".
// - Notifications reach the parent as WM_COMMAND, code in the high word of wParam (the control's id in the
//   low word, 0 here) and the table's handle in lParam, sent synchronously.
#include "platform/window/gdi.h"
#include "platform/window/messages.h"

#include <cstdint>

namespace plat::dtbl {

constexpr const char* kClassName = "DataTbl32";
constexpr const char* kLibraryFile = "dtbl32.so";
// The library's attach entry, `int dtbl32_process_attach(int attach)`: 1 after loading registers the
// class, 0 before releasing takes it away.
constexpr const char* kAttachEntry = "dtbl32_process_attach";
using AttachEntry = int (*)(int);

// Messages, WM_USER + n.
constexpr MessageId kRefresh = WM_USER + 0;
constexpr MessageId kDeleteAllRows = WM_USER + 1;
constexpr MessageId kGetOptions = WM_USER + 2;
constexpr MessageId kSetOptions = WM_USER + 3;
constexpr MessageId kSetColumnCount = WM_USER + 8;
constexpr MessageId kGetColumnFlags = WM_USER + 9;
constexpr MessageId kSetColumnFlags = WM_USER + 10;
constexpr MessageId kSetColumnAttributes = WM_USER + 12;
constexpr MessageId kSetColumnLength = WM_USER + 14;
constexpr MessageId kSetColumnWidth = WM_USER + 16;
constexpr MessageId kSetColumnTitle = WM_USER + 20;
constexpr MessageId kGetTopRow = WM_USER + 32;
constexpr MessageId kSetTopRow = WM_USER + 33;
constexpr MessageId kGetCursorRow = WM_USER + 36;
constexpr MessageId kSetCursor = WM_USER + 38;
constexpr MessageId kSelect = WM_USER + 41;
constexpr MessageId kReadRow = WM_USER + 42;
constexpr MessageId kWriteRow = WM_USER + 43;
constexpr MessageId kAddRow = WM_USER + 44;
constexpr MessageId kDeleteRow = WM_USER + 45;
constexpr MessageId kSetCellColor = WM_USER + 54;
// A picture in the selected cell (wParam one of the kPicture values, 0 none), drawn centred over its text.
constexpr MessageId kSetCellPicture = WM_USER + 56;
constexpr MessageId kHighlightRow = WM_USER + 59;
constexpr MessageId kGetVisibleRows = WM_USER + 81;
constexpr MessageId kGetClickedRow = WM_USER + 83;
constexpr MessageId kGetClickedColumn = WM_USER + 84;
constexpr MessageId kSetTableColors = WM_USER + 97;
constexpr MessageId kSetRowColors = WM_USER + 98;
constexpr MessageId kSetNumberColors = WM_USER + 99;
constexpr MessageId kSetCellColors = WM_USER + 100;
constexpr MessageId kResetColors = WM_USER + 105;
constexpr MessageId kSetHeaderFont = WM_USER + 114;
constexpr MessageId kSetNumberFont = WM_USER + 115;
constexpr MessageId kSetCellFont = WM_USER + 121;
constexpr MessageId kSetRowHeight = WM_USER + 127;
constexpr MessageId kGetLastKey = WM_USER + 130;
constexpr MessageId kSetHeaderHeight = WM_USER + 141;
constexpr MessageId kScrollIntoView = WM_USER + 147;
constexpr MessageId kSetHeaderOption = WM_USER + 152;
constexpr MessageId kAnswerNotification = WM_USER + 171;
constexpr MessageId kSetScrollRows = WM_USER + 204;
// Not part of the original control's interface: the texts of column `wparam` are names of files (the system's
// bytes, UTF-8) rather than Windows-1252, and the control shows them as they are written.
constexpr MessageId kSetColumnNames = WM_USER + 0x3FE;

// Option bits (kGetOptions / kSetOptions).
constexpr std::uint32_t kOptionRowNumbers = 0x4000;
constexpr std::uint32_t kOptionVerticalScrollBar = 0x200000;
constexpr std::uint32_t kOptionPlain = 256;

// Column flags.
constexpr std::uint32_t kFlagTitled = 1;
constexpr std::uint32_t kFlagSized = 2;
constexpr std::uint32_t kFlagHidden = 32;
constexpr std::uint32_t kFlagRowNumbers = 66;
constexpr std::uint32_t kFlag322 = 322;
constexpr std::uint32_t kFlag2000 = 0x2000;

// Column attributes (kSetColumnAttributes).
constexpr std::uint32_t kAttrInteger = 131;
constexpr std::uint32_t kAttrText = 135;
constexpr std::uint32_t kAttrUnbounded = 149;

constexpr std::uint32_t kRowNumberColumn = 65531;

// Selection targets (kSelect: wParam column, lParam row).
constexpr LParam kAllRows = -2;
constexpr LParam kHeaderRow = -4;
constexpr WParam kWholeRow = 0xFFFFFFFFu;  // column value that selects a whole row

// kAddRow wParam.
constexpr WParam kAppend = 4;
constexpr WParam kInsertBefore = 0;

constexpr std::uint32_t kHeaderOption = 0x0E000000;

// Pictures a cell can show (kSetCellPicture).
constexpr WParam kPictureNone = 0;
constexpr WParam kPictureCheckMark = 1;

// Notification codes (high word of WM_COMMAND's wParam).
constexpr std::uint16_t kNotifyFocusGained = 4;
constexpr std::uint16_t kNotifyFocusLost = 5;
constexpr std::uint16_t kNotifyDoubleClick = 11;
constexpr std::uint16_t kNotifyDoubleClickPair = 18;
constexpr std::uint16_t kNotifyContextClick = 26;
constexpr std::uint16_t kNotifyClick = 28;
constexpr std::uint16_t kNotifyKey = 35;

// Clicked-row answers.
constexpr LResult kClickedHeader = -4;
constexpr LResult kClickedNoRow = -1;

// Four COLORREF values: background, text, highlighted background, highlighted text.
struct ColorRecord {
    ColorRef background = 0xFFFFFF;
    ColorRef text = 0;
    ColorRef highlight_background = 0x800000;
    ColorRef highlight_text = 0xFFFFFF;
    bool operator==(const ColorRecord&) const = default;
};
static_assert(sizeof(ColorRecord) == 16, "the colour record is 16 bytes");

}  // namespace plat::dtbl
