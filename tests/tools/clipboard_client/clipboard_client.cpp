// A program of its own on the X11 tests' server that owns or reads the CLIPBOARD, so that a test can have a
// person's copy held by another process than the one that keeps it. Each run reports on standard output:
// - "own": puts the person's copy on the clipboard (plain text, HTML and a format of its own), says "OWNED" and
//   serves it until it is ended.
// - "borrow": as a command of quillex that uses the clipboard for its own work, through the platform's clipboard:
//   keeps what the clipboard holds, puts its own text there, puts the kept copy back, says "RETURNED" and then
//   serves that copy until it is ended.
// - "read": says "FORMAT <type> <hex of the bytes>" for each format the clipboard offers, then "END", and ends.
// - "poll": reads the clipboard's text every 200 ms, as a clipboard manager keeps every new text, says "POLLING"
//   once it has read it the first time, and goes on until it is ended.
#include "platform/clipboard/clipboard.h"
#include "platform/qt/clipboard_qt.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTimer>
#include <cstdio>
#include <cstring>

namespace {

void say(const QByteArray& line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "";
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (std::strcmp(mode, "own") == 0) {
        auto* mime = new QMimeData;
        mime->setText(QString::fromUtf8("blood pressure 120/80 \xCE\xA9"));
        mime->setHtml(QStringLiteral("<b>blood</b> pressure 120/80"));
        mime->setData(QStringLiteral("application/x-person-own"), QByteArray("\x01\x02kept", 6));
        clipboard->setMimeData(mime);
        QTimer::singleShot(0, [] { say("OWNED"); });
        return app.exec();
    }
    if (std::strcmp(mode, "borrow") == 0) {
        plat::install_qt_clipboard();
        const plat::KeptClipboard kept = plat::KeptClipboard::take();
        if (plat::open_clipboard(0)) {
            plat::empty_clipboard();
            plat::set_clipboard_data(plat::CF_TEXT, "the client's document");
            plat::close_clipboard();
        }
        say(clipboard->text() == QStringLiteral("the client's document") ? "BORROWED" : "NOT BORROWED");
        kept.put_back();
        QTimer::singleShot(0, [] { say("RETURNED"); });
        return app.exec();
    }
    if (std::strcmp(mode, "poll") == 0) {
        auto* timer = new QTimer(&app);
        bool said = false;
        QObject::connect(timer, &QTimer::timeout, [clipboard, &said] {
            // In the target most programs paste from.
            if (const QMimeData* mime = clipboard->mimeData())
                mime->data(QStringLiteral("UTF8_STRING"));
            if (!said)
                say("POLLING");
            said = true;
        });
        timer->start(200);
        return app.exec();
    }
    if (std::strcmp(mode, "read") == 0) {
        if (const QMimeData* mime = clipboard->mimeData())
            for (const QString& type : mime->formats())
                say("FORMAT " + type.toUtf8() + " " + mime->data(type).toHex());
        say("END");
        return 0;
    }
    return 2;
}
