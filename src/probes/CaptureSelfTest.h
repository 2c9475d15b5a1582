#pragma once

#include "capture/PickableWindow.h"
#include "intake/TextBlock.h"

#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QScreen;

namespace quillane {

// The capture overlay's self-test, and its preview: the real overlay drawn in a chosen state
// into a PNG file, without a user and without showing it on screen.
class CaptureSelfTest {
public:
    // What the preview draws.
    struct PreviewOptions {
        QString to; // the PNG to write
        bool hovered = false;
        bool selected = false;
        // The crop ratio's title as asked for ("16:9", "Free", …); the first crop aspect
        // whose title equals it is drawn, the free ratio when none does or none is asked for.
        std::optional<QString> aspectTitle;
        std::optional<QString> panel;     // "language", "presentation" or "ratio"
        std::optional<qint64> longFrames; // frames of a long capture in progress
        std::optional<QString> read;
        std::optional<QString> note;
        std::optional<QString> translated;
        std::optional<QString> armed;      // the overlay mode to arm
        std::optional<QString> appearance; // "dark" for the dark appearance, else the light one
        std::optional<QPointF> colour; // the colour picker's point, in the overlay's coordinates
        bool colourTaken = false;
        bool synthetic = false;
        bool pale = false;
        std::optional<double> reveal; // seconds to wait after a first drawing
        bool inPlace = false;
    };

    // The report, one line per check in a fixed order, joined by line feeds.
    static std::optional<QString> run();
    // "capture windows: <n> pickable, front <owner> <w>×<h> at <x>,<y>, <own> of this app".
    static QString windowsLine(const QList<PickableWindow>& windows);
    // How long a result card of four rows takes to show all its rows.
    static QString revealLine();
    // Draws the preview and answers its one-line message; none while this build carries no
    // such preview.
    static std::optional<QString> render(const PreviewOptions& options);

    // The two synthetic backdrops: blocks of colour at twice the screen's size, and an even
    // near-white at its size. None for a screen whose size rounds to nothing.
    static std::optional<QImage> previewPicture(const QScreen* screen);
    static std::optional<QImage> nearWhiteImage(const QScreen* screen);
};

} // namespace quillane
