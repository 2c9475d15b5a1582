/*
 * Turns a failure's kind into one English line, adding the detail or the status only for kinds
 * whose line takes them, so callers can log or show it without looking at the kind.
 */
#include "translation/TranslationFailure.h"

namespace quillane {

QString TranslationFailure::errorDescription() const {
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a new kind has no words yet.
    switch (kind) {
    case Case::badEndpoint:
        return QStringLiteral("Address is not a URL: ") + detail;
    case Case::rejected:
        return QStringLiteral("Key refused: ") + detail;
    case Case::rateLimited:
        return QStringLiteral("Too many requests: ") + detail;
    case Case::http:
        // Status 503 with detail "busy" reads "HTTP 503: busy".
        return QStringLiteral("HTTP ") + QString::number(status) + QStringLiteral(": ") + detail;
    case Case::transport:
        return QStringLiteral("No answer: ") + detail;
    case Case::emptyAnswer:
        return QStringLiteral("The model answered with nothing");
    case Case::noEngine:
        return QStringLiteral("No translation engine here (no key and no translator installed)");
    case Case::needsHttps:
        return QStringLiteral("The key goes over https only (or to this computer): ") + detail;
    case Case::cutOff:
        return QStringLiteral("The answer was cut off at the model's length limit");
    case Case::unreadable:
        return QStringLiteral("The answer could not be read");
    case Case::tooLarge:
        return QStringLiteral("The answer was too long to read (over 4 MB)");
    }
    // Reached only by a value outside the enumerators; the string is then null.
    return {};
}

} // namespace quillane
