#include "platform/tesseract/GlyphRepair.h"
#include "platform/tesseract/GridStack.h"
#include "platform/tesseract/OutlineErasure.h"
#include "platform/tesseract/ReadingRegions.h"
#include "platform/tesseract/SmallText.h"
#include "platform/tesseract/TesseractReading.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>
#include <vector>

using namespace quillane;
using namespace quillane::tesseract_module;

namespace {

using tesseract::PageIteratorLevel;

struct Band {
    int top = 0;
    int bottom = 0;
};

// What the engine read, line by line, with the band of each line.
struct ReadPage {
    QList<ReadLine> lines;
    QList<Band> bands;
    QList<bool> whole; // the line's region is a grid
};

std::unique_ptr<tesseract::TessBaseAPI> loadedEngine(const QByteArray& models) {
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    if (engine->Init(nullptr, models.constData(), tesseract::OEM_LSTM_ONLY) != 0)
        return nullptr;
    // The page's layout gives the heights of its lines; the reading itself goes by regions.
    engine->SetPageSegMode(tesseract::PSM_AUTO);
    engine->SetVariable("debug_file", "/dev/null");
    return engine;
}

struct KeptEngine {
    QByteArray models;
    std::unique_ptr<tesseract::TessBaseAPI> engine;
};

// The reader's engine, loaded once for the models asked for; the reader reads on one thread.
tesseract::TessBaseAPI* keptEngine(const QByteArray& models) {
    static KeptEngine kept;
    if (!kept.engine || kept.models != models)
        kept = {models, loadedEngine(models)};
    return kept.engine.get();
}

bool stopRequested(void* stop, int) {
    return static_cast<const std::atomic_bool*>(stop)->load(std::memory_order_relaxed);
}

QRect boxAt(const tesseract::PageIterator& at, PageIteratorLevel level) {
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!at.BoundingBox(level, &left, &top, &right, &bottom))
        return {};
    return QRect(QPoint(left, top), QSize(right - left, bottom - top));
}

QString textAt(const tesseract::ResultIterator& at, PageIteratorLevel level) {
    const std::unique_ptr<char[]> text(at.GetUTF8Text(level));
    return text ? QString::fromUtf8(text.get()).trimmed() : QString();
}

// The band from the line's baseline and Tesseract's measure of its font (x-height, ascenders,
// descenders), not from the ink: a line without ascenders or descenders is as tall as one with
// them, which the grouping into paragraphs relies on. The ink's box where there is no measure.
Band bandAt(const tesseract::ResultIterator& at, const QRect& ink, int pictureHeight) {
    Band band{ink.top(), ink.y() + ink.height()};
    float rowHeight = 0, descenders = 0, ascenders = 0;
    at.RowAttributes(&rowHeight, &descenders, &ascenders);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (rowHeight > 0 && at.Baseline(tesseract::RIL_TEXTLINE, &x1, &y1, &x2, &y2)) {
        const double baseline = (y1 + y2) / 2.0; // descenders are negative: below the baseline
        band.top = int(std::lround(baseline - rowHeight - descenders));
        band.bottom = int(std::lround(baseline - descenders));
    }
    band.top = std::max(band.top, 0);
    band.bottom = std::min(band.bottom, pictureHeight);
    return band;
}

// The page's lines, words and symbols in reading order, with each line's band.
ReadPage pageOf(tesseract::ResultIterator& at, int pictureHeight) {
    ReadPage page;
    at.Begin();
    if (at.Empty(tesseract::RIL_SYMBOL))
        return page;
    do {
        if (at.IsAtBeginningOf(tesseract::RIL_TEXTLINE) || page.lines.isEmpty()) {
            const QRect ink = boxAt(at, tesseract::RIL_TEXTLINE);
            page.lines.append({ink, {}});
            page.bands.append(bandAt(at, ink, pictureHeight));
        }
        QList<ReadWord>& words = page.lines.last().words;
        if (at.IsAtBeginningOf(tesseract::RIL_WORD) || words.isEmpty())
            words.append({textAt(at, tesseract::RIL_WORD), boxAt(at, tesseract::RIL_WORD), {}});
        if (QString symbol = textAt(at, tesseract::RIL_SYMBOL); !symbol.isEmpty())
            words.last().symbols.append(
                {symbol, boxAt(at, tesseract::RIL_SYMBOL), at.Confidence(tesseract::RIL_SYMBOL)});
    } while (at.Next(tesseract::RIL_SYMBOL));
    return page;
}

