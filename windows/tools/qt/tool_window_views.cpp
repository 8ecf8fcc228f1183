/*
 * Centres each tool dialog on its screen when shown, and installs runners that show each tool
 * window as a modal Qt dialog built over the object its Show_ routine passes.
 */
#include "windows/tools/qt/tool_window_views.h"

#include <QScreen>

namespace qx {

void CentredDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // With no screen the dialog stays where it is. For example, a 1920x1040 area at the origin and
    // a 428x245 dialog give move(959 - 213, 519 - 122) = (746, 397).
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void Install_Qt_Tool_Windows()
{
    // Each view lives on the stack only while exec() runs, so the runner returns after the dialog
    // closes; the About runner ignores the window handle.
    Set_Productivity_Runner([](TProductivity_form& form) {
        ProductivityView view(form);
        view.exec();
    });
    Set_Tip_Runner([](TTip_Form& form) {
        TipView view(form);
        view.exec();
    });
    Set_About_Runner([](const AboutTexts& texts, plat::Hwnd) {
        AboutView view(texts);
        view.exec();
    });
    Set_Client_Configurator_Runner([](TClientConfigForm& form) {
        ClientConfiguratorView view(form);
        view.exec();
    });
}

}  // namespace qx
