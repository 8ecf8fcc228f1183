#pragma once
// The glossary dialogs' list keys: Page Up, Page Down, Home, End, Up and Down typed in any control of the dialog
// move the highlight of its one list.
//
// Contract: `Dialog_List_Key_Row` answers the row the key moves the highlight to (within 0 and rows - 1), or -1
// when the key is not one of these or the list is empty.
namespace qx {

int Dialog_List_Key_Row(int key, int row, int rows, int page_rows);

}  // namespace qx
