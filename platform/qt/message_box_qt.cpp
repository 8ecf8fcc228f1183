#include "platform/qt/message_box_qt.h"

#include "platform/dialogs/message_box.h"
#include "platform/qt/ansi_text.h"
#include "platform/text/codepage.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace plat {

namespace {

QString button_text(int id)
{
    switch (id) {
    case ID_OK: return QStringLiteral("OK");
    case ID_CANCEL: return QStringLiteral("Cancel");
    case ID_ABORT: return QStringLiteral("&Abort");
    case ID_RETRY: return QStringLiteral("&Retry");
    case ID_IGNORE: return QStringLiteral("&Ignore");
    case ID_YES: return QStringLiteral("&Yes");
    case ID_NO: return QStringLiteral("&No");
    default: return QStringLiteral("OK");
    }
}

QMessageBox::ButtonRole button_role(int id)
{
    switch (id) {
    case ID_CANCEL: return QMessageBox::RejectRole;
    case ID_NO: return QMessageBox::NoRole;
    case ID_YES: return QMessageBox::YesRole;
    default: return QMessageBox::AcceptRole;
    }
}

QMessageBox::Icon icon_of(unsigned flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

class QtMessageBoxes : public MessageBoxBackend {
public:
    int show(const MessageBoxCall& call) override
    {
        // Without a screen nobody can press a button: say it on standard error and take the default answer.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            std::fprintf(stderr, "%s: %s\n", plat::cp1252_to_utf8(call.caption).c_str(),
                         plat::cp1252_to_utf8(call.text).c_str());
            return message_box_default_answer(call.flags);
        }
        std::string text = call.text;
        std::string clean;
        for (char c : text)
            if (c != '\r')
                clean += c;
        QMessageBox box(icon_of(call.flags), to_qstring(call.caption), to_qstring(clean), QMessageBox::NoButton,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        // Every box of the system is modal for the whole program and comes to the front.
        box.setWindowModality(Qt::ApplicationModal);
        auto ids = message_box_buttons(call.flags);
        int def = message_box_default_answer(call.flags);
        std::vector<std::pair<QAbstractButton*, int>> buttons;
        for (int id : ids) {
            QPushButton* b = box.addButton(button_text(id), button_role(id));
            buttons.emplace_back(b, id);
            if (id == def)
                box.setDefaultButton(b);
        }
        bool has_cancel = false;
        for (auto& [b, id] : buttons)
            if (id == ID_CANCEL) {
                box.setEscapeButton(b);
                has_cancel = true;
            }
        if (!has_cancel && ids.size() == 1)
            box.setEscapeButton(buttons.front().first);
        if (call.flags & (MB_SETFOREGROUND | MB_TOPMOST))
            box.setWindowFlag(Qt::WindowStaysOnTopHint, (call.flags & MB_TOPMOST) != 0);
        box.raise();
        box.activateWindow();
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        for (auto& [b, id] : buttons)
            if (b == clicked)
                return id;
        // Closed by the window manager: Windows answers Cancel when there is one, else the only button.
        return has_cancel ? ID_CANCEL : ids.front();
    }
};

}  // namespace

void install_qt_message_boxes()
{
    static QtMessageBoxes backend;
    set_message_box_backend(&backend);
}

}  // namespace plat
