#pragma once
// The Qt maker of table panels (core/tables/panel.h): a framed widget inside the owner's widget, registered as
// the panel's window. An owner without a widget gets a plain panel window.
namespace qx {

void Install_Qt_Panels();

}  // namespace qx
