/*
 * Hands files to the desktop's default application and checks which of their later changes are
 * reported back. A shell script registered as the PDF viewer records the paths it is started with.
 * The test then makes the saves itself, giving each file a chosen modification date, while the
 * onSaved hook collects the address and date of each report. Markup::shared() is one object used
 * throughout, so the steps build on each other and the expected number of calls keeps growing.
 */
#include "editor/Markup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace quillane {
namespace {

// Runs the event loop until the condition holds or 15 seconds have passed. The condition is tested
// before the deadline, so one that already holds returns without waiting.
bool waitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(15000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending; the sleep keeps the loop from
        // spinning.
        QThread::msleep(5);
    }
    return true;
}

// A file that cannot be opened reads as empty, so a wait on the viewer's record simply goes on
// until the script has written it.
QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeWithDate(const QString& path, const QByteArray& bytes, const QDateTime& modified) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    // Bytes still buffered would reach the disk after setFileTime and move the date to the
    // present.
    file.flush();
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// A stand-in default application for PDFs, in this test's own XDG folders: it writes the
// arguments it was started with to a record file.
class StandInViewer {
public:
    // The folders come from QStandardPaths, so the XDG variables must already point at test
    // folders: an existing mimeapps.list there is truncated.
    StandInViewer() {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QDir().mkpath(data + "/applications");
        QDir().mkpath(config);
        record = dir.filePath("record");
        const QString script = dir.filePath("viewer.sh");
        put(script, "#!/bin/sh\necho \"$@\" >> '" + record + "'\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        put(data + "/applications/quillane-test-viewer.desktop",
            "[Desktop Entry]\nType=Application\nName=Test viewer\nExec=" + script + " %f\nMimeType=application/pdf;\n");
        put(config + "/mimeapps.list", "[Default Applications]\napplication/pdf=quillane-test-viewer.desktop\n");
    }
    QTemporaryDir dir;
    QString record;

private:
    static void put(const QString& path, const QString& text) {
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text.toUtf8());
    }
};

// None of these paths is created here, so the answer has to come from the name alone, whatever its
// case.
TEST(MarkupHandOff, pictures_and_pdfs_are_offered_by_their_extension) {
    struct Case {
        const char* name;
        bool offered;
    };
    const Case cases[] = {{"a.png", true}, {"b.JPEG", true}, {"c.pdf", true}, {"d.PDF", true},
                          {"e.txt", false}, {"f", false},    {"g.qqqz", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Markup::canEdit(QUrl::fromLocalFile(QStringLiteral("/tmp/") + c.name)), c.offered) << c.name;
}

TEST(MarkupHandOff, the_viewers_saves_reach_the_hook_once_per_new_date) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "the desktop's opener needs the test session's X server";
    StandInViewer viewer;
    QTemporaryDir folder;
    const QString first = folder.filePath("first.pdf");
    const QString second = folder.filePath("second.pdf");
    // Ten minutes back, so that the dates used below, at most 50 seconds later, cannot be mistaken
    // for the time of an ordinary write.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-600);
    writeWithDate(first, "%PDF-1.4 one", start);
    writeWithDate(second, "%PDF-1.4 two", start);

    struct Call {
        QUrl url;
        std::optional<QDateTime> date;
    };
    std::vector<Call> calls;
    Markup::shared().onSaved = [&](const QUrl& url) { calls.push_back({url, Markup::modified(url)}); };
    const QUrl firstUrl = QUrl::fromLocalFile(first);
    const QUrl secondUrl = QUrl::fromLocalFile(second);
    const auto sawDate = [&](const QDateTime& date) {
        return [&calls, date] { return !calls.empty() && calls.back().date == date; };
    };

    Markup::shared().openInPreview(firstUrl);
    ASSERT_TRUE(waitFor([&] { return readAll(viewer.record).contains(first); })) << "the stand-in viewer never started";

    // A sibling changing does not count; the viewer's save does.
    writeWithDate(folder.filePath("sibling.txt"), "x", start.addSecs(5));
    writeWithDate(first, "%PDF-1.4 one, marked", start.addSecs(10));
    ASSERT_TRUE(waitFor(sawDate(start.addSecs(10))));
    // One call covers both writes: the sibling added none, and the save counted once although it
    // truncates, writes and sets a date.
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].url, firstUrl);

    // Saved by renaming a new file over the old one, then touched without a new date.
    writeWithDate(first + ".tmp", "%PDF-1.4 one, marked again", start.addSecs(20));
    // std::rename replaces an existing target here, which QFile::rename refuses to do. The path
    // then names a different file on disk, and the watch has to follow it.
    ASSERT_EQ(std::rename(QFile::encodeName(first + ".tmp"), QFile::encodeName(first)), 0);
    ASSERT_TRUE(waitFor(sawDate(start.addSecs(20))));
    {
        QFile touched(first);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        touched.setFileTime(start.addSecs(20), QFileDevice::FileModificationTime);
    }
    // A missing report cannot be waited for, so a save with a new date follows the touch: the
    // total is 3 for dates 10, 20 and 30, and a reported touch would make it 4.
    writeWithDate(first, "%PDF-1.4 one, third", start.addSecs(30));
    ASSERT_TRUE(waitFor(sawDate(start.addSecs(30))));
    EXPECT_EQ(calls.size(), 3u);

    // A second hand-out ends the first watch.
    Markup::shared().openInPreview(secondUrl);
    ASSERT_TRUE(waitFor([&] { return readAll(viewer.record).contains(second); }));
    writeWithDate(first, "%PDF-1.4 one, unwatched", start.addSecs(40));
    writeWithDate(second, "%PDF-1.4 two, marked", start.addSecs(50));
    ASSERT_TRUE(waitFor(sawDate(start.addSecs(50))));
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls.back().url, secondUrl);

    // The file going away reports once, with its address.
    ASSERT_TRUE(QFile::remove(second));
    ASSERT_TRUE(waitFor([&] { return calls.size() == 5; }));
    EXPECT_EQ(calls.back().url, secondUrl);
    EXPECT_FALSE(calls.back().date.has_value());
    Markup::shared().stopWatching();
    // The hook holds a reference to the local calls, so it must not outlive this test.
    Markup::shared().onSaved = nullptr;
}

} // namespace
} // namespace quillane
