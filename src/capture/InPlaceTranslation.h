#pragma once

#include "capture/CaptureSurface.h"
#include "core/TextBlock.h"
#include "translation/LanguageTag.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <optional>

namespace quillane {

class CaptureSession;

// Reading an area and translating it in place: the area's paragraphs are read off the main
// thread, those already in the target language set aside, the others translated in one batch
// by the first engine that applies, and the accepted answers painted over the picture. Only
// the surface's latest request delivers. Main thread, except reading and painting.
class InPlaceTranslation {
public:
    static void readInPlace(CaptureSession& session, QPointer<CaptureSurface> surface,
                            const QRectF& rect);
    // The same for a cut already made (none: nothing could be cut).
    static void readCut(QPointer<CaptureSurface> surface, const std::optional<QImage>& cut);

    // One reading's values, handed from step to step.
    struct Reading {
        QPointer<CaptureSurface> surface;
        quint64 serial = 0;
        QImage cut;
        QList<TextBlock> blocks;
        QString readText;
        std::optional<LanguageTag> source;
        // The blocks to translate: their indexes, in block order.
        QList<qsizetype> pending;
    };

    // Which pending answers are taken, by position in the pending list: a missing, empty,
    // repeated or untouched (full rule) answer counts as left behind. Answers one translation
    // per block, empty where none was taken, and the number left behind.
    static std::pair<QStringList, int> take(const Reading& reading, const QStringList& answers,
                                            bool fullRule, const LanguageTag& target);

private:
    static void translateStep(Reading reading);
    // The remote engine when a key is stored, else the one on this computer.
    static void translateBy(Reading reading, const LanguageTag& target, bool keyed);
    static void scriptConversion(Reading reading, const LanguageTag& target);
    static void deliver(Reading reading, const QStringList& answers, bool fullRule,
                        const LanguageTag& target);
    // No translator here for the pair: the words stay untranslated and the toolbar says why.
    static void refuse(const Reading& reading, const QString& description);
    static void fail(const Reading& reading, const QString& description);
};

} // namespace quillane
