#pragma once
// The Reporter's private window messages, all sent (never posted) between its own windows with wParam 0.
#include "platform/window/messages.h"

namespace qx {

// Wizard: lParam 1 clients, 2 companies, 3 typists: that selection page is shown.
constexpr plat::MessageId kMsgSelectionPage = 0x1970;
// Wizard: lParam 1 columns, 2 headers, 3 totals, 4 titles: that page is shown.
constexpr plat::MessageId kMsgColumnPage = 0x1971;
// Main window: a report was applied; lParam is its index in the wizard's report box.
constexpr plat::MessageId kMsgReportApplied = 0x1972;
// Main window: lParam 1 "Current Rows", 2 "All Rows".
constexpr plat::MessageId kMsgRowsChoice = 0x1973;
// Wizard: lParam 1 to 6, the favourite slot the favourite button assigns.
constexpr plat::MessageId kMsgFavoriteSlot = 0x1974;
// Main window: the favourite slots changed; the favourite buttons are rebuilt.
constexpr plat::MessageId kMsgFavoritesChanged = 0x1975;

}  // namespace qx
