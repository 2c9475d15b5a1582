/*
 * Counts requests in a dynamic property of the surface, so the count lives and dies with it.
 */
#include "capture/TranslationRequests.h"

#include <QVariant>

namespace quillane {

namespace {

constexpr const char* property = "quillaneTranslationRequest";

} // namespace

quint64 TranslationRequests::next(QObject* surface) {
    if (!surface)
        return 0;
    // An unset property reads as 0, so the first serial is 1.
    const quint64 serial = surface->property(property).toULongLong() + 1;
    surface->setProperty(property, serial);
    return serial;
}

bool TranslationRequests::isLatest(const QObject* surface, quint64 serial) {
    return surface && surface->property(property).toULongLong() == serial;
}

} // namespace quillane
