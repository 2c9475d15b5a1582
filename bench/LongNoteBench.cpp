// What one 5 MB note costs the main thread: its card arranged and painted, the notes deck shown
// (and the longest the event loop stood still while it came down), and a save of the notes; with the process's peak memory. Two shapes of
// note: 115,000 short list lines, and one line of 5 MB. Run under Xvfb (or offscreen):
//   QT_QPA_PLATFORM=offscreen build/bench/long_note_bench
#include "core/Line.h"
#include "core/NoteCardLayout.h"
#include "core/Tolped.h"
#include "lineui/LineView.h"
#include "lineui/NoteCardFace.h"
#include "platform/AppPaths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

using namespace quillane;

namespace {

QString manyLines() {
    QStringList lines;
    for (int i = 0; i < 115'000; ++i)
        lines.append(i % 3 == 0 ? QStringLiteral("- [ ] task %1 of the long list, to do soon").arg(i)
                                : QStringLiteral("line %1 of a long pasted log, words and more").arg(i));
    return lines.join(QLatin1Char('\n'));
}

QString oneLongLine() { return QString(5 * 1024 * 1024, QLatin1Char('w')); }

double peakMB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

template <typename Work> double milliseconds(Work work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

void row(const char* what, double value, const char* unit) {
    std::printf("%-58s %9.1f %s\n", what, value, unit);
    std::fflush(stdout);
}

void measure(const char* shape, const QString& text) {
    std::printf("== %s (%.1f MB of text)\n", shape, text.size() / 1048576.0);
    Note note;
    note.text = text;
    row("arrange its card", milliseconds([&] { NoteCardLayout::arrange(note); }), "ms");
    QImage face(220, 260, QImage::Format_ARGB32_Premultiplied);
    Tolped card;
    card.payload = Payload::note(note);
    row("paint its card's face", milliseconds([&] {
            QPainter painter(&face);
            NoteCardFace::paint(painter, card, QRectF(0, 0, 220, 260), false, {});
        }), "ms");

    QDir(AppPaths::dataFolder()).removeRecursively();
    Line line;
    line.hang(note);
    row("a save of the notes, on the main thread", milliseconds([&] { line.saveNotes(); }), "ms");
    LineView view(line);
    view.resize(1920, 344);
    line.setDeck(Line::Deck::clipboard);
    view.show();
    QTest::qWaitForWindowExposed(&view);
    // The longest the event loop stood still while the deck came down and settled.
    QElapsedTimer sinceTick;
    qint64 worst = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] { worst = std::max(worst, sinceTick.restart()); });
    const double opening = milliseconds([&] {
        sinceTick.start();
        tick.start();
        line.setDeck(Line::Deck::notes);
        view.repaint();
    });
    QTest::qWait(1500);
    tick.stop();
    row("the notes deck switched to and drawn once", opening, "ms");
    row("the longest the event loop stood still in the 1.5 s after", double(std::max(worst, qint64(opening))), "ms");
    row("the process's peak memory so far", peakMB(), "MB");
}

} // namespace

int main(int argc, char** argv) {
    // A home of its own: the notes are saved.
    QTemporaryDir home;
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QFile::encodeName(home.path() + "/" + variable));
    QApplication app(argc, argv);
    measure("115,000 lines", manyLines());
    measure("one line", oneLongLine());
    return 0;
}
