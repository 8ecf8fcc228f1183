#include "platform/qt/message_box_qt.h"

#include "platform/dialogs/message_box.h"
#include "platform/qt/ansi_text.h"

#include <QApplication>
#include <QGridLayout>
#include <QSpacerItem>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <memory>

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

constexpr const char* kAnswerProperty = "qx_answer";

// Room the window manager's frame takes from the title bar beside the title (its buttons and margins).
constexpr int kTitleBarRoom = 140;

// A title is one line: a caption that breaks its line (a box text's "...terminated:\n\n") shows its words
// joined by one space, without the line breaks a title bar would draw as unknown characters.
QString title_of(const MessageBoxCall& call)
{
    return QString::fromStdString(call.shown_caption()).simplified();
}

// A box is at least as wide as its title needs, so that the window manager shows the whole title.
void widen_for_title(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int wanted = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarRoom;
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

class QtMessageBoxes : public MessageBoxBackend {
public:
    int show(const MessageBoxCall& call) override
    {
        // Without a screen nobody can press a button: say it on standard error and take the default answer.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            std::fprintf(stderr, "%s: %s\n", title_of(call).toUtf8().constData(),
                         utf8_to_qstring_lines(call.shown_text()).toUtf8().constData());
            return message_box_default_answer(call.flags);
        }
        std::unique_ptr<QMessageBox> box(make_message_box(call));
        box->raise();
        box->activateWindow();
        box->exec();
        if (QAbstractButton* clicked = box->clickedButton())
            return clicked->property(kAnswerProperty).toInt();
        // Closed by the window manager: Windows answers Cancel when there is one, else the only button.
        const auto ids = message_box_buttons(call.flags);
        for (int id : ids)
            if (id == ID_CANCEL)
                return ID_CANCEL;
        return ids.front();
    }
};

}  // namespace

QMessageBox* make_message_box(const MessageBoxCall& call)
{
    auto* box = new QMessageBox(icon_of(call.flags), title_of(call), utf8_to_qstring_lines(call.shown_text()),
                                QMessageBox::NoButton, QApplication::activeWindow());
    box->setTextFormat(Qt::PlainText);
    // Every box of the system is modal for the whole program and comes to the front.
    box->setWindowModality(Qt::ApplicationModal);
    const auto ids = message_box_buttons(call.flags);
    const int def = message_box_default_answer(call.flags);
    QAbstractButton* cancel = nullptr;
    for (int id : ids) {
        QPushButton* b = box->addButton(button_text(id), button_role(id));
        b->setProperty(kAnswerProperty, id);
        if (id == def)
            box->setDefaultButton(b);
        if (id == ID_CANCEL)
            cancel = b;
    }
    if (cancel)
        box->setEscapeButton(cancel);
    else if (ids.size() == 1)
        box->setEscapeButton(box->buttons().front());
    if (call.flags & (MB_SETFOREGROUND | MB_TOPMOST))
        box->setWindowFlag(Qt::WindowStaysOnTopHint, (call.flags & MB_TOPMOST) != 0);
    widen_for_title(*box);
    return box;
}

void install_qt_message_boxes()
{
    static QtMessageBoxes backend;
    set_message_box_backend(&backend);
}

}  // namespace plat
