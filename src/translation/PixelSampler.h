#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>

namespace quillane {

// A copy of a picture (8-bit RGBA, premultiplied) read for the colours behind and in a block
// of text. Rows count from the top; channels are read as 0 … 255.
class PixelSampler {
public:
    struct Ink {
        QColor background; // the paper
        QColor foreground; // the letters
    };
    struct Room {
        int up = 0;
        int down = 0;
    };
    struct Rgb {
        int r = 0, g = 0, b = 0;
        bool operator==(const Rgb&) const = default;
    };

    explicit PixelSampler(const QImage& picture);
    bool isNull() const { return copy_.isNull(); }

    // Paper: the median colour, refined towards the largest group of samples near it; ink: the
    // mean of the tenth of the samples farthest from the paper. Every second pixel of every
    // second row is looked at.
    Ink ink(const QRectF& rect) const;
    // Clean rows (at most 2 % ink) straight above and below `rect`, each side at most `limit`
    // rows and never into a row that one of `others` (grown by a pixel) takes.
    Room room(const QRectF& rect, const QColor& paper, double limit,
              const QList<QRectF>& others) const;

    // Per channel, the value at index count / 2 of the sorted values.
    static Rgb middle(const QList<Rgb>& colours);

private:
    Rgb at(int x, int y) const;
    int inkInRow(int y, int x0, int x1, const Rgb& paper) const;
    int cleanRows(const QRectF& rect, const Rgb& paper, double limit, const QList<QRectF>& obstacles,
                  bool upwards) const;

    QImage copy_;
};

} // namespace quillane
