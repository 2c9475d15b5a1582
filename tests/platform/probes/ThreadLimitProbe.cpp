// Started by OpenMPThreadLimitTest as a program of its own: it does what the program's main
// does first, then reads a full page of text and prints OpenMP's thread limit and how many
// threads the reader that read it has beside its own ("limit=1 added=0"). The reader inherits
// the limit; OpenMP keeps the threads it started until the reader ends.
#include "platform/OpenMPThreadLimit.h"
#include "platform/ReaderProcess.h"
#include "platform/TextEngine.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <omp.h>

using namespace quillane;

namespace {

qsizetype threadCount(pid_t process) {
    return QDir(QStringLiteral("/proc/%1/task").arg(process))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

QImage page() {
    QImage picture(1600, 1000, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(18);
    painter.setFont(font);
    for (int line = 0; line < 30; ++line)
        painter.drawText(
            20, 30 + line * 32,
            QStringLiteral("Line %1 of a page long enough to keep several threads busy").arg(line));
    return picture;
}

} // namespace

int main(int argc, char** argv) {
    OpenMPThreadLimit::ensureOne(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QImage picture = page();
    const TextEngine::Reading reading = TextEngine::read(picture, {QStringLiteral("en-US")});
    const pid_t reader = ReaderProcess::ofThisThread().pid();
    const qsizetype added = reader > 0 ? threadCount(reader) - 1 : -1;
    std::printf("limit=%d added=%lld lines=%lld\n", omp_get_thread_limit(),
                static_cast<long long>(added),
                static_cast<long long>(reading.lines.size()));
    return 0;
}
