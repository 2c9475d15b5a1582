#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillane {

// The printed lines of a picture, read on the device by Tesseract 5 with its LSTM models.
// Tesseract lives in a program of ours, `quillane-reader` (ReaderProcess), started with the
// first reading, so it and its libraries cost the program nothing. Each thread that reads keeps
// a reader of its own, whose engine loads at its first reading. Boxes come out normalised with
// the origin at the bottom-left, y upwards.
class TextEngine {
public:
    struct Line {
        QString text;
        QRectF box; // 0 … 1 over the picture, origin at its bottom-left corner, y upwards
    };
    struct Reading {
        QList<Line> lines;
        std::optional<QString> failure; // why the picture could not be read at all
    };
    // One word as Tesseract places it, in pixels (origin top-left, y downwards).
    struct Word {
        QString text;
        QRect box;
    };

    // A gap between two words of one printed line this many times the line's height wide is a
    // gutter between columns, never a space between words.
    static constexpr double gutterInLineHeights = 1.5;

    // Of "zh-Hans", "zh-Hant" and "en-US", those whose models are installed, in that order.
    static QStringList installedLanguages();

    // The lines of the picture, read in the given languages (names as above, the first one
    // leading), in Tesseract's reading order.
    static Reading read(const QImage& picture, const QStringList& languages);

    // Ends the calling thread's reader and its engine (some 70 MB with Chinese and English);
    // its next reading starts one again.
    static void releaseThreadEngine();

    // For quitting: readings under way end at their next word with what they have, and every
    // later one reads nothing.
    static void stopAll();

    // A box in the picture's pixels, as Tesseract gives it, in normalised bottom-left form.
    static QRectF normalisedBox(const QRect& pixels, const QSize& picture);

    // The words of one printed line cut into the runs that gutters separate.
    static QList<QList<Word>> splitAtGutters(const QList<Word>& words, int lineHeight);

    // The words joined by spaces, without the spaces Tesseract leaves between two characters
    // of the scripts written without them (Chinese, Japanese kana, full-width punctuation).
    static QString joinedWords(const QList<Word>& words);
    static QString withoutSpacesBetweenWideCharacters(const QString& text);
};

} // namespace quillane
