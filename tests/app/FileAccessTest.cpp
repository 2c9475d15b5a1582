#include "app/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <QTemporaryDir>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quillane;

namespace {

constexpr uid_t nobody = 65534;

class FileAccessOnDisk : public ::testing::Test {
protected:
    // A fatal failure here keeps gtest from running the test body, so no test works with a folder
    // that could not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& name) const { return dir.filePath(name); }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(path(name)); }

    // The file is closed, and its bytes written out, when the local QFile goes out of scope on
    // return. The check is an EXPECT because gtest's ASSERT macros need a function that returns
    // void.
    QString writeFile(const QString& name, const QByteArray& bytes = "hello") {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // canOpen() on another thread, answering false when it does not come back in time.
    std::optional<bool> canOpenWithin(const QUrl& target, int ms) {
        // The launch policy matters: a deferred call would not start by itself, and wait_for()
        // would then report it as deferred, not ready. The URL is captured by value so the thread
        // does not depend on the caller's reference.
        auto answer = std::async(std::launch::async, [target] { return FileAccess::canOpen(target); });
        if (answer.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready)
            return answer.get();
        // Stuck opening a FIFO: a writer lets the open return so the thread can end.
        const int writer = ::open(QFile::encodeName(target.toLocalFile()).constData(),
                                  O_WRONLY | O_NONBLOCK);
        // The writer stays open until the thread is done. Without it the test would hang here, or
        // in the future's destructor, which also waits for a thread started by std::async.
        // O_NONBLOCK keeps the writer itself from waiting when nobody reads.
        answer.wait();
        if (writer >= 0)
            ::close(writer);
        return std::nullopt;
    }

    QTemporaryDir dir;
};

// Runs `check` with the file-system identity of an ordinary user, so that permissions apply
// even when the tests run as root (a changed fsuid drops the override capabilities).
template <typename Check>
auto asOrdinaryUser(Check check) {
    // On Linux the fsuid belongs to the thread, so the change is made on a thread of its own and
    // the test's thread keeps its identity. The get() below blocks until the check is done, which
    // lets the check capture locals by reference.
    return std::async(std::launch::async, [check] {
               const bool root = ::geteuid() == 0;
               if (root)
                   ::setfsuid(nobody);
               auto result = check();
               if (root)
                   ::setfsuid(0);
               return result;
           })
        .get();
}

} // namespace

TEST_F(FileAccessOnDisk, OrdinaryFilesAndFoldersOpenOthersDoNot) {
    writeFile("note.txt");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_TRUE(QFile::link(path("note.txt"), path("link.txt")));
    // The first argument is the target: gone.txt is never created, so this link leads nowhere.
    ASSERT_TRUE(QFile::link(path("gone.txt"), path("dangling.txt")));
    struct Case {
        const char* what;
        QUrl url;
        bool opens;
    };
    const Case cases[] = {
        {"a readable file", url("note.txt"), true},
        {"a folder", url("folder"), true},
        {"a link to a readable file", url("link.txt"), true},
        {"a missing file", url("missing.txt"), false},
        {"a link to nothing", url("dangling.txt"), false},
        {"a device", QUrl::fromLocalFile("/dev/null"), false},
        {"a web address", QUrl("https://example.com/note.txt"), false},
        {"an empty URL", QUrl(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileAccess::canOpen(c.url), c.opens) << c.what;
}

TEST_F(FileAccessOnDisk, FifoAndSocketAreBlockedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    const std::optional<bool> fifo = canOpenWithin(url("pipe"), 2000);
    ASSERT_TRUE(fifo.has_value()) << "asking about a FIFO waited for a writer";
    EXPECT_FALSE(*fifo);

    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(path("sock"));
    // Strictly less, so that at least one byte of the zeroed sun_path remains as the terminator
    // after the copy.
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), socketPath.size());
    // Binding is what creates the socket file; nobody has to listen on it for the question to make
    // sense.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(canOpenWithin(url("sock"), 2000), std::optional<bool>(false));
    ::close(sock);
}

TEST_F(FileAccessOnDisk, FirstBlockedIsTheFirstInListOrder) {
    writeFile("kept.txt");
    writeFile("deleted.txt");
    ASSERT_TRUE(QFile::remove(path("deleted.txt")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);

    // Two entries are blocked here, and the answer has to be the one listed earlier; with
    // deleted.txt left out below, the answer moves on to the pipe.
    EXPECT_EQ(FileAccess::firstBlocked({url("kept.txt"), url("deleted.txt"), url("pipe")}),
              url("deleted.txt"));
    EXPECT_EQ(FileAccess::firstBlocked({url("kept.txt"), url("pipe")}), url("pipe"));
    EXPECT_EQ(FileAccess::firstBlocked({url("kept.txt")}), std::nullopt);
    EXPECT_EQ(FileAccess::firstBlocked({}), std::nullopt);
}

TEST_F(FileAccessOnDisk, ExistingFolderAndFileThatRefuseOpeningAreBlocked) {
    // In a folder anyone may look into, so that only the open itself is refused.
    QTemporaryDir open(QDir::tempPath() + "/quillane-access-XXXXXX");
    ASSERT_TRUE(open.isValid());
    // QTemporaryDir makes its folder accessible to the owner alone, which would hide the entries
    // from the other identity and make them look missing.
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0755), 0);
    ASSERT_TRUE(QDir(open.path()).mkdir("closed"));
    const QString closed = open.filePath("closed");
    const QString secret = open.filePath("secret.txt");
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0), 0);

    const auto answers = asOrdinaryUser([&] {
        // Asked under the same identity as the two opens: it shows that the folder is visible, so
        // a refusal comes from its permissions and not from a missing path.
        return std::pair{QFileInfo::exists(closed) && QFileInfo(closed).isDir(),
                         std::pair{FileAccess::canOpen(QUrl::fromLocalFile(closed)),
                                   FileAccess::canOpen(QUrl::fromLocalFile(secret))}};
    });
    ::chmod(QFile::encodeName(closed).constData(), 0755);
    EXPECT_TRUE(answers.first) << "the folder is there for anyone to see";
    EXPECT_FALSE(answers.second.first) << "a folder that cannot be opened";
    EXPECT_FALSE(answers.second.second) << "a file that cannot be opened";
}
