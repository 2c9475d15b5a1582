#include "platform/SystemSounds.h"

#include <QCoreApplication>
#include <QFile>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace quillane {

namespace {

// Every sound is under a second; an effect whose output never starts or never reports
// its end is let go after this.
constexpr int longestLifeMs = 10'000;

QString resourcePath(const QString& name) {
    return QStringLiteral(":/sounds/") + name + QStringLiteral(".wav");
}

// The effect deletes itself once it has played out or failed to load.
void releaseWhenDone(QSoundEffect* effect) {
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    QTimer::singleShot(longestLifeMs, effect, &QObject::deleteLater);
}

} // namespace

QStringList SystemSounds::names() {
    return {QStringLiteral("Basso"), QStringLiteral("Blow"),   QStringLiteral("Bottle"),
            QStringLiteral("Frog"),  QStringLiteral("Funk"),   QStringLiteral("Glass"),
            QStringLiteral("Hero"),  QStringLiteral("Morse"),  QStringLiteral("Ping"),
            QStringLiteral("Pop"),   QStringLiteral("Purr"),   QStringLiteral("Sosumi"),
            QStringLiteral("Submarine"), QStringLiteral("Tink")};
}

bool SystemSounds::exists(const QString& name) {
    return names().contains(name) && QFile::exists(resourcePath(name));
}

bool SystemSounds::play(const QString& name, double volume) {
    auto* app = QCoreApplication::instance();
    if (!exists(name) || !app)
        return false;
    auto* effect = new QSoundEffect(app);
    releaseWhenDone(effect);
    effect->setSource(QUrl(QStringLiteral("qrc") + resourcePath(name)));
    effect->setVolume(qBound(0.0, volume, 1.0)); // NaN becomes 0
    effect->play();
    return true;
}

} // namespace quillane
