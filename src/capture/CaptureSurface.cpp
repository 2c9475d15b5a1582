/*
 * Shows the frozen screen as a widget and holds the state of one capture. Mouse events are turned
 * into y-up points and passed to SurfaceControl, which also gets the keys, and CapturePainter
 * draws the result. Answers from reading and translating come in through the show methods, which
 * change state_, redraw and log; most first check that the answer is still awaited, so a late one
 * changes nothing. beginTracking starts the hover timer, the reveal and said-note timers start on
 * demand, and endTracking stops all three.
 */
#include "capture/CaptureSurface.h"

#include "capture/AnswerCheck.h"
#include "capture/BarClicks.h"
#include "capture/CaptureBar.h"
#include "capture/CapturePainter.h"
#include "capture/LastCapture.h"
#include "capture/OverlayActions.h"
#include "capture/SurfaceControl.h"
#include "core/Localization.h"
#include "core/QuillaneLog.h"
#include "platform/Graphemes.h"
#include "platform/ScreenSpace.h"
#include "settings/TranslationTargets.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <algorithm>

namespace quillane {

namespace {

// A missing text becomes an empty one, so callers have a single case to test.
QString trimmed(const std::optional<QString>& text) {
    return text.value_or(QString()).trimmed();
}

// Whole-number division: the hover tick is 16 ms and the reveal tick below it 33 ms.
constexpr int hoverTickMs = 1000 / 60;
constexpr int revealTickMs = 1000 / 30;
constexpr int saidMs = 2000;

} // namespace

// The overlay's own rule, also where no controller runs (a harness's surface).
std::function<bool(const QString&, const QString&)> CaptureSurface::untranslated =
    AnswerCheck::untranslated;

// --- Construction ---

CaptureSurface::CaptureSurface(const QImage& backdrop, QScreen* screen,
                               const QList<PickableWindow>& windows, QWidget* parent)
    : QWidget(parent), backdrop_(backdrop), screen_(screen),
      frame_(ScreenSpace::frame(screen)) {
    // Read once here; a setting changed elsewhere does not reach an overlay that is already up by
    // itself.
    state_.presentation = PresentationSetting::read();
    state_.translationLanguage = TranslationTargets::current();
    state_.languageShortlist = TranslationTargets::chosen();
    state_.windows = windows;
    state_.againShown = LastCapture::stored().has_value();
    // Makes the picture's logical size equal its pixel count: 2560 pixels across count as 2560,
    // also when the picture came with a ratio of 2.
    backdrop_.setDevicePixelRatio(1);
    resize(frame_.size().toSize());
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before a paint, so each paint has to cover the whole
    // exposed area.
    setAttribute(Qt::WA_OpaquePaintEvent);

    pointerWatch_.setInterval(hoverTickMs);
    pointerWatch_.setTimerType(Qt::PreciseTimer);
    connect(&pointerWatch_, &QTimer::timeout, this, [this] { SurfaceControl::tick(*this); });
    revealTimer_.setInterval(revealTickMs);
    revealTimer_.setTimerType(Qt::PreciseTimer);
    connect(&revealTimer_, &QTimer::timeout, this, [this] { tickReveal(); });
    saidTimer_.setSingleShot(true);
    saidTimer_.setInterval(saidMs);
    connect(&saidTimer_, &QTimer::timeout, this, [this] {
        state_.saidNote.reset();
        redraw();
    });
}

CaptureSurface::~CaptureSurface() = default;

const QImage& CaptureSurface::dimmedBackdrop() const {
    // Built on the first call and kept, so later paints need not blend the whole screen again.
    if (dimmedBackdrop_.isNull()) {
        // The conversion yields a format a painter can draw on, in a copy that leaves backdrop_
        // undimmed.
        dimmedBackdrop_ = backdrop_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&dimmedBackdrop_);
        // Black at 0.56 leaves 0.44 of the light: a channel value of 200 comes out at about 88.
        painter.fillRect(dimmedBackdrop_.rect(), QColor::fromRgbF(0, 0, 0, float(CapturePainter::dimAlpha)));
    }
    return dimmedBackdrop_;
}

