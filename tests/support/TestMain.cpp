// GoogleTest entry point for every test executable: a temporary home first, then a
// QApplication (widgets allowed; with a pinned font, so text measurements agree on every machine).
#include "support/TempHome.h"

#include <QFont>
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    quillane::test::TempHome::current();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    QGuiApplication::setFont(font);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
