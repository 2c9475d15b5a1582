// Where a module of ours is found: beside the program (an installed layout), else where the
// build put it; one found nowhere is no function and no crash.
#include "platform/LoadedModule.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace quillane;

namespace {

const QString builtModule = QStringLiteral(QUILLANE_ZXING_MODULE);
const char* const someFunction = "quillane_zxing_read";

// A copy of the built module beside the test program, under a name of this process alone
// (test processes run side by side); removed again at the end of the test.
class ModuleBesideProgram {
public:
    ModuleBesideProgram()
        : fileName_(QStringLiteral("libquillane_beside_%1.so").arg(::getpid())),
          path_(QCoreApplication::applicationDirPath() + QLatin1Char('/') + fileName_) {
        QFile::remove(path_);
        copied_ = QFile::copy(builtModule, path_);
    }
    ~ModuleBesideProgram() { QFile::remove(path_); }
    bool copied() const { return copied_; }
    const QString& fileName() const { return fileName_; }

private:
    QString fileName_;
    QString path_;
    bool copied_ = false;
};

} // namespace

TEST(LoadedModule, IsFoundBesideTheProgramElseWhereTheBuildPutIt) {
    const ModuleBesideProgram beside;
    ASSERT_TRUE(beside.copied()) << "could not copy " << builtModule.toStdString();
    const struct {
        const char* name;
        QString fileName;
        QString builtPath;
        bool found;
    } cases[] = {
        {"installed: beside the program, no build", beside.fileName(),
         QStringLiteral("/nonexistent/module.so"), true},
        {"in the build tree only", QStringLiteral("libquillane_nowhere.so"), builtModule, true},
        {"nowhere", QStringLiteral("libquillane_nowhere.so"),
         QStringLiteral("/nonexistent/module.so"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedModule module(c.fileName, c.builtPath);
        EXPECT_FALSE(module.isLoaded()) << "opened before its first use";
        EXPECT_EQ(module.resolve(someFunction) != nullptr, c.found);
        EXPECT_EQ(module.isLoaded(), c.found);
    }
}

TEST(LoadedModule, AFunctionTheModuleLacksIsNoneWhileItsOthersStillResolve) {
    LoadedModule module(QStringLiteral("libquillane_nowhere.so"), builtModule);
    EXPECT_EQ(module.resolve("quillane_no_such_function"), nullptr);
    EXPECT_NE(module.resolve(someFunction), nullptr);
}
