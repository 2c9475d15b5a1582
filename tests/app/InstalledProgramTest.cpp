#include "app/RunningApp.h"
#include "support/X11Peer.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quillane::test;

namespace {

const QStringList modules = {"cld2", "ffmpeg", "fftw", "gsettings", "keychain", "pdf", "zxing"};

// `cmake --install` of this build into `prefix`; empty when it worked, else what it said.
QString installInto(const QString& prefix) {
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QUILLANE_CMAKE_COMMAND, {"--install", QUILLANE_BUILD_FOLDER, "--prefix", prefix});
    if (!install.waitForFinished(120000))
        return "cmake --install did not finish";
    if (install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0)
        return QString::fromUtf8(install.readAll());
    return {};
}

// The key=value lines of a desktop entry's main group.
QHash<QString, QString> desktopEntry(const QString& path) {
    QHash<QString, QString> keys;
    const QStringList lines = QString::fromUtf8(RunningApp::readFile(path)).split('\n');
    for (const QString& line : lines)
        if (line.contains('='))
            keys.insert(line.section('=', 0, 0), line.section('=', 1));
    return keys;
}

// The paths of this process's mapped files that name a module of ours.
QStringList mappedModules(qint64 pid) {
    QStringList found;
    const QStringList lines =
        QString::fromUtf8(RunningApp::readFile(QString("/proc/%1/maps").arg(pid))).split('\n');
    for (const QString& line : lines) {
        const QString path = line.section(' ', -1);
        if (path.contains("libquillane_") && !found.contains(path))
            found << path;
    }
    return found;
}

// The programs this process has started and that still run.
QStringList childPrograms(qint64 pid) {
    QStringList programs;
    const QString tasks = QString("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString children = QString::fromUtf8(RunningApp::readFile(tasks + "/" + task + "/children"));
        for (const QString& child : children.split(' ', Qt::SkipEmptyParts))
            programs << QFileInfo(QString("/proc/%1/exe").arg(child)).symLinkTarget();
    }
    return programs;
}

class InstalledProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new QTemporaryDir;
        installFailure_ = installInto(prefix_->path());
    }
    static void TearDownTestSuite() {
        delete prefix_;
        prefix_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(installFailure_, QString()); }

    static QString installed(const QString& relative) { return prefix_->path() + "/" + relative; }

    static inline QTemporaryDir* prefix_ = nullptr;
    static inline QString installFailure_;
};

} // namespace

TEST_F(InstalledProgram, lays_out_the_program_its_modules_menu_entry_icon_and_licence) {
    EXPECT_TRUE(QFileInfo(installed("bin/quillane")).isExecutable());
    EXPECT_TRUE(QFileInfo(installed("lib/quillane/quillane-reader")).isExecutable());
    for (const QString& module : modules)
        EXPECT_TRUE(QFileInfo::exists(installed("lib/quillane/libquillane_" + module + ".so"))) << module.toStdString();
    EXPECT_TRUE(RunningApp::readFile(installed("share/doc/quillane/copyright")).contains("GNU GENERAL PUBLIC LICENSE"));
    EXPECT_TRUE(RunningApp::readFile(installed("share/doc/quillane/NOTICES.txt")).contains("Poppler"));

    QSvgRenderer icon(installed("share/icons/hicolor/scalable/apps/quillane.svg"));
    EXPECT_TRUE(icon.isValid());
    EXPECT_EQ(icon.defaultSize(), QSize(128, 128));

    const QHash<QString, QString> entry = desktopEntry(installed("share/applications/quillane.desktop"));
    EXPECT_EQ(entry.value("Type"), "Application");
    EXPECT_EQ(entry.value("Exec"), "quillane");
    EXPECT_EQ(entry.value("Icon"), "quillane");
    EXPECT_EQ(entry.value("Categories"), "Utility;");
    EXPECT_EQ(entry.value("Name"), "Quillane");
    for (const char* key : {"Name[zh_CN]", "Comment", "Comment[zh_CN]", "GenericName", "GenericName[zh_CN]"})
        EXPECT_FALSE(entry.value(key).isEmpty()) << key;
}

// The installed program starts on its own (nothing of the build tree needed), and the modules
// it opens and the reader it starts come from the prefix's lib/quillane/: a copied picture is
// looked at for a QR code and read for text.
TEST_F(InstalledProgram, starts_and_opens_its_modules_from_the_prefix) {
    requireDisplay();
    X11Lock lock;
    RunningApp app("installed");
    app.start({}, installed("bin/quillane"));
    ASSERT_TRUE(app.waitForLog("App launched")) << app.process().readAll().toStdString();

    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString source = app.home() + "/cyan.png";
    ASSERT_TRUE(picture.save(source));
    const qint64 pid = app.process().processId();
    // The copy is made again should another program of the shared session take the clipboard
    // back before the program read it: what is tested is where the modules come from.
    bool opened = false;
    for (int copy = 0; copy < 3 && !opened; ++copy) {
        EXPECT_EQ(runTool("xclip", {"-selection", "clipboard", "-t", "image/png", "-i", source}), QString());
        opened = QTest::qWaitFor([&] { return !mappedModules(pid).isEmpty(); }, 10000);
    }
    EXPECT_TRUE(opened) << "no module was opened; the program's log:\n"
                        << RunningApp::readFile(app.dataFolder() + "/logs/Quillane.log").toStdString();
    for (const QString& path : mappedModules(pid))
        EXPECT_TRUE(path.startsWith(installed("lib/quillane/"))) << path.toStdString();
    const QString reader = QFileInfo(installed("lib/quillane/quillane-reader")).canonicalFilePath();
    EXPECT_TRUE(QTest::qWaitFor([&] { return childPrograms(pid).contains(reader); }, 10000))
        << childPrograms(pid).join(' ').toStdString();
    EXPECT_EQ(app.stopWith(SIGTERM), 0);
}
