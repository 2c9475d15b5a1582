// GoogleTest entry point for every test executable: a temporary home first, then a
// QApplication (widgets allowed; with a pinned font, so text measurements agree on every machine).
#include "support/ProbeRequestLock.h"
#include "support/TempHome.h"

#include <QFont>
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// ctest gives a test that needs a desktop one of the session's X servers (its resource
// "desktop", whose ids are "d" and the display number): it becomes the test's DISPLAY, and
// that of every program the test starts.
void takeTheDesktopCtestGave() {
    const QByteArray allocation = qgetenv("CTEST_RESOURCE_GROUP_0_DESKTOP");
    static const QByteArray prefix = "id:d";
    if (!allocation.startsWith(prefix))
        return;
    const QByteArray number = allocation.mid(prefix.size()).split(',').value(0);
    qputenv("DISPLAY", ":" + number);
}

} // namespace

int main(int argc, char** argv) {
    takeTheDesktopCtestGave();
#ifdef QUILLANE_TESTS_START_THE_PROGRAM
    // A test's own child (a test run again in a fresh process) starts no program, and waiting
    // for the lock behind a writer who waits for its parent would never end.
    if (qEnvironmentVariableIsEmpty("QUILLANE_TEST_CHILD"))
        quillane::test::ProbeRequestLock::shareForThisProcess();
#endif
    quillane::test::TempHome::current();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    QGuiApplication::setFont(font);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#ifdef QUILLANE_TESTS_USE_SOUND
    // Qt Multimedia's PulseAudio engine is taken apart in the libraries' static teardown while
    // its loop's thread still runs, and libpulse can abort there after every test has passed
    // ("Assertion 'm->io_events_please_scan == 0'"). The program's harness runs end the same way.
    quillane::test::TempHome::current().remove();
    std::fflush(nullptr);
    std::_Exit(result);
#endif
    return result;
}