QRectF CaptureSurface::visibleFrame() const {
    return screen_ ? ScreenSpace::fromQt(QRectF(screen_->availableGeometry())) : frame_;
}

void CaptureSurface::setAppearance(std::optional<bool> dark) {
    forcedDark_ = dark;
    redraw();
}

// A forced appearance wins; otherwise a window colour of less than half lightness counts as dark.
bool CaptureSurface::isDark() const {
    if (forcedDark_)
        return *forcedDark_;
    return palette().color(QPalette::Window).lightnessF() < 0.5;
}

// View points count up from the bottom, widget points down from the top: in a frame 1080 high,
// view y 100 becomes 980.
QPointF CaptureSurface::toWidget(QPointF view) const {
    return QPointF(view.x(), frame_.height() - view.y());
}

// A view rectangle's y is its lower edge and a widget rectangle's its upper one, so the height
// goes off as well: y 100 with height 50 in a 1080 frame becomes 930.
QRectF CaptureSurface::toWidget(const QRectF& view) const {
    return QRectF(view.x(), frame_.height() - view.y() - view.height(), view.width(),
                  view.height());
}

// The flip is its own inverse, so this is the same sum as toWidget.
QPointF CaptureSurface::fromWidget(QPointF widget) const {
    return QPointF(widget.x(), frame_.height() - widget.y());
}

QPointF CaptureSurface::pointer() const {
    return ScreenSpace::fromQt(QPointF(QCursor::pos()));
}

// --- Calls of the controller ---

void CaptureSurface::restore(const QRectF& rect) {
    // A long capture or a reading is tied to its present selection, so Again leaves that alone.
    if (state_.mode == CaptureState::Mode::long_ || state_.reading || preview_.previewReading)
        return;
    setSelection(rect);
    // Has to follow setSelection, which clears the mark when the selection changes.
    setAgainShowing(true);
    // Ends a press that was under way. With no chosen window left, frameIsResizable() holds and
    // the restored frame can be moved and resized.
    state_.press = CaptureState::Idle{};
    state_.dragged = false;
    state_.barPress = false;
    state_.hovered.reset();
    state_.chosenWindow.reset();
    redraw();
}

void CaptureSurface::beginTracking() {
    state_.lastPointer = pointer();
    // Works the hover out at once instead of waiting for the first tick.
    SurfaceControl::refreshHover(*this);
    pointerWatch_.start();
}

void CaptureSurface::endTracking() {
    pointerWatch_.stop();
    revealTimer_.stop();
    saidTimer_.stop();
    sampling_.stop();
}

void CaptureSurface::showReading(const std::optional<QString>& text) {
    // Without a reading in state_ the answer comes too late or unasked, and is dropped.
    if (!state_.reading)
        return;
    const QString words = trimmed(text);
    if (words.isEmpty())
        state_.reading = CaptureState::Nothing{};
    else
        state_.reading = CaptureState::Found{words};
    redraw();
    if (words.isEmpty()) {
        QuillaneLog::write(QStringLiteral("Capture text: nothing found"));
        return;
    }
    QuillaneLog::write(QStringLiteral("Capture text: %1 character(s)").arg(Graphemes::count(words)));
    // The words are already shown at this point; the translation is asked for only when that was
    // the purpose, and follows as a separate answer.
    if (state_.readingPurpose == CaptureState::ReadingPurpose::translate)
        OverlayActions::askTranslation(*this, words);
}

