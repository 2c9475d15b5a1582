/*
 * Puts different things at one request path and checks what RequestFile::read makes of them and
 * whether RequestFile::remove touches them. Read has three outcomes to tell apart: text, empty
 * text, and no value for what is absent or unreadable. Both calls have to pass over anything that
 * is not a regular file of the user's own, and read stops at RequestFile::cap bytes.
 */
#include "app/RequestFile.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillane;

namespace {

constexpr uid_t nobody = 65534;

QByteArray name(const QString& path) {
    return QFile::encodeName(path);
}

// Opening for writing empties a file that is already there, so the cases of one test can reuse the
// same path without leftovers from the case before.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Request files that do not count, each made in a folder of the test's own.
class RequestFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder = test::TempHome::current().path() + "/requests-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        request = folder + "/request";
        target = folder + "/target";
        // The target holds a well-formed request on purpose: a read that followed a link to it
        // would return this text and fail the test, instead of failing for some other reason.
        ASSERT_TRUE(writeFile(target, "/home/me/report.txt\n"));
    }
    void TearDown() override { QDir(folder).removeRecursively(); }

    // What lies at the request path, without following a link: its type bits, 0 when nothing.
    mode_t kindAtRequest() const {
        struct stat status {};
        return ::lstat(name(request).constData(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
    }

    QString folder, request, target;
};

} // namespace

TEST_F(RequestFiles, AnOwnRegularFileIsReadAndRemoved) {
    ASSERT_TRUE(writeFile(request, "/home/me/report.txt\nask\n"));
    EXPECT_EQ(RequestFile::read(request), "/home/me/report.txt\nask\n");
    RequestFile::remove(request);
    EXPECT_EQ(kindAtRequest(), 0u);
}

TEST_F(RequestFiles, AnEmptyFileIsEmptyTextAndOneThatIsNotUtf8IsUnreadable) {
    ASSERT_TRUE(writeFile(request, ""));
    // A null QString equals an empty one, so this asks for a value that is empty; std::nullopt
    // would not match.
    EXPECT_EQ(RequestFile::read(request), QString());
    ASSERT_TRUE(writeFile(request, "report\xff\xfe"));
    EXPECT_EQ(RequestFile::read(request), std::nullopt);
}

TEST_F(RequestFiles, WhatIsNoRegularFileIsAbsentAndLeftAlone) {
    struct Case {
        const char* name;
        std::function<bool(const QString& request, const QString& target)> make;
        mode_t kind;
    };
    const Case cases[] = {
        {"a link to an own file",
         [](const QString& at, const QString& to) {
             return ::symlink(name(to).constData(), name(at).constData()) == 0;
         },
         S_IFLNK},
        {"a dangling link",
         [](const QString& at, const QString& to) {
             return ::symlink(name(to + ".gone").constData(), name(at).constData()) == 0;
         },
         S_IFLNK},
        {"a FIFO, which must not wait for a writer",
         [](const QString& at, const QString&) {
             return ::mkfifo(name(at).constData(), 0600) == 0;
         },
         S_IFIFO},
        {"a folder", [](const QString& at, const QString&) { return QDir().mkdir(at); }, S_IFDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make(request, target));
        EXPECT_EQ(RequestFile::read(request), std::nullopt);
        RequestFile::remove(request);
        // A removed entry would give 0, and one replaced by a regular file S_IFREG, so both differ
        // from the kind that was made.
        EXPECT_EQ(kindAtRequest(), c.kind) << "it was removed or replaced";
        EXPECT_EQ(readFile(target), "/home/me/report.txt\n")
            << "what a link points to is untouched";
        // The path must be free again, because symlink, mkfifo and mkdir all fail on an existing
        // name. isDir follows links, but the only links here lead to a regular file or to nothing,
        // so they are unlinked and not descended into.
        QFileInfo(request).isDir() ? (void)QDir(request).removeRecursively()
                                   : (void)::unlink(name(request).constData());
    }
}

TEST_F(RequestFiles, AnotherUsersFileIsAbsentAndLeftAlone) {
    ASSERT_TRUE(writeFile(request, "/home/me/report.txt\n"));
    if (::chown(name(request).constData(), nobody, nobody) != 0)
        GTEST_SKIP() << "only root can make a file that another user owns";
    // A process that may give files away can usually open them all the same, so it is the owner,
    // not a refused open, that has to make the file count as absent.
    EXPECT_EQ(RequestFile::read(request), std::nullopt);
    RequestFile::remove(request);
    EXPECT_EQ(kindAtRequest(), mode_t(S_IFREG));
}

// A stray file at the request path may be huge: only its first bytes are read, and of those
// only the lines that end within them.
TEST_F(RequestFiles, OnlyWholeLinesWithinTheCapAreRead) {
    constexpr qint64 gigabyte = qint64(1) << 30;
    struct Case {
        const char* name;
        QByteArray bytes;
        qint64 sparseSize; // the file is stretched to this size with a hole; 0: left as written
        std::optional<QString> read;
    };
    const QByteArray longLine = QByteArray(RequestFile::cap + 10, 'a') + '\n';
    // In the cut-line case the first line takes 20 bytes and the b's cap - 21, which makes cap -
    // 1. The first byte of the two-byte character is then the last one within the cap and its
    // second byte lies outside, so the cut runs through a character and must not make the whole
    // file count as invalid UTF-8. The last case ends exactly at the cap: nothing was cut off, so
    // its line counts without a line end.
    const Case cases[] = {
        {"a request followed by a gigabyte of nothing", "/home/me/report.txt\nask\n", gigabyte,
         QString("/home/me/report.txt\nask\n")},
        {"a gigabyte of nothing", "", gigabyte, std::nullopt},
        {"a first line that ends past the cap", longLine, 0, std::nullopt},
        {"lines past the cap are left out", "/home/me/report.txt\n" + longLine, 0,
         QString("/home/me/report.txt\n")},
        {"a line cut by the cap is left out whole, its last character too",
         "/home/me/report.txt\n" + QByteArray(RequestFile::cap - 21, 'b') + "\xc3\xa9\n", 0,
         QString("/home/me/report.txt\n")},
        {"exactly the cap, without a line end", QByteArray(RequestFile::cap, 'c'), 0,
         QString(RequestFile::cap, 'c')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(request, c.bytes));
        if (c.sparseSize > 0) {
            // The added part reads as zero bytes and takes up next to no disk space. It holds no
            // line end, so the 24 bytes of the first case stay the only whole lines.
            ASSERT_EQ(::truncate(name(request).constData(), c.sparseSize), 0);
        }
        EXPECT_EQ(RequestFile::read(request), c.read);
    }
}
