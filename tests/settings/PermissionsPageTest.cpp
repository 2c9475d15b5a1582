/*
 * Shows the permissions page on the desktop the tests run on and compares its rows with what is
 * known to be there, then tries the diagnostics commands. A private bus lets the notification
 * service start and stop during the test. Readings begin with show(), end with hide() and arrive
 * later, so the checks wait for them. The export is tried on an impossible path and on a good one,
 * with a timer answering the message box.
 */
#include "settings/PermissionsPage.h"

#include "core/QuillaneLog.h"
#include "notes/PrivateBus.h"
#include "platform/DesktopNotifications.h"
#include "settings/PillButton.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quillane;
using Row = PermissionsPage::Row;

// The permission rows read what stands in for each permission on this desktop, only while
// the page shows; the diagnostics commands write, copy and report failure.

namespace {

TEST(PermissionsPage, RowsShowTheRealDesktopAndTheNotificationServiceComesAndGoes) {
    // Outlives the page, which is declared after it and holds a connection to it.
    test::PrivateBus bus;
    ASSERT_TRUE(bus.failure().isEmpty()) << bus.failure().toStdString();
    PermissionsPage page;
    // Given before show(), because showing starts the reading.
    page.setBus(bus.connect());
    EXPECT_FALSE(page.isReading());
    page.show();
    EXPECT_TRUE(page.isReading());
    QSignalSpy read(&page, &PermissionsPage::statesRead);
    ASSERT_TRUE(read.wait(5000));
    // The test desktop: Xvfb has XTEST and a readable root window, PulseAudio a test-tone source.
    EXPECT_TRUE(page.isGranted(Row::accessibility));
    EXPECT_TRUE(page.isGranted(Row::screenRecording));
    EXPECT_TRUE(page.isGranted(Row::microphone));
    EXPECT_FALSE(page.isGranted(Row::notifications));
    EXPECT_EQ(page.stateText(Row::notifications), "Not granted");
    EXPECT_FALSE(page.noteOf(Row::notifications)->isHidden());
    EXPECT_TRUE(page.noteOf(Row::accessibility)->isHidden());

    ASSERT_TRUE(bus.startMock("notification_daemon", DesktopNotifications::serviceName)) << bus.failure().toStdString();
    // The page has to notice the service by itself, so its row is polled; the same holds for the
    // loss of the service below.
    QTRY_VERIFY_WITH_TIMEOUT(page.isGranted(Row::notifications), 5000);
    EXPECT_EQ(page.stateText(Row::notifications), "Granted");
    bus.stopMock(DesktopNotifications::serviceName);
    QTRY_VERIFY_WITH_TIMEOUT(!page.isGranted(Row::notifications), 5000);

    page.hide();
    EXPECT_FALSE(page.isReading());
}

TEST(PermissionsPage, CopyLogsPutsTheWholeLogOnTheClipboard) {
    QuillaneLog::write("a line the diagnostics copy");
    // Flushed first, so that the line just written is part of the log when the page reads it.
    QuillaneLog::flush();
    PermissionsPage page;
    QTest::mouseClick(page.copyLogsButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QuillaneLog::allText());
    EXPECT_TRUE(QApplication::clipboard()->text().contains("a line the diagnostics copy"));
}

TEST(PermissionsPage, AnExportThatCannotBeWrittenSaysWhyAndOneThatCanLeavesTheFile) {
    QTemporaryDir dir;
    // A file where the folder should be: no one can write below it, root included.
    const QString locked = dir.path() + "/not a folder";
    QFile blocker(locked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PermissionsPage page;
    QString title;
    QString reason;
    QTimer reader;
    reader.setInterval(30);
    // The message box blocks exportDiagnostics() in an event loop of its own, so the test cannot
    // go on to close it. This timer keeps firing inside that loop, takes the texts and accepts the
    // box; while no box is up a tick does nothing.
    QObject::connect(&reader, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->text();
            reason = box->informativeText();
            box->accept();
        }
    });
    reader.start();
    page.exportDiagnostics(locked + "/" + PermissionsPage::proposedName());
    EXPECT_EQ(title, "Could not export the diagnostics");
    EXPECT_FALSE(reason.isEmpty());
    // The failed export must leave the blocking file as it was, at zero bytes.
    EXPECT_EQ(QFileInfo(locked).size(), 0);

    // Cleared so that an empty title after the second export shows that no box came up.
    title.clear();
    const QString path = dir.path() + "/" + PermissionsPage::proposedName();
    page.exportDiagnostics(path);
    EXPECT_TRUE(title.isEmpty());
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    EXPECT_TRUE(PermissionsPage::proposedName().startsWith("Quillane诊断包-"));
    EXPECT_TRUE(PermissionsPage::proposedName().endsWith(".txt"));
}

} // namespace
