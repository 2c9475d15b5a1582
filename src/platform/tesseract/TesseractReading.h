#pragma once

#include "platform/TextEngine.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QStringList>
#include <atomic>

// What passes between TextEngine and the module `libquillane_tesseract.so`, which carries
// everything made with Tesseract. Both sides include this header; the module's functions are
// found by name.
namespace quillane::tesseract_module {

// One printed line as Tesseract reads it: the rows of its band ([top, bottom), from the
// baseline and the font's measure) and its words in reading order.
struct PrintedLine {
    int top = 0;
    int bottom = 0;
    QList<TextEngine::Word> words;
};

enum class Outcome { read, modelsMissing, failed };

// "quillane_tesseract_models": the model codes Tesseract finds installed ("eng", "chi_sim", …);
// none when not even the English one loads.
using ModelsFunction = QStringList();
// "quillane_tesseract_read": the printed lines of a grey picture (one byte a pixel) read with
// the models named ("chi_sim+eng") by the calling thread's engine, loaded once per thread and
// set of models. A reading stops at its next word once `stop` is set.
using ReadFunction = Outcome(const QImage& grey, const QByteArray& models,
                             const std::atomic_bool& stop, QList<PrintedLine>& lines);
// "quillane_tesseract_release": lets go of the calling thread's engine.
using ReleaseFunction = void();

} // namespace quillane::tesseract_module
