#include "platform/tesseract/GlyphRepair.h"

#include "platform/tesseract/GlyphCells.h"
#include "platform/tesseract/InkCheck.h"

#include <QByteArray>
#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace quillane::tesseract_module {

namespace {

// One cell of a word and the symbols the engine read there, with what it is taken for.
struct Glyph {
    GlyphInk ink;
    QByteArray key; // the ink's shape and its bottom against the baseline
    QList<int> symbols;
    QString reading;
    bool doubtful = false;
};

struct PlacedWord {
    ReadWord* word = nullptr;
    bool smooth = false;
    QList<Glyph> glyphs;
};

QByteArray keyOf(const GlyphInk& ink, int baseline) {
    QByteArray key = ink.shapeKey();
    QDataStream(&key, QIODevice::Append) << qint32(ink.bottom() - baseline);
    return key;
}

using Cells = QList<const GlyphCells::Cell*>;

// The line's runs of cells with ink side by side: in a fixed-pitch font, its words.
QList<Cells> runsOf(const GlyphCells& line) {
    QList<Cells> runs;
    for (const GlyphCells::Cell& cell : line.cells()) {
        if (runs.isEmpty() || runs.last().last()->left + line.pitch() != cell.left)
            runs.append(Cells());
        runs.last().append(&cell);
    }
    return runs;
}

int overlap(const QRect& box, const Cells& run, int pitch) {
    const int left = std::max(box.left(), run.first()->left);
    const int right = std::min(box.right(), run.last()->left + pitch - 1);
    return std::max(0, right - left + 1);
}

// The cells of each word, by its place in the line: the run its box lies over most, when no
// other word lies over it most. The engine's box of a word at times leaves out a glyph at its
// edge.
QHash<qsizetype, Cells> cellsOfWords(const ReadLine& line, const GlyphCells& cells) {
    const QList<Cells> runs = runsOf(cells);
    QHash<qsizetype, QList<qsizetype>> wordsOfRun;
    for (qsizetype index = 0; index < line.words.size(); ++index) {
        qsizetype best = -1;
        int most = 0;
        for (qsizetype run = 0; run < runs.size(); ++run)
            if (const int shared = overlap(line.words[index].box, runs[run], cells.pitch()); shared > most) {
                best = run;
                most = shared;
            }
        if (best >= 0)
            wordsOfRun[best].append(index);
    }
    QHash<qsizetype, Cells> cellsOf;
    for (auto it = wordsOfRun.cbegin(); it != wordsOfRun.cend(); ++it)
        if (it.value().size() == 1)
            cellsOf.insert(it.value().front(), runs[it.key()]);
    return cellsOf;
}

// Which cell each symbol stands in: in order, every cell with one symbol or more, each symbol
// as near its cell as its box says. The engine's box of a symbol is at times the whole word's:
// such a box says nothing of where it stands.
std::vector<int> layOut(const QList<ReadSymbol>& symbols, const Cells& cells, int pitch) {
    const qsizetype n = symbols.size();
    const qsizetype m = cells.size();
    const auto cost = [&](qsizetype i, qsizetype j) {
        const QRect box = symbols[i].box;
        if (box.isEmpty() || box.width() > 2 * pitch)
            return 0.0;
        return std::abs((box.left() + box.right()) / 2.0 - cells[j]->middle);
    };
    constexpr double unreachable = std::numeric_limits<double>::infinity();
    std::vector<std::vector<double>> best(size_t(n), std::vector<double>(size_t(m), unreachable));
    best[0][0] = cost(0, 0);
    for (qsizetype i = 1; i < n; ++i)
        for (qsizetype j = 0; j < m && j <= i; ++j) {
            const double stay = best[i - 1][j];
            const double step = j > 0 ? best[i - 1][j - 1] : unreachable;
            best[i][j] = std::min(stay, step) + cost(i, j);
        }
    std::vector<int> cellOf(static_cast<size_t>(n));
    qsizetype j = m - 1;
    for (qsizetype i = n - 1; i >= 0; --i) {
        cellOf[size_t(i)] = int(j);
        if (i > 0 && j > 0 && best[i - 1][j - 1] <= best[i - 1][j])
            --j;
    }
    return cellOf;
}

// Whether the engine's box of a symbol lies within the cell, give or take a column.
bool within(const QRect& box, const GlyphCells::Cell& cell, int pitch) {
    return !box.isEmpty() && box.left() >= cell.left - 1 && box.right() <= cell.left + pitch;
}

// The word's symbols gathered by cell; none when it has fewer symbols than cells, or when two
// symbols laid on one cell do not both stand in it: a glyph read as two is taken only where
// the engine's own boxes say so.
QList<Glyph> glyphsOf(const ReadWord& word, const Cells& cells, const GlyphCells& line) {
    if (cells.isEmpty() || word.symbols.size() < cells.size())
        return {};
    QList<Glyph> glyphs(cells.size());
    for (qsizetype j = 0; j < cells.size(); ++j) {
        glyphs[j].ink = cells[j]->ink;
        glyphs[j].key = keyOf(cells[j]->ink, line.baseline());
    }
    const std::vector<int> cellOf = layOut(word.symbols, cells, line.pitch());
    for (size_t i = 0; i < cellOf.size(); ++i)
        glyphs[cellOf[i]].symbols.append(int(i));
    for (qsizetype j = 0; j < cells.size(); ++j)
        for (const int index : glyphs[j].symbols)
            if (glyphs[j].symbols.size() > 1 &&
                !within(word.symbols[index].box, *cells[j], line.pitch()))
                return {};
    return glyphs;
}

QString shownAs(const QString& reading, const GlyphInk& ink) {
    return InkCheck::lookAlike(reading, ink).value_or(reading);
}

// What the cell is taken for on its own ink, and whether that is in doubt: several symbols
// that do not agree, or one its ink rules out.
void judge(Glyph& glyph, const ReadWord& word) {
    std::optional<QString> surest;
    float surestConfidence = -1;
    bool agree = true;
    for (const int index : glyph.symbols) {
        const ReadSymbol& symbol = word.symbols[index];
        const QString shown = shownAs(symbol.text, glyph.ink);
        agree = agree && (!surest || *surest == shown);
        if (!InkCheck::rulesOut(shown, glyph.ink) && symbol.confidence > surestConfidence) {
            surest = shown;
            surestConfidence = symbol.confidence;
        }
    }
    glyph.doubtful = !surest || !agree;
    glyph.reading = surest.value_or(word.symbols[glyph.symbols.front()].text);
}

using Votes = QHash<QByteArray, QHash<QString, int>>;

// The reading most of the cells with this ink agree on, when one has more than any other.
std::optional<QString> agreedReading(const QHash<QString, int>& readings) {
    std::optional<QString> most;
    int count = 0;
    bool tied = false;
    for (auto it = readings.cbegin(); it != readings.cend(); ++it) {
        if (it.value() > count) {
            most = it.key();
            count = it.value();
            tied = false;
        } else if (it.value() == count) {
            tied = true;
        }
    }
    return tied ? std::nullopt : most;
}

// What the cells with this ink outvote `own` with, when they do (see the class).
QString outvoted(const QHash<QString, int>& readings, const QString& own) {
    const std::optional<QString> most = agreedReading(readings);
    if (!most || *most == own)
        return own;
    const int count = readings.value(*most);
    return count >= 3 && count > 2 * readings.value(own) ? *most : own;
}

void rewrite(PlacedWord& placed) {
    ReadWord& word = *placed.word;
    QList<ReadSymbol> symbols;
    QString text;
    for (const Glyph& glyph : placed.glyphs) {
        ReadSymbol symbol = word.symbols[glyph.symbols.front()];
        for (const int index : glyph.symbols) {
            symbol.box |= word.symbols[index].box;
            symbol.confidence = std::max(symbol.confidence, word.symbols[index].confidence);
        }
        symbol.text = glyph.reading;
        text += glyph.reading;
        symbols.append(symbol);
    }
    if (text == word.text)
        return;
    word.text = text;
    word.symbols = symbols;
}

} // namespace

