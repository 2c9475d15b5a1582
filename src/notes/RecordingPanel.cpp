/*
 * Builds the popover's widgets once, then keeps them in step by working out the whole look again
 * after a change. A press acts on the recorder, the player, the draft or the panel's own flags;
 * their signals, or a direct call, lead to refresh(), which gathers a situation, turns it into a
 * look and applies it. Replacing or removing a take needs two presses: the first only raises a
 * flag, and Confirm does the work. The painted buttons and the wave strip ask for a repaint only
 * when what they show has changed.
 */
#include "notes/RecordingPanel.h"

#include "core/Localization.h"
#include "core/VuxTokens.h"
#include "notes/NoteDraft.h"
#include "notes/NotePlayer.h"
#include "notes/NoteRecorder.h"
#include "platform/Appearance.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillane {

namespace {

QFont smallFont(QFont::Weight weight = QFont::Normal) {
    QFont font;
    font.setPixelSize(11);
    font.setWeight(weight);
    return font;
}

// Scales the palette colour's own alpha instead of replacing it: a colour already at 0.5 with
// opacity 0.35 ends at 0.175.
QColor secondary(const QWidget* widget, double opacity = 1) {
    QColor colour = widget->palette().color(QPalette::PlaceholderText);
    colour.setAlphaF(colour.alphaF() * opacity);
    return colour;
}

// Asked for during painting and not stored, so a switch between light and dark shows at the next
// repaint.
QColor inkOnClay() { return Appearance::isDark() ? Vux::onClayDark() : QColor(Qt::white); }

// A clay disc with a small glyph; the whole square takes clicks.
class ClayButton : public QAbstractButton {
public:
    enum class Glyph { microphone, square, pause, play };

    explicit ClayButton(QWidget* parent) : QAbstractButton(parent) {
        setFixedSize(26, 26);
        setCursor(Qt::PointingHandCursor);
    }
    // refresh() calls this for each recorder signal, so an unchanged glyph returns before it can
    // cost a repaint.
    void setGlyph(Glyph glyph) {
        if (glyph_ == glyph)
            return;
        glyph_ = glyph;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Vux::clay());
        painter.drawEllipse(QRectF(0, 0, 26, 26));
        painter.setBrush(inkOnClay());
        const QPointF c(13, 13);
        switch (glyph_) {
        case Glyph::square:
            painter.drawRoundedRect(QRectF(c.x() - 4, c.y() - 4, 8, 8), 1, 1);
            break;
        case Glyph::pause:
            painter.drawRoundedRect(QRectF(c.x() - 3.5, c.y() - 4.5, 2.5, 9), 0.8, 0.8);
            painter.drawRoundedRect(QRectF(c.x() + 1, c.y() - 4.5, 2.5, 9), 0.8, 0.8);
            break;
        // The flat side holds most of the area, so the triangle reaches 4.5 to the right but only
        // 3 to the left; its centroid then lies half a unit from the disc's centre.
        case Glyph::play: {
            QPainterPath triangle;
            triangle.moveTo(c.x() - 3, c.y() - 4.5);
            triangle.lineTo(c.x() + 4.5, c.y());
            triangle.lineTo(c.x() - 3, c.y() + 4.5);
            triangle.closeSubpath();
            painter.drawPath(triangle);
            break;
        }
        case Glyph::microphone:
            paintMicrophone(painter, c);
            break;
        }
    }

private:
    // Leaves the painter with a stroking pen and no brush, so filled shapes have to be drawn
    // before the stand.
    static void paintMicrophone(QPainter& painter, QPointF c) {
        painter.drawRoundedRect(QRectF(c.x() - 2.5, c.y() - 6, 5, 8), 2.5, 2.5);
        QPen stand(inkOnClay(), 1.2);
        stand.setCapStyle(Qt::RoundCap);
        painter.setPen(stand);
        painter.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: from
        // 200 over 140 degrees runs through the bottom, which makes a cup under the capsule.
        painter.drawArc(QRectF(c.x() - 4, c.y() - 3.5, 8, 7.5), 200 * 16, 140 * 16);
        painter.drawLine(QPointF(c.x(), c.y() + 4), QPointF(c.x(), c.y() + 5.5));
    }

    Glyph glyph_ = Glyph::microphone;
};

