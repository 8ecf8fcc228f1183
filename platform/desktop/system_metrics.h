#pragma once
// The system metrics the programs compute with (GetSystemMetrics). The sizes of window parts are a fixed
// table, the same everywhere, so that layouts and tests agree; the virtual screen comes from the desktop's
// monitors.
//
// Contract: an index the table does not hold answers 0. Safe from any thread.
namespace plat {

constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXMIN = 28;
constexpr int SM_CXFRAME = 32;  // the sizing border of a window
constexpr int SM_CYMIN = 29;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;

int get_system_metrics(int index);

}  // namespace plat