// The printed lines of the page: its words with text, and only the lines that have some.
QList<PrintedLine> printedLines(const ReadPage& page) {
    QList<PrintedLine> lines;
    for (qsizetype index = 0; index < page.lines.size(); ++index) {
        PrintedLine line{page.bands[index].top, page.bands[index].bottom, {}, page.whole.value(index)};
        for (const ReadWord& word : page.lines[index].words)
            if (!word.text.isEmpty())
                line.words.append({word.text, word.box});
        if (!line.words.isEmpty())
            lines.append(line);
    }
    return lines;
}

// The heights of the printed lines that the layout of the engine's picture has; the engine
// keeps the layout for its recognition.
QList<int> lineHeights(tesseract::TessBaseAPI& engine) {
    QList<int> heights;
    const std::unique_ptr<tesseract::PageIterator> at{engine.AnalyseLayout()};
    if (!at)
        return heights;
    do
        heights.append(boxAt(*at, tesseract::RIL_TEXTLINE).height());
    while (at->Next(tesseract::RIL_TEXTLINE));
    return heights;
}

void setPicture(tesseract::TessBaseAPI& engine, const QImage& grey) {
    engine.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
}

// A page read from a picture `factor` times as large, in the picture's own pixels.
void shrink(ReadPage& page, int factor, int pictureHeight) {
    if (factor == 1)
        return;
    for (Band& band : page.bands) {
        const QRect rows = SmallText::shrunk(QRect(0, band.top, 1, band.bottom - band.top), factor);
        band.top = std::max(rows.top(), 0);
        band.bottom = std::min(rows.y() + rows.height(), pictureHeight);
    }
    for (ReadLine& line : page.lines) {
        line.box = SmallText::shrunk(line.box, factor);
        for (ReadWord& word : line.words) {
            word.box = SmallText::shrunk(word.box, factor);
            for (ReadSymbol& symbol : word.symbols)
                symbol.box = SmallText::shrunk(symbol.box, factor);
        }
    }
}

// A reading of a grid's stacked lines, moved back to where the lines lie in the picture.
void placeBack(ReadPage& page, const GridStack& stack, int pictureHeight) {
    for (qsizetype i = 0; i < page.lines.size(); ++i) {
        ReadLine& line = page.lines[i];
        const int middle = line.box.center().y();
        Band& band = page.bands[i];
        const auto [top, bottom] = stack.rowsToPicture(band.top, band.bottom, middle);
        band.top = std::max(top, 0);
        band.bottom = std::min(bottom, pictureHeight);
        for (ReadWord& word : line.words) {
            word.box = stack.toPicture(word.box, middle);
            for (ReadSymbol& symbol : word.symbols)
                symbol.box = stack.toPicture(symbol.box, middle);
        }
        line.box = stack.toPicture(line.box, middle);
    }
}

// The region a line lies in most, or none.
std::optional<qsizetype> regionOf(const QRect& line, const QList<ReadingRegions::Region>& regions) {
    std::optional<qsizetype> best;
    qint64 most = 0;
    for (qsizetype i = 0; i < regions.size(); ++i) {
        const QRect shared = line & regions[i].area;
        if (const qint64 area = qint64(shared.width()) * shared.height(); !shared.isEmpty() && area > most) {
            best = i;
            most = area;
        }
    }
    return best;
}

// The lines region after region, each region's in the engine's order. A line whose words
// lie in two regions (the engine joins lines that stand side by side) is parted between them;
// a line in none goes with the line read before it.
void putInReadingOrder(ReadPage& page, const QList<ReadingRegions::Region>& regions) {
    struct Placed {
        qsizetype region;
        ReadLine line;
        Band band;
        bool whole;
    };
    QList<Placed> placed;
    qsizetype previous = 0;
    for (qsizetype i = 0; i < page.lines.size(); ++i) {
        bool lineBegins = true;
        for (const ReadWord& word : page.lines[i].words) {
            const qsizetype region = regionOf(word.box, regions).value_or(previous);
            if (lineBegins || placed.last().region != region)
                placed.append({region, {word.box, {}}, page.bands[i], page.whole.value(i)});
            lineBegins = false;
            placed.last().line.words.append(word);
            placed.last().line.box |= word.box;
            previous = region;
        }
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.region < b.region; });
    ReadPage sorted;
    for (const Placed& part : placed) {
        sorted.lines.append(part.line);
        sorted.bands.append(part.band);
        sorted.whole.append(part.whole);
    }
    page = sorted;
}

} // namespace

