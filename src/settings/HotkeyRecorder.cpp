/*
 * Waits for a key combination and stores it in a door unless another door already has it. listen()
 * puts an event filter on the whole application and has the shell let go of its hotkeys.
 * eventFilter() hands key presses to take(), which cancels, ignores, refuses or stores. Recording
 * ends in stop(), which removes the filter, has the hotkeys registered again and only then asks
 * whether another program holds the shortcut. state_ and heldElsewhere_ decide what is drawn, so
 * refresh() follows their changes.
 */
#include "settings/HotkeyRecorder.h"

#include "core/Localization.h"
#include "core/VuxTokens.h"
#include "platform/GlobalKeys.h"
#include "platform/KeyLevels.h"
#include "settings/PillButton.h"
#include "settings/SettingsShell.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace quillane {

// The recorder's own face: one line of text on a rounded rectangle, clay while recording.
class HotkeyRecorder::Face : public QWidget {
public:
    explicit Face(HotkeyRecorder* owner) : QWidget(owner), owner_(owner) {
        setCursor(Qt::PointingHandCursor);
        QFont face = font();
        face.setPixelSize(11);
        face.setWeight(QFont::Medium);
        setFont(face);
        setMinimumWidth(130);
        setFixedHeight(QFontMetrics(face).height() + 6);
    }
    QSize sizeHint() const override {
        // The 20 pixels are the 10 that paintEvent() keeps free on each side. A text 150 wide
        // gives 170; one 100 wide gives 120 and is raised to 130.
        return {qMax(130, fontMetrics().horizontalAdvance(owner_->shownText()) + 20), height()};
    }
    std::function<void()> clicked;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && clicked)
            clicked();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool recording = owner_->state() == State::recording;
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(0.08);
        painter.setPen(Qt::NoPen);
        painter.setBrush(recording ? Vux::clay() : fill);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
        const bool red = owner_->state() == State::conflict || owner_->heldElsewhere();
        painter.setPen(recording ? QColor(Qt::white) : red ? QColor(Qt::red) : palette().color(QPalette::WindowText));
        painter.drawText(rect().adjusted(10, 0, -10, 0), Qt::AlignCenter, owner_->shownText());
    }

private:
    HotkeyRecorder* owner_;
};

HotkeyRecorder::HotkeyRecorder(Door door, bool requiresModifier, QWidget* parent)
    : QWidget(parent), door_(door), requiresModifier_(requiresModifier) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    button_ = new Face(this);
    button_->setObjectName(QStringLiteral("recorder"));
    button_->clicked = [this] {
        if (state_ == State::recording)
            stop();
        else
            listen();
    };
    row->addWidget(button_);
    clear_ = new PillButton(Localization::string(QStringLiteral("Clear")), this);
    connect(clear_, &QPushButton::clicked, this, [this] { clearShortcut(); });
    row->addWidget(clear_);
    refusal_ = new QLabel(Localization::string(QStringLiteral("Another program holds this shortcut.")), this);
    refusal_->setTextFormat(Qt::PlainText);
    QPalette red = refusal_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    refusal_->setPalette(red);
    row->addWidget(refusal_);
    readHeldElsewhere();
    refresh();
}

// Going away in the middle of a recording must still end it, or the hotkeys released by listen()
// would stay unregistered.
HotkeyRecorder::~HotkeyRecorder() {
    if (state_ == State::recording)
        stop();
}

QWidget* HotkeyRecorder::recorderButton() const {
    return button_;
}

QString HotkeyRecorder::shownText() const {
    switch (state_) {
    case State::conflict:
        return Localization::string(QStringLiteral("Already used by another shortcut."));
    case State::recording:
        return Localization::string(QStringLiteral("Type the new shortcut…"));
    case State::idle:
        break;
    }
    return door_.keyCode() >= 0 ? door_.display() : QStringLiteral("—");
}

void HotkeyRecorder::refresh() {
    clear_->setVisible(door_.keyCode() >= 0 && state_ != State::recording);
    refusal_->setVisible(heldElsewhere_ && state_ == State::idle);
    button_->updateGeometry();
    button_->update();
}

