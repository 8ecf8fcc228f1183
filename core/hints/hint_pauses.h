#pragma once
// Long hint pauses while a dialog is open. `Set_Long_Hint_Pauses` saves the application's pauses and sets
// 500 ms before a hint and 20000 ms of showing it; `Restore_Hint_Pauses` puts the saved ones back. One pair of
// saved values exists: the calls are not nested.
namespace qx {

void Set_Long_Hint_Pauses();
void Restore_Hint_Pauses();

}  // namespace qx
