// Writes the 1000-card history (200 pictures) into the data folder of $XDG_DATA_HOME, for
// measuring a launch over a full line.
#include "SeededHistory.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const auto entries = quillane::bench::makeHistory();
    quillane::Attic().save(entries);
    std::printf("%lld cards written\n", static_cast<long long>(entries.size()));
    return 0;
}