// True only if a shortcut is set, the shell offers a status function and it answers alreadyHeld.
// stop() and clearShortcut() call this after registering, so the answer concerns the shortcut as
// it is now.
void HotkeyRecorder::readHeldElsewhere() {
    const auto& status = SettingsShell::shared().registrationStatus;
    heldElsewhere_ = door_.keyCode() >= 0 && status && status(door_) == GlobalKeys::alreadyHeld;
}

void HotkeyRecorder::listen() {
    state_ = State::recording;
    qApp->installEventFilter(this);
    // A passive grab on the root window takes its keys before the focused window sees them.
    if (const auto& release = SettingsShell::shared().releaseHotkeys) {
        release();
        released_ = true;
    }
    refresh();
}

void HotkeyRecorder::stop() {
    if (state_ == State::recording)
        state_ = State::idle;
    qApp->removeEventFilter(this);
    // Hotkeys are registered again only if listen() released them or take() has stored a new
    // shortcut.
    if (released_) {
        released_ = false;
        if (const auto& registerAgain = SettingsShell::shared().registerHotkeys)
            registerAgain();
    }
    readHeldElsewhere();
    refresh();
}

bool HotkeyRecorder::eventFilter(QObject* watched, QEvent* event) {
    // An application filter sees the same press at the window and again at the widget below it.
    // Only the window's turn counts, so a key is judged once and, when used up, reaches no widget.
    if (!watched->isWindowType())
        return false;
    if (event->type() == QEvent::KeyPress)
        return take(*static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        // A click on the face is left to the face's own handler, which stops the recording. If it
        // were stopped here too, that handler would find the recorder idle and start listening
        // again.
        const QRect face(button_->mapToGlobal(QPoint(0, 0)), button_->size());
        if (press->button() == Qt::LeftButton && !face.contains(press->globalPosition().toPoint()))
            stop();
    }
    return false;
}

bool HotkeyRecorder::isModifierKey(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// Esc is tested first, so it cancels whatever modifiers are held. While recording, a false return
// leaves the recorder armed and lets the key go on to the focused window.
bool HotkeyRecorder::take(const QKeyEvent& event) {
    if (state_ != State::recording)
        return false;
    if (event.key() == Qt::Key_Escape) {
        stop();
        return true;
    }
    // A modifier on its own is the start of a combination, not one.
    if (isModifierKey(event.key()))
        return false;
    const qint64 modifiers = Door::carbonModifiers(event.modifiers());
    if (requiresModifier_ && modifiers == 0)
        return false;
    // Looked up by scan code because key() can change with the modifiers: on a US layout, Shift+1
    // arrives as an exclamation mark.
    const std::optional<quint32> keysym = KeyLevels::firstLevelKeysym(event.nativeScanCode());
    if (!keysym)
        return false;
    for (const Door& other : Door::everySlot()) {
        if (other == door_)
            continue;
        if (other.keyCode() == qint64(*keysym) && other.carbonModifiers() == modifiers) {
            // stop() sets the state to idle, so conflict is set after it and needs a second
            // refresh(). The door keeps its old shortcut, and the message stays until the next
            // click or Clear.
            stop();
            state_ = State::conflict;
            refresh();
            return true;
        }
    }
    QString character = KeyLevels::displayName(*keysym);
    if (character.isEmpty())
        character = door_.displayCharacter();
    door_.set(qint64(*keysym), modifiers, character);
    // Stopping grabs the doors again, the new shortcut with them.
    released_ = true;
    stop();
    return true;
}

void HotkeyRecorder::clearShortcut() {
    // A key code below 0 means no shortcut: the face shows a dash, and Clear and the refusal are
    // hidden.
    door_.set(-1, 0, QString());
    if (const auto& registerAgain = SettingsShell::shared().registerHotkeys)
        registerAgain();
    state_ = State::idle;
    readHeldElsewhere();
    refresh();
}

} // namespace quillane
