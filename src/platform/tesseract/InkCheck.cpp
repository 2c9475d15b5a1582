#include "platform/tesseract/InkCheck.h"

#include <QStringView>

namespace quillane::tesseract_module {

namespace {

const QString quotes = QStringLiteral("'\"`\u00B4\u2018\u2019\u201A\u201B\u201C\u201D\u201E\u201F\u2032\u2033");
const QString curlySingles = QStringLiteral("`\u00B4\u2018\u2019\u201A\u201B\u2032");
const QString curlyDoubles = QStringLiteral("\u201C\u201D\u201E\u201F\u2033");
// Marks of two pieces or more in every font: a dot apart from a stroke, two dots, two bars.
const QString severalPieces = QStringLiteral("ij:;!?=\"");
const QString oneHole = QStringLiteral("abdegopqADOPQR069@");
const QString twoHoles = QStringLiteral("B8");

bool oneOf(const QString& reading, const QString& marks) {
    return reading.size() == 1 && marks.contains(reading.front());
}

// The Latin letters and digits but i and j are one stroke, or strokes that meet.
bool drawnInOnePiece(const QString& reading) {
    if (reading.size() != 1 || reading.front().unicode() > 0x7F || oneOf(reading, severalPieces))
        return false;
    return reading.front().isLetterOrNumber();
}

} // namespace

std::optional<QString> InkCheck::lookAlike(const QString& reading, const GlyphInk& ink) {
    if (ink.isEmpty())
        return std::nullopt;
    // A comma's tail sweeps to one side, or at the smallest sizes hangs down as a short
    // stroke; a period is a dot no taller than wide, the same mirrored.
    if (reading == QLatin1String(",") && ink.pieces() == 1 && ink.mirrorSymmetric() &&
        ink.height() <= ink.width())
        return QStringLiteral(".");
    // A quote stands taller than wide, or in two pieces; one wave half as wide again as tall is
    // the tilde a small font sets at the height of a quote.
    if (oneOf(reading, quotes) && ink.pieces() == 1 && 2 * ink.width() >= 3 * ink.height())
        return QStringLiteral("~");
    if (oneOf(reading, curlySingles) && ink.pieces() == 1 && ink.uprightBars())
        return QStringLiteral("'");
    if (oneOf(reading, curlyDoubles) && ink.pieces() == 2 && ink.uprightBars())
        return QStringLiteral("\"");
    // A tilde waves; a flat bar is a dash.
    if (reading == QLatin1String("~") && ink.flatBar())
        return QStringLiteral("-");
    return std::nullopt;
}

bool InkCheck::rulesOut(const QString& reading, const GlyphInk& ink) {
    if (ink.isEmpty())
        return false;
    if (lookAlike(reading, ink))
        return true;
    if (oneOf(reading, severalPieces))
        return ink.pieces() < 2;
    if (drawnInOnePiece(reading) && ink.pieces() > 1)
        return true;
    if (oneOf(reading, oneHole))
        return ink.holes() < 1;
    if (oneOf(reading, twoHoles))
        return ink.holes() < 2;
    return false;
}

} // namespace quillane::tesseract_module
