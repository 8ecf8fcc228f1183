// quillex: the main program's entry.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::fprintf(stderr, "quillex: no display found; running on Qt's offscreen platform\n");
    }
    QApplication app(argc, argv);
    return 0;
}