// The 20 bars standing at the bottom of a 16 pt frame, or the idle line.
class WaveStrip : public QWidget {
public:
    explicit WaveStrip(QWidget* parent) : QWidget(parent) {
        setFixedHeight(28);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Copies just the three fields that are painted. The name hides QWidget::show() for this type,
    // so plain visibility calls have to go through a QWidget pointer.
    void show(const RecordingPanelLook& look) {
        if (look.wave == wave_ && look.bars == bars_ && look.inks == inks_)
            return;
        wave_ = look.wave;
        bars_ = look.bars;
        inks_ = look.inks;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        if (wave_ == RecordingPanelLook::Wave::idleLine) {
            painter.fillRect(QRectF(0, height() / 2.0, width(), 1), secondary(this, 0.18));
            return;
        }
        // The floor of 1 keeps the division defined for an empty list, for which the loop then
        // draws nothing. At 200 wide with 20 bars a slot is 10, and the 2 wide bar has 4 free on
        // each side.
        const double slot = double(width()) / std::max<qsizetype>(1, bars_.size());
        // Centres the 16 high frame in the strip: at height 28 the bars stand on 22, and the
        // tallest reaches up to 6.
        const double bottom = (height() + 16) / 2.0;
        for (qsizetype i = 0; i < bars_.size(); ++i) {
            const double h = RecordingPanelLook::barHeight(bars_[i]);
            // value() gives the enum's first ink, live, where the inks are fewer than the bars,
            // instead of reading past the end.
            painter.setBrush(colour(inks_.value(i)));
            painter.drawRoundedRect(QRectF(slot * i + (slot - 2) / 2, bottom - h, 2, h), 1, 1);
        }
    }

private:
    QColor colour(RecordingPanelLook::Ink ink) const {
        QColor clay = Vux::clay();
        switch (ink) {
        case RecordingPanelLook::Ink::live:
            clay.setAlphaF(0.55);
            return clay;
        case RecordingPanelLook::Ink::livePaused:
            clay.setAlphaF(0.25);
            return clay;
        case RecordingPanelLook::Ink::played:
            return clay;
        case RecordingPanelLook::Ink::unplayed:
            return secondary(this, 0.35);
        }
        // The switch has no default, so a compiler can warn about an ink added later; this return
        // serves values outside the enum.
        return clay;
    }

    RecordingPanelLook::Wave wave_ = RecordingPanelLook::Wave::idleLine;
    QList<int> bars_;
    QList<RecordingPanelLook::Ink> inks_;
};

} // namespace

