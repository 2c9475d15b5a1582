// A keystroke in a 5,000-line note, in the note editor's text view: the key, the restyle of the
// changed line, the draft's text and the repaint of what shows. Run under Xvfb (or offscreen):
//   QT_QPA_PLATFORM=offscreen build/bench/note_typing_bench
#include "notes/NoteDraft.h"
#include "notes/NoteTextView.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace quillane;

namespace {

QString longNote(int lines) {
    QStringList text;
    for (int i = 0; i < lines; ++i) {
        switch (i % 4) {
        case 0: text.append(QStringLiteral("- [ ] item %1 with **bold** words").arg(i)); break;
        case 1: text.append(QStringLiteral("%1. numbered line of the list").arg(i % 90 + 1)); break;
        case 2: text.append(QStringLiteral("- [x] ticked item %1").arg(i)); break;
        default: text.append(QStringLiteral("plain text line %1 of a long note").arg(i)); break;
        }
    }
    return text.join(QLatin1Char('\n'));
}

void BM_KeystrokeInALongNote(benchmark::State& state) {
    NoteDraft draft;
    draft.setText(longNote(int(state.range(0))));
    NoteTextView view(&draft);
    view.resize(320, 160);
    view.show();
    QTest::qWaitForWindowExposed(&view);
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(int(draft.text().size() / 2));
    view.setTextCursor(cursor);
    for (auto _ : state) {
        QTest::keyClick(&view, Qt::Key_A);
        view.viewport()->repaint();
        benchmark::DoNotOptimize(draft.text().size());
    }
}
BENCHMARK(BM_KeystrokeInALongNote)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