void CaptureSurface::showInPlaceTranslation(const std::optional<QImage>& image,
                                            const QString& words, int leftBehind,
                                            const std::optional<QImage>& base,
                                            const QList<QRectF>& boxes) {
    // Preview words count as a reading, so a harness can show an answer with no capture behind it.
    if (!state_.reading && !preview_.previewReading)
        return;
    state_.translating = false;
    state_.refusal.reset();
    state_.translateNoop = false;
    state_.inPlaceImage = image;
    state_.inPlaceBase = base;
    QList<QRectF> ordered = boxes;
    std::stable_sort(ordered.begin(), ordered.end(), [](const QRectF& a, const QRectF& b) {
        // In y-up points the upper edge is y plus height: a box at y 100, 20 high, goes before one
        // at y 95, 20 high, as 120 is above 115. Boxes with equal upper edges keep their given
        // order.
        return a.y() + a.height() > b.y() + b.height();
    });
    state_.inPlaceBoxes = ordered;
    if (leftBehind >= 1)
        state_.translateNote =
            Localization::string(QStringLiteral("%d areas could not be translated"))
                .replace(QStringLiteral("%d"), QString::number(leftBehind));
    else
        state_.translateNote.reset();
    // Without a painted picture nothing was translated: the words are the read ones, and
    // showing them as their own translation would pass the original off as one.
    showInPlaceWords(words, image.has_value());
    // The new number makes the key differ from the last one, for example in-place:2 after
    // in-place:1, so noteReveal starts afresh even for the same words.
    state_.answerSerial += 1;
    noteReveal(QStringLiteral("in-place:%1").arg(state_.answerSerial), int(ordered.size()),
               image.has_value());
    redraw();
    QString line = image ? QStringLiteral("Capture text: in-place translation ready")
                         : QStringLiteral("Capture text: in-place translation failed");
    if (!ordered.isEmpty())
        line += QStringLiteral(" in %1 block(s)").arg(ordered.size());
    QuillaneLog::write(line);
}

void CaptureSurface::showInPlaceRefused(const QString& words, CaptureState::Refusal refusal) {
    if (!state_.reading && !preview_.previewReading)
        return;
    // The painted picture of an earlier answer goes, and the words come back as read words only.
    // showTranslationRefused then ends the waiting and redraws.
    state_.inPlaceImage.reset();
    state_.inPlaceBase.reset();
    state_.inPlaceBoxes.clear();
    state_.translateNote.reset();
    showInPlaceWords(words, false);
    showTranslationRefused(refusal);
}

void CaptureSurface::showInPlaceWords(const QString& words, bool translated) {
    const QString trimmedWords = words.trimmed();
    // Cleared before anything else, so an earlier translation cannot stay beside new words or
    // beside none.
    state_.translation.reset();
    if (trimmedWords.isEmpty()) {
        state_.reading = CaptureState::Nothing{};
        return;
    }
    state_.reading = CaptureState::Found{trimmedWords};
    if (translated)
        state_.translation = trimmedWords;
}

void CaptureSurface::inPlaceNothingToDo() {
    state_.translating = false;
    // With the reading gone too, a shot is back at choosing its area; translateNoop keeps the
    // reason to show.
    state_.reading.reset();
    state_.translation.reset();
    state_.inPlaceImage.reset();
    state_.inPlaceBase.reset();
    state_.translateNote.reset();
    state_.inPlaceBoxes.clear();
    state_.refusal.reset();
    state_.translateNoop = true;
    redraw();
    QuillaneLog::write(QStringLiteral("Capture text: in-place — nothing in another language"));
}

void CaptureSurface::showTranslation(const std::optional<QString>& answer) {
    // Only the first answer to a request counts; a second one finds translating off and is
    // ignored.
    if (!state_.translating)
        return;
    state_.translating = false;
    acceptTranslation(trimmed(answer));
}

// Takes an answer that is already trimmed. An empty one, or one the check finds untranslated,
// becomes a failed refusal and is not stored as the translation.
void CaptureSurface::acceptTranslation(const QString& answer) {
    if (answer.isEmpty()) {
        state_.refusal = CaptureState::Refusal::failed;
        redraw();
        QuillaneLog::write(QStringLiteral("Capture text: no translation came back"));
        return;
    }
    std::optional<QString> words;
    // A real reading goes before the preview's words. If it is still going or found nothing there
    // are no words to compare, and the check below is skipped.
    if (state_.reading) {
        if (const auto* found = std::get_if<CaptureState::Found>(&*state_.reading))
            words = found->words;
    } else {
        words = preview_.previewReading;
    }
    // The hook can be emptied, so it is tested before it is called.
    if (words && untranslated && untranslated(answer, *words)) {
        state_.refusal = CaptureState::Refusal::failed;
        state_.translateNoop = false;
        redraw();
        QuillaneLog::write(QStringLiteral("Capture text: the answer came back untranslated"));
        return;
    }
    state_.translation = answer;
    state_.refusal.reset();
    state_.translateNoop = false;
    redraw();
    QuillaneLog::write(
        QStringLiteral("Capture text: translated, %1 character(s)").arg(Graphemes::count(answer)));
}