// Creates all the widgets before the first refresh(), which uses them without null checks. The
// draft may be null, and the QPointer turns null if the draft is deleted first, so each use of it
// is guarded.
RecordingPanel::RecordingPanel(NoteDraft* draft, QWidget* parent) : QWidget(parent), draft_(draft) {
    setFixedWidth(240);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(Localization::localized("Recording"), this);
    title->setFont(smallFont(QFont::Medium));
    clock_ = new QLabel(this);
    QFont clockFont = smallFont(QFont::Medium);
    clock_->setFont(clockFont);
    header->addWidget(title);
    header->addStretch(1);
    header->addSpacing(8);
    header->addWidget(clock_);
    column->addLayout(header);

    auto* waveRow = new QHBoxLayout;
    waveRow->setSpacing(10);
    auto* record = new ClayButton(this);
    connect(record, &QAbstractButton::clicked, this, &RecordingPanel::pressRecord);
    auto* pause = new ClayButton(this);
    connect(pause, &QAbstractButton::clicked, this, &RecordingPanel::pressPause);
    // The header holds these as plain widgets because ClayButton is private to this file;
    // refresh() casts them back unchecked, so their type here and there must stay the same.
    recordButton_ = record;
    pauseButton_ = pause;
    wave_ = new WaveStrip(this);
    waveRow->addWidget(record);
    waveRow->addWidget(pause);
    waveRow->addWidget(wave_, 1);
    column->addLayout(waveRow);

    error_ = new QLabel(this);
    error_->setFont(smallFont());
    error_->setWordWrap(true);
    QPalette errorPalette = error_->palette();
    errorPalette.setColor(QPalette::WindowText, Vux::clay());
    error_->setPalette(errorPalette);
    column->addWidget(error_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    warning_ = new QLabel(Localization::localized("Re-recording clears the old one"), this);
    warning_->setFont(smallFont());
    // Beside "Cancel" and "Confirm" a wide font leaves it less than a line: it wraps there.
    warning_->setWordWrap(true);
    play_ = textButton("Play", &RecordingPanel::pressPlay);
    remove_ = textButton("Remove recording", &RecordingPanel::pressRemove);
    cancel_ = textButton("Cancel", &RecordingPanel::pressCancel);
    confirm_ = textButton("Confirm", &RecordingPanel::pressConfirm);
    QPalette confirmPalette = confirm_->palette();
    confirmPalette.setColor(QPalette::ButtonText, Vux::clay());
    confirm_->setPalette(confirmPalette);
    // One row serves all states, since hidden widgets take no room in a box layout: Play with
    // Remove, Play with Cancel and Confirm for a removal, or the warning with Cancel and Confirm
    // for a replacement.
    buttons->addWidget(warning_, 1);
    buttons->addWidget(play_);
    buttons->addStretch(0);
    buttons->addWidget(cancel_);
    buttons->addWidget(confirm_);
    buttons->addWidget(remove_);
    column->addLayout(buttons);

    removedNote_ = new QLabel(Localization::localized("Recording removed"), this);
    removedNote_->setFont(smallFont());
    column->addWidget(removedNote_);

    NoteRecorder* recorder = &NoteRecorder::shared();
    // The loop needs signals of one signature. Which of them fired does not matter, as refresh()
    // reads everything anew. Qt drops the connections when the panel is destroyed, so the shared
    // recorder may outlive it.
    for (auto signal : {&NoteRecorder::isRecordingChanged, &NoteRecorder::elapsedChanged, &NoteRecorder::levelsChanged,
                        &NoteRecorder::lastErrorChanged, &NoteRecorder::isPausedChanged})
        connect(recorder, signal, this, &RecordingPanel::refresh);
    connect(&NotePlayer::shared(), &NotePlayer::changed, this, &RecordingPanel::refresh);
    if (draft_)
        connect(draft_, &NoteDraft::recordingChanged, this, &RecordingPanel::refresh);
    refresh();
}

// The English text is the lookup key for the label, and `press` runs on this panel at each click.
QPushButton* RecordingPanel::textButton(const QString& english, void (RecordingPanel::*press)()) {
    auto* button = new QPushButton(Localization::string(english), this);
    button->setFlat(true);
    // As wide as its text: the style's least width for a push button would crowd the warning out.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 2px 3px; }"));
    button->setFont(smallFont());
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, press);
    return button;
}

// Takes a fresh snapshot and stores nothing. Without a draft or a take the take fields keep their
// defaults.
RecordingPanelLook::Situation RecordingPanel::situation() const {
    const NoteRecorder& recorder = NoteRecorder::shared();
    const NotePlayer& player = NotePlayer::shared();
    RecordingPanelLook::Situation s;
    s.isRecording = recorder.isRecording();
    s.isPaused = recorder.isPaused();
    s.elapsed = recorder.elapsed();
    s.levels = recorder.levels();
    if (draft_ && draft_->recording()) {
        s.hasTake = true;
        s.takeSeconds = draft_->recording()->seconds;
        s.takeBars = draft_->recording()->bars;
        // The shared player may be playing another note's take; comparing names keeps that
        // progress from colouring these bars, as playedBars counts only together with takePlays.
        s.takePlays = player.playingName() == draft_->recording()->name;
        s.playedBars = player.playedBars();
    }
    s.confirmingRemoval = confirmingRemoval_;
    s.confirmingReplace = confirmingReplace_;
    s.removed = removed_;
    return s;
}

RecordingPanelLook RecordingPanel::look() const { return RecordingPanelLook::of(situation()); }