void GlyphRepair::repair(const QImage& grey, QList<ReadLine>& lines) {
    QList<PlacedWord> placed;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const std::optional<GlyphCells> cells = GlyphCells::of(grey, lines[index].box);
        if (!cells)
            continue;
        const QHash<qsizetype, Cells> cellsOf = cellsOfWords(lines[index], *cells);
        QList<ReadWord>& words = lines[index].words;
        for (qsizetype word = 0; word < words.size(); ++word)
            if (QList<Glyph> glyphs = glyphsOf(words[word], cellsOf.value(word), *cells); !glyphs.isEmpty())
                placed.append({&words[word], cells->isSmooth(), std::move(glyphs)});
    }
    Votes votes;
    for (PlacedWord& word : placed)
        for (Glyph& glyph : word.glyphs) {
            judge(glyph, *word.word);
            if (!glyph.doubtful)
                ++votes[glyph.key][glyph.reading];
        }
    for (PlacedWord& word : placed) {
        for (Glyph& glyph : word.glyphs)
            if (glyph.doubtful)
                glyph.reading = agreedReading(votes.value(glyph.key)).value_or(glyph.reading);
            else if (word.smooth)
                glyph.reading = outvoted(votes.value(glyph.key), glyph.reading);
        rewrite(word);
    }
}

} // namespace quillane::tesseract_module