void CaptureSurface::showTranslationRefused(CaptureState::Refusal refusal) {
    state_.translating = false;
    state_.refusal = refusal;
    state_.translateNoop = false;
    redraw();
    // Indexed by the value of CaptureState::Refusal, so the names must keep that enum's order, and
    // a new refusal needs its name at the same place.
    static const char* names[] = {"unsure", "unsupported", "failed"};
    QuillaneLog::write(QStringLiteral("Capture text: refused — %1")
                           .arg(QLatin1String(names[int(refusal)])));
}

// --- Shared by the helpers ---

void CaptureSurface::setSelection(const std::optional<QRectF>& selection) {
    // Setting the same rectangle again leaves the Again mark as it is.
    if (selection == state_.selection)
        return;
    state_.selection = selection;
    // Redraws only if the mark was on. A caller that changes the selection otherwise has to redraw
    // itself.
    setAgainShowing(false);
}

void CaptureSurface::setAgainShowing(bool showing) {
    if (state_.againShowing == showing)
        return;
    state_.againShowing = showing;
    redraw();
}

// Runs the action on a later turn of the event loop, when the current handler has returned. It is
// dropped if the surface is destroyed before then.
void CaptureSurface::post(std::function<void()> action) {
    QTimer::singleShot(0, this, std::move(action));
}

void CaptureSurface::say(const QString& message) {
    state_.saidNote = message;
    redraw();
    // Stopped first, so a new message gets its full two seconds. Outside a window the timer is not
    // started, and the message stays until it is replaced or cleared.
    saidTimer_.stop();
    if (inWindow_)
        saidTimer_.start();
}

// update() only schedules the paint, so listeners to redrawn hear of the change before it is
// painted.
void CaptureSurface::redraw() {
    update();
    emit redrawn();
}

void CaptureSurface::redraw(const QRectF& view) {
    // Rounds outwards to whole points, so that no partly covered edge is missed: 10.4 to 20.2
    // becomes 10 to 21.
    update(toWidget(view).toAlignedRect());
    emit redrawn();
}

void CaptureSurface::setPointerShape(Qt::CursorShape shape) {
    // Skips setCursor when the shape stays the same, as it mostly does from tick to tick.
    if (shape == shape_)
        return;
    shape_ = shape;
    setCursor(shape);
}

// Seconds since the first call, from a timer and not the time of day, so only differences between
// two values mean anything.
double CaptureSurface::now() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return double(clock.nsecsElapsed()) / 1e9;
}

// --- The reveal ---

namespace {
// In seconds: each row starts 45 ms after the one before it and fades in over 180 ms, with 30 ms
// left after the last.
constexpr double rowStep = 0.045;
constexpr double rowFade = 0.18;
constexpr double revealTail = 0.03;
} // namespace

void CaptureSurface::noteReveal(const QString& key, int rows, bool animated) {
    // Noted even when no new reveal starts, as isRevealing() measures by the current number of
    // rows.
    state_.resultRevealRows = rows;
    if (!animated || !inWindow_ || key == state_.resultRevealKey)
        return;
    state_.resultRevealKey = key;
    state_.resultRevealStart = now();
    revealTimer_.start();
}

// Four rows take 3 × 0.045 + 0.18 + 0.03 = 0.345 s. No rows count like one, 0.21 s.
double CaptureSurface::revealLength(int rows) {
    return std::max(rows - 1, 0) * rowStep + rowFade + revealTail;
}

bool CaptureSurface::isRevealing() const {
    if (!inWindow_ || !state_.resultRevealStart)
        return false;
    return now() - *state_.resultRevealStart < revealLength(state_.resultRevealRows);
}

double CaptureSurface::rowAlpha(int g) const {
    if (!inWindow_ || !state_.resultRevealStart)
        return 1;
    // Row 2 starts at 0.09 s and is full at 0.27 s, so at 0.18 s it stands at 0.5. The clamp holds
    // rows at 0 before their start and at 1 after their fade.
    return std::clamp((now() - *state_.resultRevealStart - rowStep * g) / rowFade, 0.0, 1.0);
}

