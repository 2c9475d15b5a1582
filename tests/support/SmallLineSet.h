#pragma once

// Short lines of small text with their exact texts, for measuring how small text is read:
// words, numbers (phones, amounts, accounts with leading zeros, dates, times), addresses,
// paths, URLs and punctuation, drawn at 8–13 pixels in the monospace and sans fonts a Debian
// terminal or desktop has (DejaVu, Liberation, Noto drawn by Qt, 1-bit and smoothed; the X
// server's own misc-fixed bitmap fonts), dark on light and light on dark. Line i is the same
// text in the same style on every machine: the set is seeded by the index alone. Half the
// lines, by a hash of the index, are held out: choices about the reading are made on the
// other half.
#include <QImage>
#include <QList>
#include <QString>

namespace quillane::test {

struct SmallLineStyle {
    QString family;     // a fontconfig family, or an X core font name ("6x13") when bitmap
    int pixelSize = 0;  // the font's pixel size; a bitmap font's cell height
    bool smoothed = false;
    bool coreFont = false;
    QString name() const; // "DejaVu Sans Mono 9 1-bit", "misc-fixed 6x13"
};

struct SmallLine {
    int index = 0;
    QString text;
    SmallLineStyle style;
    bool lightOnDark = false;
    bool heldOut = false;
};

class SmallLineSet {
public:
    // Every style a line may be drawn in; line i takes style i modulo their count.
    static const QList<SmallLineStyle>& styles();
    // Enough lines for every style to be drawn about forty times.
    static constexpr int fullCount = 40 * 82;

    static SmallLine line(int index);
    // The lines 0 … count − 1 of one half.
    static QList<SmallLine> half(int count, bool heldOut);
    // The line drawn as a small capture of it: the text with a few pixels about it. Core fonts
    // need the X display the process is on.
    static QImage picture(const SmallLine& line);

private:
    static QString textOf(int index);
};

} // namespace quillane::test