namespace quillane::tesseract_module {

QStringList installedModels() {
    tesseract::TessBaseAPI probe;
    if (probe.Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY) != 0)
        return {};
    std::vector<std::string> available;
    probe.GetAvailableLanguagesAsVector(&available);
    QStringList models;
    for (const std::string& code : available)
        models.append(QString::fromStdString(code));
    return models;
}

Outcome readLines(const QImage& picture, const QByteArray& models, const std::atomic_bool& stop,
                  QList<PrintedLine>& lines) {
    tesseract::TessBaseAPI* engine = keptEngine(models);
    if (!engine)
        return Outcome::modelsMissing;
    const QImage grey = OutlineErasure::erased(picture);
    setPicture(*engine, grey);
    const SmallText::Enlargement enlargement = SmallText::enlargementFor(lineHeights(*engine), grey.size());
    const int factor = enlargement.factor;
    const QImage read = factor > 1 ? SmallText::enlarged(grey, enlargement) : grey;
    if (factor > 1)
        setPicture(*engine, read);
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = &stopRequested;
    monitor.cancel_this = const_cast<std::atomic_bool*>(&stop);
    // A screen with a grid of aligned columns (a terminal, a table) is read region by region in
    // reading order, a grid as one block of lines: the engine's own layout takes aligned
    // columns for separate ones. Anything else is read as the engine lays it out, and where
    // columns of a page stand line for line, its lines are put in the regions' order after:
    // the engine reads a line of each column in turn. Small text is read enlarged, with the
    // checks made for it; a grid's lines, stacked, are enlarged by the stack.
    const QList<ReadingRegions::Region> found = ReadingRegions::of(grey);
    const bool ordered = std::any_of(found.begin(), found.end(), [](const auto& region) { return region.grid; });
    const bool pageColumns = std::any_of(found.begin(), found.end(), [](const auto& region) { return region.pageColumn; });
    const QList<ReadingRegions::Region> regions = ordered ? found : QList<ReadingRegions::Region>{{grey.rect(), false}};
    Outcome outcome = Outcome::read;
    ReadPage page;
    // The engine holds `read`, with the layout found for the lines' heights: a picture read
    // whole reuses it.
    bool holdsRead = true;
    for (const ReadingRegions::Region& region : regions) {
        std::optional<GridStack> stack;
        if (region.grid) {
            // A grid's lines stacked apart and read as one block; any other region as the
            // engine lays it out.
            stack.emplace(grey, region.lines, std::max(8, region.lines.value(0).height()));
            setPicture(*engine, stack->picture());
            holdsRead = false;
            engine->SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
        } else {
            if (!holdsRead)
                setPicture(*engine, read);
            holdsRead = true;
            engine->SetPageSegMode(tesseract::PSM_AUTO);
            if (ordered) {
                const QRect area = QRect(region.area.topLeft() * factor, region.area.size() * factor) & read.rect();
                engine->SetRectangle(area.x(), area.y(), area.width(), area.height());
            }
        }
        if (engine->Recognize(&monitor) != 0) {
            if (!stop)
                outcome = Outcome::failed;
            break;
        }
        if (const std::unique_ptr<tesseract::ResultIterator> at{engine->GetIterator()}) {
            ReadPage part = pageOf(*at, stack ? stack->picture().height() : read.height());
            if (stack)
                placeBack(part, *stack, grey.height());
            else
                shrink(part, factor, grey.height());
            page.lines.append(part.lines);
            page.bands.append(part.bands);
            page.whole.append(QList<bool>(part.lines.size(), region.grid));
        }
    }
    engine->SetPageSegMode(tesseract::PSM_AUTO);
    if (outcome == Outcome::read) {
        if (!ordered && pageColumns)
            putInReadingOrder(page, found);
        // A bitmap font's look-alikes blur together as the engine reads them; its own sharp
        // pixels tell them apart.
        GlyphRepair::repair(grey, page.lines);
        lines = printedLines(page);
    }
    engine->Clear();
    return outcome;
}

} // namespace quillane::tesseract_module
