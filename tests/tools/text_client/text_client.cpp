// A text window in a process of its own for the X11 tests: it shows one plain-text editor and reports on standard
// output "READY <window id in hex>" once its window is on the screen, "TEXT <hex of the UTF-8 text>" after every
// change, "KEY <combination>" for each key pressed with Ctrl and "FOCUS 1" / "FOCUS 0" as the editor gains and
// loses the keyboard focus (a dead key typed before the gain reaches no input method), so a test can wait for
// what arrived without looking at the screen.
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QTimer>
#include <cstdio>

namespace {

void report(const char* tag, const QByteArray& value)
{
    std::printf("%s %s\n", tag, value.isEmpty() ? "-" : value.constData());
    std::fflush(stdout);
}

class Editor : public QPlainTextEdit {
public:
    Editor()
    {
        // One report for a burst of changes: a long text typed key by key would otherwise write its whole
        // length once per key.
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (pending_)
                return;
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                report("TEXT", toPlainText().toUtf8().toHex());
            });
        });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->modifiers() & Qt::ControlModifier)
            report("KEY", QKeySequence(event->keyCombination()).toString(QKeySequence::PortableText).toUtf8());
        // QX_TEST_PASTE_LATE_MS: a paste reads the clipboard that much later, as a busy program gets to it.
        static const int late = qEnvironmentVariableIntValue("QX_TEST_PASTE_LATE_MS");
        if (late > 0 && event->matches(QKeySequence::Paste)) {
            QTimer::singleShot(late, this, [this] { paste(); });
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QPlainTextEdit::focusInEvent(event);
        report("FOCUS", "1");
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QPlainTextEdit::focusOutEvent(event);
        report("FOCUS", "0");
    }

    void showEvent(QShowEvent* event) override
    {
        QPlainTextEdit::showEvent(event);
        QTimer::singleShot(0, this, [this] {
            report("READY", QByteArray::number(static_cast<qulonglong>(window()->winId()), 16));
        });
    }

private:
    bool pending_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Editor editor;
    editor.setWindowTitle(argc > 1 ? QString::fromUtf8(argv[1]) : QStringLiteral("Text client"));
    editor.resize(640, 400);
    editor.show();
    return app.exec();
}
