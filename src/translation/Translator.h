#pragma once

#include "translation/LanguageTag.h"
#include "translation/TranslationRefusal.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>

class QWidget;

namespace quillane {

// The translator installed on this computer: Apertium and the language pairs of Debian's
// apertium-* packages. A pair is installed when a mode for it is, else unsupported; nothing
// can be downloaded from here. Runs on the main thread; a translation is one run of the
// program, answered later (at most 30 s, then it fails).
class Translator {
public:
    enum class Status { installed, supported, unsupported };

    // A refusal, or another failure in words.
    struct Error {
        std::optional<TranslationRefusal> refusal;
        QString description;
        QString localizedDescription() const;
    };
    template <class T> using Result = std::variant<T, Error>;

    // A pair to translate with, made at once.
    struct Session {
        std::optional<LanguageTag> sourceLanguage;
        std::optional<LanguageTag> targetLanguage;
        // The Apertium mode of the pair; none when the pair is not installed.
        std::optional<QString> mode;
    };

    static Translator& shared();

    // Whether this computer has the translator at all.
    static bool isAvailable();
    static Status status(const std::optional<LanguageTag>& source, const LanguageTag& target);
    // The installed mode that translates the pair ("eng-spa" or "en-es" style).
    static std::optional<QString> modeFor(const LanguageTag& source, const LanguageTag& target);

    Session session(const std::optional<LanguageTag>& source,
                    const std::optional<LanguageTag>& target) const;
    // Nothing can be fetched here: an installed pair is ready, any other fails naming it.
    std::optional<QString> prepareTranslation(const Session& session) const;

    // With no source, the recognizer's guess of the text picks the pair.
    void translate(const QString& text, const std::optional<LanguageTag>& source,
                   const LanguageTag& target, QObject* context,
                   std::function<void(Result<QString>)> done);
    // One answer per line, in order, even for a line holding line breaks.
    void translateBlocks(const QStringList& lines, const std::optional<LanguageTag>& source,
                         const LanguageTag& target, QObject* context,
                         std::function<void(Result<QStringList>)> done);
    void translate(const Session& session, const QString& text, QObject* context,
                   std::function<void(Result<QString>)> done);

    // The window a preparation would show itself in: 360 × 160, centred on the primary screen;
    // parked, it is hidden.
    void showHostWindow();
    void parkHostWindow();
    QWidget* hostWindow() const;

private:
    Translator() = default;
    static void run(const QString& mode, const QString& text, QObject* context,
                    std::function<void(Result<QString>)> done);

    QPointer<QWidget> host_;
};

} // namespace quillane
