#pragma once

#include "platform/TextEngine.h"

#include <QByteArray>
#include <QDataStream>
#include <QImage>
#include <QList>
#include <QStringList>
#include <atomic>

// What passes between TextEngine and the reader, the program `quillane-reader` that carries
// everything made with Tesseract. Both sides include this header. Each request is one message
// of a `ReaderChannel` and gets one answer:
//   models: (Request) → the model codes installed (QStringList)
//   read:   (Request, models QByteArray, width qint32, height qint32, pixels QByteArray of
//           width × height grey bytes, row after row) → (Outcome, QList<PrintedLine>)
// SIGUSR1 asks the reader to end the reading under way at its next word, with what it has.
namespace quillane {

inline QDataStream& operator<<(QDataStream& out, const TextEngine::Word& word) {
    return out << word.text << word.box;
}
inline QDataStream& operator>>(QDataStream& in, TextEngine::Word& word) {
    return in >> word.text >> word.box;
}

} // namespace quillane

namespace quillane::tesseract_module {

// One printed line as Tesseract reads it: the rows of its band ([top, bottom), from the
// baseline and the font's measure) and its words in reading order.
struct PrintedLine {
    int top = 0;
    int bottom = 0;
    QList<TextEngine::Word> words;
    // A line of a grid of aligned columns: one line across them all, never cut at their gaps.
    bool whole = false;
};

enum class Outcome : qint32 { read, modelsMissing, failed };

enum class Request : quint8 { models = 'M', read = 'R' };

// Both sides write and read with this version, whatever Qt each was built with.
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_0;

inline QDataStream& operator<<(QDataStream& out, const PrintedLine& line) {
    return out << qint32(line.top) << qint32(line.bottom) << line.words << line.whole;
}
inline QDataStream& operator>>(QDataStream& in, PrintedLine& line) {
    qint32 top = 0, bottom = 0;
    in >> top >> bottom >> line.words >> line.whole;
    line.top = top;
    line.bottom = bottom;
    return in;
}

// The reader's side, with Tesseract.
// The model codes Tesseract finds installed ("eng", "chi_sim", …); none when not even the
// English one loads.
QStringList installedModels();
// The printed lines of a grey picture (one byte a pixel) read with the models named
// ("chi_sim+eng") by the reader's engine, loaded again only for another set of models. A
// reading stops at its next word once `stop` is set.
Outcome readLines(const QImage& grey, const QByteArray& models, const std::atomic_bool& stop,
                  QList<PrintedLine>& lines);

} // namespace quillane::tesseract_module
