// "dtbl32.so": registers the "DataTbl32" window class in the platform's one window system while the library
// is loaded, as the outside library does, and takes it away again when the library is released. A C++
// library with Qt in it cannot count on being unloaded by dlclose, so the loader calls the library's
// attach entry after loading it and before releasing it instead of relying on static constructors.
#include "platform/libs/dtbl32/dtbl32.h"
#include "platform/libs/dtbl32/qt/table_view.h"
#include "platform/libs/dtbl32/table_control.h"

namespace plat::dtbl {
namespace {

WindowProc make_table(Hwnd self, const WindowSpec& spec)
{
    auto control = std::make_shared<TableControl>(self, spec.parent);
    control->model().client_width = spec.rect.width();
    control->model().client_height = spec.rect.height();
    attach_table_widget(control, spec);
    return [control](Hwnd, MessageId message, WParam wparam, LParam lparam) {
        return control->handle(message, wparam, lparam);
    };
}

}  // namespace
}  // namespace plat::dtbl

extern "C" __attribute__((visibility("default"))) int dtbl32_process_attach(int attach)
{
    if (attach)
        return plat::register_class(plat::dtbl::kClassName, plat::dtbl::make_table) ? 1 : 0;
    plat::unregister_class(plat::dtbl::kClassName);
    return 1;
}