// Only reads the recorder, the player and the draft, so their signals can call it without starting
// a loop. Repeated calls with nothing changed leave the same result.
void RecordingPanel::refresh() {
    const RecordingPanelLook look = this->look();
    clock_->setText(look.clock);
    auto* record = static_cast<ClayButton*>(recordButton_);
    record->setGlyph(look.record == RecordingPanelLook::Record::square ? ClayButton::Glyph::square
                                                                      : ClayButton::Glyph::microphone);
    record->setToolTip(Localization::string(look.recordHelp));
    auto* pause = static_cast<ClayButton*>(pauseButton_);
    pause->setVisible(look.pause != RecordingPanelLook::Pause::hidden);
    pause->setGlyph(look.pause == RecordingPanelLook::Pause::play ? ClayButton::Glyph::play : ClayButton::Glyph::pause);
    pause->setToolTip(Localization::localized(look.pause == RecordingPanelLook::Pause::play ? "Resume" : "Pause"));
    static_cast<WaveStrip*>(wave_)->show(look);
    // The error comes straight from the recorder and not through the look. Its label is hidden
    // when there is none, so no empty row remains.
    const std::optional<QString>& error = NoteRecorder::shared().lastError();
    error_->setVisible(error.has_value());
    error_->setText(error.value_or(QString()));
    warning_->setVisible(look.showWarning);
    play_->setVisible(look.showPlay);
    play_->setEnabled(look.playEnabled);
    remove_->setVisible(look.showRemove);
    remove_->setEnabled(look.removeEnabled);
    cancel_->setVisible(look.showConfirmation);
    confirm_->setVisible(look.showConfirmation);
    confirm_->setEnabled(look.confirmEnabled);
    removedNote_->setVisible(look.showRemovedNote);
    // Derived again from the panel's palette each time, so a changed palette reaches these labels
    // at the next refresh.
    QPalette secondaryPalette = palette();
    secondaryPalette.setColor(QPalette::WindowText, secondary(this));
    for (QLabel* label : {clock_, warning_, removedNote_})
        label->setPalette(secondaryPalette);
}

void RecordingPanel::pressRecord() {
    NoteRecorder& recorder = NoteRecorder::shared();
    if (recorder.isRecording()) {
        // The recorder stops even when the draft is gone; when stop() yields no take, the draft
        // keeps what it had.
        if (const std::optional<Note::Recording> take = recorder.stop(); take && draft_)
            draft_->adopt(*take);
    } else if (draft_ && draft_->recording()) {
        // Raising one confirmation lowers the other, here and in pressRemove(), so the two are
        // never pending together and Confirm has one meaning.
        confirmingReplace_ = true;
        confirmingRemoval_ = false;
    } else {
        beginRecording();
    }
    refresh();
}

// Ends playback before the recorder starts, so the two do not overlap.
void RecordingPanel::beginRecording() {
    NotePlayer::shared().stop();
    NoteRecorder::shared().start();
}

// Needs no refresh() of its own: the recorder's isPausedChanged signal brings it.
void RecordingPanel::pressPause() {
    NoteRecorder& recorder = NoteRecorder::shared();
    if (recorder.isPaused())
        recorder.resume();
    else
        recorder.pause();
}

// Repeats the condition behind playEnabled, because this method is public and can be called
// without the button.
void RecordingPanel::pressPlay() {
    if (draft_ && draft_->recording() && !NoteRecorder::shared().isRecording())
        NotePlayer::shared().toggle(*draft_->recording());
}

void RecordingPanel::pressRemove() {
    // With no take to remove, or during a recording, the press changes nothing, matching the
    // disabled button.
    if (!draft_ || !draft_->recording() || NoteRecorder::shared().isRecording())
        return;
    confirmingRemoval_ = true;
    confirmingReplace_ = false;
    refresh();
}

// Drops whichever question is open; the take, the recorder and the player are not touched.
void RecordingPanel::pressCancel() {
    confirmingRemoval_ = false;
    confirmingReplace_ = false;
    refresh();
}

void RecordingPanel::pressConfirm() {
    if (confirmingReplace_) {
        // Lowered before recording starts, so the warning is gone while the new take runs. The
        // draft still holds the old take until pressRecord() stops the recorder and hands over the
        // new one.
        confirmingReplace_ = false;
        beginRecording();
    } else if (confirmingRemoval_ && !NoteRecorder::shared().isRecording()) {
        // Playback stops before the draft lets go of the take, so the player is not left playing a
        // removed one.
        NotePlayer::shared().stop();
        if (draft_)
            draft_->setRecording(std::nullopt);
        confirmingRemoval_ = false;
        // Stays raised for the rest of the panel's life; the look shows the note only while the
        // draft has no take.
        removed_ = true;
    }
    refresh();
}

} // namespace quillane
