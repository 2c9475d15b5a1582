/*
 * Builds the note panel and turns clicks, shortcuts and drags into changes of the draft or an end
 * of editing. The toolbar's changeable buttons paint from closures that read the draft anew, so a
 * change of the draft only has to ask for a repaint. The close button, Save, Ctrl+S and the
 * popovers' own save all end in save(); Escape in a popover ends in cancel(). Both report through
 * finished_ and close nothing themselves. togglePopover() shows one popover at a time, and its
 * name serves both to recognise a second press and to find the anchor in buttons_.
 */
#include "notes/NoteEditorView.h"

#include "core/CallIfSet.h"
#include "core/Localization.h"
#include "core/PaperSheet.h"
#include "core/QuillaneLog.h"
#include "core/VuxTokens.h"
#include "uikit/Edge.h"
#include "uikit/Glass.h"
#include "notes/EditorButton.h"
#include "notes/NoteDraft.h"
#include "notes/NotePopover.h"
#include "notes/NoteRecorder.h"
#include "notes/NoteTextView.h"
#include "notes/RecordingPanel.h"
#include "notes/ReminderPicker.h"
#include "notes/TintSwatches.h"
#include "platform/Appearance.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace quillane {

namespace {

// Shared by the glass body in paintEvent() and the strokes in GlassEdges, so that both follow one
// outline.
constexpr double cornerRadius = 16;

// Looks the appearance up at each call, so a painter that calls it follows a switch between light
// and dark at its next paint.
QColor primary(double opacity) {
    QColor colour = Appearance::isDark() ? QColor(Qt::white) : QColor(Qt::black);
    colour.setAlphaF(opacity);
    return colour;
}

// The paper behind the text, in the note's tint.
class Paper : public QWidget {
public:
    Paper(NoteDraft* draft, QWidget* parent) : QWidget(parent), draft_(draft) {
        // The empty qOverload picks the update() that takes no arguments.
        connect(draft, &NoteDraft::tintChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The guarded pointer turns null if the draft is deleted first; the sheet then paints
        // nothing.
        if (draft_)
            PaperSheet(draft_->tint()).paint(painter, QRectF(rect()), Appearance::isDark());
    }

private:
    QPointer<NoteDraft> draft_;
};

// The glass frame's strokes, laid over everything the panel holds.
class GlassEdges : public QWidget {
public:
    explicit GlassEdges(QWidget* parent) : QWidget(parent) {
        // Without this the overlay, which covers the whole panel, would take the clicks meant for
        // the buttons and the text.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Taken once, with no layout to keep it up to date. That holds because the panel gets its
        // fixed size before this widget is made.
        setGeometry(parent->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Glass::paintOver(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, false, false,
                         Appearance::isDark());
    }
};

} // namespace

NoteEditorView::NoteEditorView(NoteDraft* draft, std::function<void(std::optional<Note>)> finished, QWidget* parent)
    : QWidget(parent), draft_(draft), finished_(std::move(finished)) {
    setFixedSize(panelWidth, panelHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // eventFilter() compares with strip_, which is set only once makeStrip() returns; events the
    // strip gets before that pass through untouched.
    strip_ = makeStrip();
    column->addWidget(strip_);
    auto* paper = new Paper(draft, this);
    auto* paperLayout = new QVBoxLayout(paper);
    paperLayout->setContentsMargins(0, 0, 0, 0);
    text_ = new NoteTextView(draft, paper);
    paperLayout->addWidget(text_);
    // The stretch gives the paper all the height that the strip, the hairline and the toolbar
    // leave.
    column->addWidget(paper, 1);
    auto* hairline = new QWidget(this);
    hairline->setFixedHeight(1);
    hairline->setAutoFillBackground(true);
    QPalette line = hairline->palette();
    line.setColor(QPalette::Window, primary(0.10));
    hairline->setPalette(line);
    column->addWidget(hairline);
    column->addWidget(makeToolbar());

    (new GlassEdges(this))->raise();

    auto* saveKey = new QShortcut(QKeySequence::Save, this, this, &NoteEditorView::save);
    saveKey->setContext(Qt::WindowShortcut);
    // The buttons keep no copy of the draft's state, so update() is enough: their closures read
    // the draft again as they paint.
    for (auto signal : {&NoteDraft::recordingChanged, &NoteDraft::reminderChanged, &NoteDraft::tintChanged})
        connect(draft, signal, this, [this] {
            for (EditorButton* button : std::as_const(buttons_))
                button->update();
        });
}

QWidget* NoteEditorView::makeStrip() {
    auto* strip = new QWidget(this);
    strip->setFixedHeight(32);
    strip->setCursor(Qt::OpenHandCursor);
    strip->installEventFilter(this);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(6, 0, 6, 0);
    row->addStretch(1);
    auto* close = new EditorButton(QSize(22, 18), [](QPainter& painter, const QRectF& frame) {
        EditorButton::paintSymbol(painter, QStringLiteral("xmark"), frame, primary(0.55));
    }, strip);
    close->setToolTip(Localization::string(QStringLiteral("Save")));
    connect(close, &QAbstractButton::clicked, this, &NoteEditorView::save);
    buttons_.insert(QStringLiteral("close"), close);
    row->addWidget(close);
    return strip;
}

QWidget* NoteEditorView::makeToolbar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 7, 10, 7);
    row->setSpacing(6);
    // Symbol and ink are passed as functions and called at each paint, so a button can change its
    // look without being rebuilt. Each button is also filed in buttons_ under its name, where
    // togglePopover() looks for its anchor.
    const auto symbolButton = [&](const QString& name, const QString& help, std::function<QString()> symbol,
                                  std::function<QColor()> ink, std::function<void()> action) {
        auto* button = new EditorButton(QSize(20, 18), [symbol, ink](QPainter& painter, const QRectF& frame) {
            EditorButton::paintSymbol(painter, symbol(), frame, ink());
        }, bar);
        button->setToolTip(Localization::string(help));
        connect(button, &QAbstractButton::clicked, this, action);
        buttons_.insert(name, button);
        row->addWidget(button);
        return button;
    };
    const auto plainInk = [] { return primary(0.70); };
    symbolButton(QStringLiteral("bold"), QStringLiteral("Bold"), [] { return QStringLiteral("bold"); }, plainInk,
                 [this] { draft_->wrapSelection(QStringLiteral("**")); });
    symbolButton(QStringLiteral("bullet"), QStringLiteral("Bullet list"), [] { return QStringLiteral("list.bullet"); },
                 plainInk, [this] { draft_->toggleMark(NoteDraft::Mark::bullet); });
    symbolButton(QStringLiteral("number"), QStringLiteral("Numbered list"),
                 [] { return QStringLiteral("list.number"); }, plainInk,
                 [this] { draft_->toggleMark(NoteDraft::Mark::number); });
    symbolButton(QStringLiteral("box"), QStringLiteral("Tick box"), [] { return QStringLiteral("checklist"); }, plainInk,
                 [this] { draft_->toggleMark(NoteDraft::Mark::box); });
    row->addStretch(1);
    // The closures below hold this plain pointer and not the guarded draft_, so the draft must
    // outlive the toolbar's last paint.
    NoteDraft* draft = draft_;
    EditorButton* recording = symbolButton(
        QStringLiteral("recording"), QStringLiteral("Record"),
        [draft] { return draft->recording() ? QStringLiteral("waveform") : QStringLiteral("mic"); },
        [draft] { return draft->recording() ? Vux::clay() : primary(0.70); }, [this] { pressRecording(); });
    // A tooltip is stored text, unlike the symbol and the ink, so it has to be set again at each
    // change, and once now for the first state.
    const auto nameRecording = [recording, draft] {
        recording->setToolTip(Localization::string(draft->recording() ? QStringLiteral("Recording") : QStringLiteral("Record")));
    };
    nameRecording();
    connect(draft, &NoteDraft::recordingChanged, recording, nameRecording);
    symbolButton(QStringLiteral("reminder"), QStringLiteral("Reminder"),
                 [draft] { return draft->remindAt() ? QStringLiteral("bell.fill") : QStringLiteral("bell"); },
                 [draft] { return draft->remindAt() ? Vux::clay() : primary(0.70); },
                 [this, draft] { togglePopover(QStringLiteral("reminder"), [draft] { return new ReminderPicker(draft); }); });
    auto* tint = new EditorButton(QSize(20, 18), [draft](QPainter& painter, const QRectF& frame) {
        // The dot is 12 px wide. Its outline is 0.75 wide and inset by half of that, 0.375, so the
        // stroke ends at the dot's edge and does not reach past it.
        const QRectF dot(frame.center().x() - 6, frame.center().y() - 6, 12, 12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(background(draft->tint(), Appearance::isDark()));
        painter.drawEllipse(dot);
        painter.setPen(QPen(primary(0.35), 0.75));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(dot.adjusted(0.375, 0.375, -0.375, -0.375));
    }, bar);
    tint->setToolTip(Localization::string(QStringLiteral("Tint")));
    connect(tint, &QAbstractButton::clicked, this, [this, draft] {
        togglePopover(QStringLiteral("tint"), [draft] {
            return new TintSwatches([draft] { return draft->tint(); },
                                    [draft](std::optional<NoteTint> tint) { draft->setTint(tint); });
        });
    });
    buttons_.insert(QStringLiteral("tint"), tint);
    row->addWidget(tint);
    const QString saveText = Localization::string(QStringLiteral("Save"));
    QFont saveFont = font();
    saveFont.setPixelSize(11);
    saveFont.setWeight(QFont::Medium);
    // Measured in the very font the painter uses, with 10 px to spare on either side, so the
    // button fits the translated word whatever its length.
    const int saveWidth = QFontMetrics(saveFont).horizontalAdvance(saveText) + 20;
    auto* save = new EditorButton(QSize(saveWidth, 20), [saveText, saveFont](QPainter& painter, const QRectF& frame) {
        const bool dark = Appearance::isDark();
        const QRectF capsule = frame.adjusted(0.5, 0.5, -0.5, -0.5);
        // The order matters: the glass back, then the word, then the glass front over both.
        Glass::paintBehind(painter, capsule, 0, false, true, dark);
        painter.setFont(saveFont);
        painter.setPen(primary(1));
        painter.drawText(frame, Qt::AlignCenter, saveText);
        Glass::paintOver(painter, capsule, 0, false, true, dark);
    }, bar);
    connect(save, &QAbstractButton::clicked, this, &NoteEditorView::save);
    buttons_.insert(QStringLiteral("save"), save);
    row->addWidget(save);
    return bar;
}

EditorButton* NoteEditorView::button(const QString& name) const { return buttons_.value(name); }

// Does nothing when the draft is gone or no callback was given. The draft itself stays as it is;
// only the note handed over is tidied.
void NoteEditorView::save() {
    if (draft_ && finished_)
        finished_(draft_->note().tidied());
}

void NoteEditorView::cancel() {
    callIfSet(finished_, std::nullopt);
}

// During a take the button stops the recorder and gives the take to the draft; otherwise it
// toggles the popover. stop() returns nothing when a take failed, and the draft then keeps what it
// had.
void NoteEditorView::pressRecording() {
    NoteRecorder& recorder = NoteRecorder::shared();
    if (recorder.isRecording()) {
        if (const std::optional<Note::Recording> take = recorder.stop(); take && draft_)
            draft_->adopt(*take);
        return;
    }
    NoteDraft* draft = draft_;
    togglePopover(QStringLiteral("recording"), [draft] { return new RecordingPanel(draft); });
}

// content() runs only when a popover is really going to open, and the popover's layout takes over
// the widget it returns. The name must be a key of buttons_, since showUnder() uses the anchor at
// once.
void NoteEditorView::togglePopover(const QString& name, const std::function<QWidget*()>& content) {
    // With the "tint" popover open, "tint" again only closes it, while "reminder" closes it and
    // goes on to open its own.
    if (popover_ && popover_->isVisible()) {
        const bool same = popoverName_ == name;
        popover_->close();
        if (same)
            return;
    }
    auto* popover = new NotePopover(content(), this);
    // A closed popover deletes itself later, and popover_ then turns null. Until that happens,
    // isVisible() is what tells a closed one from an open one.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover_ = popover;
    popoverName_ = name;
    connect(popover, &NotePopover::escapePressed, this, &NoteEditorView::cancel);
    connect(popover, &NotePopover::savePressed, this, &NoteEditorView::save);
    // While a take runs, the recording button stops it, popover open or not; the popover
    // opens again as it always does during a take.
    if (name == QLatin1String("recording"))
        connect(popover, &NotePopover::anchorPressed, this, [this] {
            // With no take running, a press on the button has done its work by closing the
            // popover.
            if (NoteRecorder::shared().isRecording())
                pressRecording();
        });
    // The signal comes from inside hideEvent(), so reopening waits for the event loop. By then
    // another popover may be up or the panel hidden, and in either case nothing reopens. Whether a
    // take runs is asked at the close itself, before anchorPressed can stop it.
    connect(popover, &NotePopover::closed, this, [this, name] {
        // The recording popover cannot close while a take runs: it opens again.
        if (name == QLatin1String("recording") && reopensRecording(NoteRecorder::shared().isRecording()))
            QTimer::singleShot(0, this, [this] {
                NoteDraft* draft = draft_;
                if (isVisible() && (!popover_ || !popover_->isVisible()))
                    togglePopover(QStringLiteral("recording"), [draft] { return new RecordingPanel(draft); });
            });
    });
    popover->showUnder(buttons_.value(name));
}

// The flip undoes itself: on a screen 1080 high, y 336 gives 744 and 744 gives 336. dragTo()
// relies on this to convert both ways. Without a screen the height counts as 0, and the flip still
// undoes itself.
QPointF NoteEditorView::yUp(QPointF global) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const double height = primary ? primary->geometry().height() : 0;
    return {global.x(), height - global.y()};
}

QPointF NoteEditorView::draggedOrigin(QPointF startOrigin, QPointF startPointer, QPointF pointer) {
    return startOrigin + (pointer - startPointer);
}

// Works out each position from the start of the drag and not from the previous step, so the
// rounding in toPoint() cannot add up along the way.
void NoteEditorView::dragTo(QPointF global) {
    QWidget* panel = window();
    // In the desktop's y-up coordinates: the panel's origin is its bottom-left corner.
    const QPointF screen = yUp(global);
    // The first move of a drag fixes both starting points, and they hold until the button is
    // released.
    if (!dragStartScreen_) {
        dragStartScreen_ = screen;
        // QRect::bottomLeft() names the last row inside the rectangle, so 1 is added to reach the
        // edge: a top of 100 and a height of 236 give 335, then 336.
        dragStartOrigin_ = yUp(QPointF(panel->frameGeometry().bottomLeft()) + QPointF(0, 1));
    }
    const QPointF origin = draggedOrigin(*dragStartOrigin_, *dragStartScreen_, screen);
    QuillaneLog::write(QStringLiteral("Note drag: screen %1,%2 -> origin %3,%4")
                           .arg(qint64(screen.x()))
                           .arg(qint64(screen.y()))
                           .arg(qint64(origin.x()))
                           .arg(qint64(origin.y())));
    // Back to the top-left corner that move() expects: origin 744 on a screen 1080 high flips to
    // 336, and less the height of 236 that is 100.
    const QPointF topLeft = yUp(origin) - QPointF(0, panel->frameGeometry().height());
    panel->move(topLeft.toPoint());
}

// Moves and releases on the strip are consumed here; its other events, presses included, go on to
// the strip.
bool NoteEditorView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != strip_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        if (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)
            dragTo(static_cast<QMouseEvent*>(event)->globalPosition());
        return true;
    case QEvent::MouseButtonRelease:
        // Kept points would make the next drag measure from the old start, and the panel would
        // jump.
        dragStartScreen_.reset();
        dragStartOrigin_.reset();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// A parent paints below its children, so only the glass body is drawn here; the strokes need
// GlassEdges to lie on top.
void NoteEditorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Glass::paintBehind(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, false, false,
                       Appearance::isDark());
}

} // namespace quillane
