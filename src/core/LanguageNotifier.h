#pragma once

#include <QObject>

namespace quillane {

// Tells whoever shows texts that the app's language changed (Localization::setLanguage,
// on every write), so that they look their texts up again.
class LanguageNotifier : public QObject {
    Q_OBJECT
public:
    static LanguageNotifier& shared();

signals:
    void languageChanged();
};

} // namespace quillane
