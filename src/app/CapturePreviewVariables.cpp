/*
 * Turns QUILLANE_ variables into the options of the capture preview. read() gathers them through
 * HarnessVariables and passes the colour point, the panel name and the note to small parsers,
 * which hold no state and can be called alone.
 */
#include "app/CapturePreviewVariables.h"

#include "app/HarnessVariables.h"
#include "core/Localization.h"

#include <QList>
#include <QStringList>

namespace quillane {

CapturePreviewRenderer::Options CapturePreviewVariables::read() {
    using V = HarnessVariables;
    CapturePreviewRenderer::Options options;
    options.to = V::text("QUILLANE_CAPTURE_PREVIEW").value_or(QString());
    options.aspectTitle = V::text("QUILLANE_CAPTURE_RATIO");
    if (const std::optional<QString> colour = V::text("QUILLANE_CAPTURE_COLOUR"))
        options.colour = parsePoint(*colour);
    options.hovered = V::isPresent("QUILLANE_CAPTURE_HOVER");
    options.read = V::text("QUILLANE_CAPTURE_READ");
    // Text to read implies a selection, so this line must come after options.read is set; with
    // QUILLANE_CAPTURE_READ present the selection is on even without QUILLANE_CAPTURE_SELECT.
    options.selected = V::isPresent("QUILLANE_CAPTURE_SELECT") || options.read.has_value();
    if (const std::optional<QString> panel = V::text("QUILLANE_CAPTURE_PANEL"))
        options.panel = panelName(*panel);
    options.longFrames = V::integer("QUILLANE_CAPTURE_LONG");
    if (const std::optional<QString> note = V::text("QUILLANE_CAPTURE_NOTE"))
        options.note = noteText(*note);
    options.translated = V::text("QUILLANE_CAPTURE_TRANSLATED");
    options.armed = V::text("QUILLANE_CAPTURE_ARM");
    options.appearance = V::text("QUILLANE_APPEARANCE");
    options.colourTaken = V::isPresent("QUILLANE_CAPTURE_COLOUR_TAKEN");
    options.synthetic = V::isPresent("QUILLANE_CAPTURE_SYNTHETIC");
    options.pale = V::isPresent("QUILLANE_CAPTURE_PALE");
    options.reveal = V::number("QUILLANE_CAPTURE_REVEAL");
    options.inPlace = V::isPresent("QUILLANE_CAPTURE_INPLACE");
    return options;
}

// A piece that is not a number is dropped before the counting: "3,x,4" gives (3, 4), while "3" and
// "1,2,3" give nullopt.
std::optional<QPointF> CapturePreviewVariables::parsePoint(const QString& text) {
    QList<double> numbers;
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const std::optional<double> number = HarnessVariables::parseNumber(piece))
            numbers.append(*number);
    if (numbers.size() != 2)
        return std::nullopt;
    return QPointF(numbers[0], numbers[1]);
}

// read() calls this only when the variable is present; an absent one leaves the option at its own
// default.
QString CapturePreviewVariables::panelName(const QString& value) {
    if (value == QLatin1String("language") || value == QLatin1String("presentation"))
        return value;
    return QStringLiteral("ratio");
}

QString CapturePreviewVariables::noteText(const QString& value) {
    // Only the exact text "1" is replaced; "01" is returned as written.
    if (value == QLatin1String("1"))
        return Localization::string(
            QStringLiteral("That scroll was too fast to follow — go a little slower."));
    return value;
}

} // namespace quillane
