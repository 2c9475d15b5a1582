#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace quillane {

// How the window privacy self-test reads a picture of the screen: the green (shown) and
// magenta (kept out) pixels it holds, and the verdict for one capture method.
class PrivacyPixels {
public:
    struct Counts {
        qint64 visible = 0; // green
        qint64 hidden = 0;  // magenta
        Counts& operator+=(const Counts& other) {
            visible += other.visible;
            hidden += other.hidden;
            return *this;
        }
    };
    static Counts tally(const QImage& picture);
    // "NOT CAPTURED", "NOT CAPTURED (green n px)", "hidden" or "VISIBLE (magenta n px)".
    static QString verdict(const std::optional<Counts>& counts);
};

} // namespace quillane
