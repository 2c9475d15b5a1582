#pragma once

#include "core/Note.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>

namespace quillane {

class AudioPlayback;

// Plays the voice take of a note, one at a time, from its start or from one of its 20 bars,
// and publishes which take plays and how far it has come, so that the waves fill as it runs.
class NotePlayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> playingName READ playingName NOTIFY changed)
    Q_PROPERTY(int playedBars READ playedBars NOTIFY changed)
    Q_PROPERTY(int elapsed READ elapsed NOTIFY changed)
public:
    static NotePlayer& shared();
    ~NotePlayer() override;

    const std::optional<QString>& playingName() const { return playingName_; }
    int playedBars() const { return playedBars_; }
    int elapsed() const { return elapsed_; }
    // Of what plays; 0 when nothing does.
    double duration() const;
    double currentTime() const;

    // Stops the take when it plays; otherwise stops whatever plays and plays it from the start.
    void toggle(const Note::Recording& recording);
    // Moves playback of the take to the bar under `fraction` of its width, starting it first.
    void seek(const Note::Recording& recording, double fraction);
    void stop();

    // The bar a fraction of the wave falls on, 0 to 19.
    static int barAt(double fraction);
    // Where bar `bar` begins in a take of `duration` seconds, held 0.02 s short of the end.
    static double seekTime(double duration, int bar);

signals:
    // Any of the published values changed.
    void changed();

private:
    NotePlayer();
    void tick();
    bool open(const QString& playable, QString* error);

    std::unique_ptr<AudioPlayback> playback_;
    QTimer timer_;
    std::optional<QString> playingName_;
    int playedBars_ = 0;
    int elapsed_ = 0;
};

} // namespace quillane
