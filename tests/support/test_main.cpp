// Test entry point: Qt runs on its offscreen platform so that widget tests need no display.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The build tree's program folder (programs, stand-in libraries) and the sources, unless the caller names
    // others; a test binary run by hand then finds them too.
    setenv("QX_PROGRAM_DIR", QX_TEST_PROGRAM_DIR, 0);
    setenv("QX_SOURCE_DIR", QX_TEST_SOURCE_DIR, 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