void CaptureSurface::tickReveal() {
    if (isRevealing()) {
        // During the fade only the card is redrawn, with 2 points to spare on each side. One
        // redraw of the whole overlay follows at the end.
        redraw(state_.resultCard.adjusted(-2, -2, 2, 2));
        return;
    }
    revealTimer_.stop();
    redraw();
}

// --- Qt's events ---

void CaptureSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    CapturePainter::paint(*this, painter);
}

void CaptureSurface::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        SurfaceControl::rightMouseDown(*this);
        return;
    }
    if (event->button() == Qt::LeftButton)
        SurfaceControl::mouseDown(*this, fromWidget(event->position()), false);
}

// Qt sends the second press of a double click as this event instead of a press. Without the
// right-button case, every second quick right click would be lost.
void CaptureSurface::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        SurfaceControl::rightMouseDown(*this);
        return;
    }
    if (event->button() == Qt::LeftButton)
        SurfaceControl::mouseDown(*this, fromWidget(event->position()), true);
}

void CaptureSurface::mouseMoveEvent(QMouseEvent* event) {
    // Drags are passed on in global points, while presses go in view points. Moves with no button
    // held are left to pointerWatch_'s tick.
    if (event->buttons() & Qt::LeftButton)
        SurfaceControl::mouseDragged(*this, toGlobal(fromWidget(event->position())));
}

void CaptureSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        SurfaceControl::mouseUp(*this);
}

void CaptureSurface::keyPressEvent(QKeyEvent* event) {
    // A key that is not taken goes to QWidget, which by default leaves it for the parent.
    if (!SurfaceControl::keyDown(*this, event->key()))
        QWidget::keyPressEvent(event);
}

