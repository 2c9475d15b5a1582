#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <memory>
#include <optional>

class QScreen;

namespace quillane {

class CaptureSurface;

// The capture overlay's preview: the real overlay drawn in a chosen state into a PNG file,
// without a user and without showing it on screen.
class CapturePreviewRenderer {
public:
    // What the preview draws.
    struct Options {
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
        std::optional<double> reveal; // seconds into a reveal; 0 is its first drawing
        bool inPlace = false;
    };

    // Draws the preview and answers its one-line message.
    static QString render(const Options& options);

    // The surface over `backdrop` on `screen` in the asked state, with the short strip that
    // QUILLANE_CAPTURE_SHORT asks for and the in-place sample, not yet drawn. The reveal's
    // clock runs (the surface counts as in a window) only when a reveal is asked for.
    static std::unique_ptr<CaptureSurface> prepare(const Options& options, const QImage& backdrop,
                                                   QScreen* screen);

    // The two synthetic backdrops: blocks of colour at twice the screen's size, and an even
    // near-white at its size. None for a screen whose size rounds to nothing.
    static std::optional<QImage> previewPicture(const QScreen* screen);
    static std::optional<QImage> nearWhiteImage(const QScreen* screen);
};

} // namespace quillane
