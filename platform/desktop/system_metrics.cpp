/*
 * Answers GetSystemMetrics-style queries from a fixed table of window-part sizes. The scroll-bar
 * width comes from its helper, and the virtual screen's origin and size come from
 * virtual_screen_rect(). Any unlisted index gives 0.
 */
#include "platform/desktop/system_metrics.h"

#include "platform/desktop/desktop.h"
#include "platform/window/gdi.h"

namespace plat {

int get_system_metrics(int index)
{
    switch (index) {
    case SM_CXVSCROLL: return vertical_scroll_bar_width();
    case SM_CYCAPTION: return 18;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CYMENU: return 19;
    case SM_CXMIN: return 112;
    case SM_CXFRAME: return 4;
    case SM_CYMIN: return 27;
    case SM_CXMINTRACK: return 136;
    case SM_CYMINTRACK: return 27;
    case SM_XVIRTUALSCREEN: return virtual_screen_rect().left;
    case SM_YVIRTUALSCREEN: return virtual_screen_rect().top;
    case SM_CXVIRTUALSCREEN: return virtual_screen_rect().width();
    case SM_CYVIRTUALSCREEN: return virtual_screen_rect().height();
    default: return 0;
    }
}

}  // namespace plat