bool CaptureSurface::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // The toolbar's chips are painted and are not child widgets, so the name is looked up by
        // position. Where there is none, a tip still showing is hidden.
        const std::optional<QString> tip = BarClicks::chipName(*this, fromWidget(help->pos()));
        if (tip && !tip->isEmpty())
            QToolTip::showText(help->globalPos(), *tip, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void CaptureSurface::changeEvent(QEvent* event) {
    // isDark() goes by the palette when no appearance is forced, so a change of theme needs a
    // repaint.
    if (event->type() == QEvent::PaletteChange)
        redraw();
    QWidget::changeEvent(event);
}

// --- Hooks for the self-test and the preview ---

std::optional<CaptureSurface::ShotBarOnScreen> CaptureSurface::shotBarOnScreen() const {
    if (state_.mode == CaptureState::Mode::long_ || isReading())
        return std::nullopt;
    const CaptureBar::Bar bar = CaptureBar::layout(*this);
    // An empty read chip is taken to mean that the shot toolbar is not laid out.
    if (bar.read.isEmpty())
        return std::nullopt;
    auto global = [this](const QRectF& view) {
        // View and global points both run upwards, so moving by the frame's corner is enough. An
        // empty rectangle becomes a plain empty one instead of gaining a place on the screen.
        return view.isEmpty() ? QRectF() : view.translated(frame_.topLeft());
    };
    // Filled by position, so this order must match the fields of ShotBarOnScreen.
    return ShotBarOnScreen{global(bar.capsule),      global(bar.button),
                           global(bar.language),     global(bar.languageMenu),
                           global(bar.presentation), global(bar.presentationMenu),
                           global(bar.long_),        global(bar.read),
                           global(bar.colour),       global(bar.edit),
                           global(bar.again),        global(bar.confirm)};
}

std::optional<CaptureSurface::ReadingBarOnScreen> CaptureSurface::readingBarOnScreen() const {
    // While a translation is awaited no reading bar is reported, even though words may be showing.
    if (!isReading() || state_.translating)
        return std::nullopt;
    const CaptureBar::Bar bar = CaptureBar::layout(*this);
    const QPointF origin = frame_.topLeft();
    return ReadingBarOnScreen{bar.capsule.translated(origin), bar.close.translated(origin),
                              bar.done.translated(origin), bar.second.translated(origin)};
}

QList<QPair<QString, QRectF>> CaptureSurface::languageRowsOnScreen() const {
    QList<QPair<QString, QRectF>> rows;
    for (const auto& [code, row] : CaptureBar::layout(*this).languageRows)
        rows.append({code, row.translated(frame_.topLeft())});
    return rows;
}

QList<QPair<QString, QRectF>> CaptureSurface::presentationRowsOnScreen() const {
    QList<QPair<QString, QRectF>> rows;
    for (const auto& [way, row] : CaptureBar::layout(*this).presentationRows)
        rows.append({PresentationSetting::rawValue(way), row.translated(frame_.topLeft())});
    return rows;
}

bool CaptureSurface::takeBarClick(QPointF view) {
    return BarClicks::takeClick(*this, view);
}

// An unknown name returns false and leaves the open panel as it was.
bool CaptureSurface::openPanelForTesting(const QString& name) {
    if (name == QLatin1String("ratio"))
        state_.panel = CaptureState::Panel::ratio;
    else if (name == QLatin1String("language"))
        state_.panel = CaptureState::Panel::language;
    else if (name == QLatin1String("presentation"))
        state_.panel = CaptureState::Panel::presentation;
    else
        return false;
    redraw();
    return true;
}

// Calls add up: arming one chip does not disarm another. The name inPlace sets the presentation
// and arms nothing, and unknown names are ignored.
void CaptureSurface::armForTesting(const std::optional<QString>& name) {
    if (!name)
        return;
    if (*name == QLatin1String("long"))
        state_.longArmed = true;
    else if (*name == QLatin1String("read"))
        state_.readArmed = true;
    else if (*name == QLatin1String("presentation"))
        state_.translateArmed = true;
    else if (*name == QLatin1String("inPlace"))
        state_.presentation = CaptureState::Presentation::inPlace;
    else if (*name == QLatin1String("colour")) {
        state_.colourAiming = true;
        // The aim needs a point to show, so the middle of the view is used when the pointer has
        // given none.
        if (!state_.colourHover)
            state_.colourHover = viewBounds().center();
    } else if (*name == QLatin1String("again"))
        setAgainShowing(true);
}

QStringList CaptureSurface::pickedChipsForTesting() const {
    QStringList picked;
    if (!(state_.aspect == CropAspect::free))
        picked << QStringLiteral("ratio");
    if (state_.longArmed)
        picked << QStringLiteral("long");
    if (state_.readArmed)
        picked << QStringLiteral("read");
    if (state_.translateArmed)
        picked << QStringLiteral("presentation");
    // Colour counts as picked while aiming and also afterwards, as long as its result is there.
    if (state_.colourAiming || state_.colourResult)
        picked << QStringLiteral("colour");
    return picked;
}

void CaptureSurface::selectForTesting(const QRectF& rect) {
    setSelection(rect);
}

std::optional<QString> CaptureSurface::secondExitNameForTesting() const {
    const std::optional<CaptureBar::SecondExit> exit = CaptureBar::secondExit(*this);
    if (!exit)
        return std::nullopt;
    return exit->isPicture() ? QStringLiteral("picture") : QStringLiteral("both");
}

std::optional<QString> CaptureSurface::chipNameForTesting(const QString& name) const {
    const CaptureBar::Bar bar = CaptureBar::layout(*this);
    QRectF chip;
    if (name == QLatin1String("second"))
        chip = bar.second;
    else if (name == QLatin1String("close"))
        chip = bar.close;
    else if (name == QLatin1String("done"))
        chip = bar.done;
    // Both an unknown name and a chip that is not laid out end here with no name.
    if (chip.isEmpty())
        return std::nullopt;
    return BarClicks::chipName(*this, chip.center());
}

void CaptureSurface::showTranslationForTesting(const QString& translation,
                                               const std::optional<QString>& words) {
    // Fills the preview's fields and leaves state_.reading alone. Passing no words clears earlier
    // preview words.
    preview_.previewReading = words;
    state_.readingPurpose = CaptureState::ReadingPurpose::translate;
    preview_.previewTranslation = translation;
    redraw();
}

} // namespace quillane
