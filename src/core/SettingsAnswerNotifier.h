#pragma once

#include <QObject>
#include <QString>

namespace quillane {

// Tells the settings pages that one of the shared switches was written elsewhere (the status
// menu, the screenshot-location check …), with the switch's key, so that they refresh it.
class SettingsAnswerNotifier : public QObject {
    Q_OBJECT
public:
    static SettingsAnswerNotifier& shared();

signals:
    void settingsAnswerChanged(const QString& key);
};

} // namespace quillane
