// Reading whole screens of real programs: for each picture NAME.png of a folder with its text
// NAME.txt, the likeness of what the program reads to the text and the share of lines read
// whole and in place.
//   build/bench/screen_reading_bench [folder]   (default: the tests' screens)
#include "support/ReadingScore.h"
#include "intake/PictureText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

using namespace quillane;

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(QUILLANE_SCREEN_FIXTURES);
    const bool show = qEnvironmentVariableIsSet("SHOW_READING");
    double worst = 1;
    for (const QFileInfo& png : QDir(folder).entryInfoList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        QFile text(png.path() + QLatin1Char('/') + png.completeBaseName() + QStringLiteral(".txt"));
        if (!text.open(QIODevice::ReadOnly))
            continue;
        const QString expected = QString::fromUtf8(text.readAll());
        QElapsedTimer clock;
        clock.start();
        const QString read = PictureText::recognize(QImage(png.filePath()));
        const qint64 ms = clock.elapsed();
        const test::ReadingScore s = test::score(expected, read);
        worst = std::min({worst, s.similarity, s.linesInPlace});
        std::printf("%-28s similarity %.3f  lines in place %.3f  %5lld ms\n", qUtf8Printable(png.completeBaseName()),
                    s.similarity, s.linesInPlace, static_cast<long long>(ms));
        if (show)
            std::printf("%s\n----\n", qUtf8Printable(read));
    }
    std::printf("worst figure %.3f\n", worst);
    return 0;
}
