#pragma once
// Today's date shifted by a number of days, and the time now, in the user's formats: the captions of the
// Date and Time insertion items and the texts of the date and time commands of an expansion.
//
// All four share one buffer: a result stays valid only until the next call of any of them. nullptr means
// the text could not be made (a date outside the calendar's range, or a text longer than the buffer); the
// caller then inserts or shows nothing.

namespace qx {

const char* Short_Time_Text();  // without seconds
const char* Long_Time_Text();   // with seconds
const char* Short_Date_Text(long long day_offset);
const char* Long_Date_Text(long long day_offset);

}  // namespace qx
