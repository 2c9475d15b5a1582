// Writes the 1000-card history (200 pictures) into the data folder of $XDG_DATA_HOME, for
// measuring a launch over a full line; or CARDS cards of which PICTURES are pictures.
//
//   history_seed [CARDS PICTURES]
#include "SeededHistory.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 1 && argc != 3) {
        std::fprintf(stderr, "usage: history_seed [CARDS PICTURES]\n");
        return 2;
    }
    const int cards = argc == 3 ? std::atoi(argv[1]) : quillane::bench::seededCards;
    const int pictures = argc == 3 ? std::atoi(argv[2]) : quillane::bench::seededPictures;
    if (cards < 1 || pictures < 0 || pictures > cards) {
        std::fprintf(stderr, "history_seed: CARDS must be at least 1, PICTURES from 0 to CARDS\n");
        return 2;
    }
    const auto entries = quillane::bench::makeHistory(cards, pictures);
    quillane::Attic().save(entries);
    std::printf("%lld cards written\n", static_cast<long long>(entries.size()));
    return 0;
}
