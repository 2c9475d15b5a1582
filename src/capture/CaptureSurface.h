#pragma once

#include "capture/CaptureState.h"
#include "capture/CaptureTarget.h"
#include "capture/LongStitcher.h"
#include "capture/OverlayCanvas.h"
#include "capture/OverlayControls.h"
#include "capture/PresentationSetting.h"

#include <QImage>
#include <QPair>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class QScreen;

namespace quillane {

// The capture overlay's view: the frozen picture of one screen and every state of one
// capture on it. It takes no decision outside itself: every outcome leaves through one of the
// requests the controller installs, and the controller hands results back through the show…
// calls. Pointer and keys are SurfaceControl's, painting CapturePainter's, the toolbar
// CaptureBar's. Inside, points are y-up: view points from the screen's bottom-left corner,
// global points as ScreenSpace has them.
class CaptureSurface : public QWidget, public OverlayCanvas, public OverlayControls {
    Q_OBJECT
public:
    using Requests = CaptureRequests;
    using PresentationSetting = quillane::PresentationSetting;

    CaptureSurface(const QImage& backdrop, QScreen* screen, const QList<PickableWindow>& windows,
                   QWidget* parent = nullptr);
    ~CaptureSurface() override;

    CaptureState& state() override { return state_; }
    const CaptureState& state() const override { return state_; }
    CapturePreview& preview() override { return preview_; }
    const CapturePreview& preview() const override { return preview_; }

    const QImage& backdrop() const override { return backdrop_; }
    // The backdrop under the overlay's dimming, made once on first use.
    const QImage& dimmedBackdrop() const override;
    QScreen* captureScreen() const override { return screen_; }
    // The screen's frame in global points.
    QRectF screenFrame() const override { return frame_; }
    // The screen's usable area (without panels) in global points.
    QRectF visibleFrame() const override;
    QRectF viewBounds() const override { return QRectF(QPointF(0, 0), frame_.size()); }
    QRect widgetRect() const override { return rect(); }
    bool isDark() const override;

    // View (y-up) ↔ widget (Qt) points, and global ↔ view.
    QPointF toWidget(QPointF view) const override;
    QRectF toWidget(const QRectF& view) const override;
    QPointF fromWidget(QPointF widget) const;
    QPointF toGlobal(QPointF view) const override { return view + frame_.topLeft(); }
    QRectF toView(const QRectF& global) const override {
        return global.translated(-frame_.topLeft());
    }
    QPointF toView(QPointF global) const override { return global - frame_.topLeft(); }
    // The pointer now, in global points.
    QPointF pointer() const override;

    // --- Calls of the controller ---
    void restore(const QRectF& rect);
    void beginTracking();
    void endTracking() override;
    void showReading(const std::optional<QString>& text);
    void showInPlaceTranslation(const std::optional<QImage>& image, const QString& words,
                                int leftBehind, const std::optional<QImage>& base,
                                const QList<QRectF>& boxes);
    // An in-place reading whose translation was refused as a whole: the read words alone,
    // with the refusal's reason in the toolbar's line.
    void showInPlaceRefused(const QString& words, CaptureState::Refusal refusal);
    void inPlaceNothingToDo();
    void showTranslation(const std::optional<QString>& answer);
    void showTranslationRefused(CaptureState::Refusal refusal);
    // Whether an answer is no translation of the words: CaptureTranslation's rule (same
    // words, or still in the words' own writing) unless replaced.
    static std::function<bool(const QString& answer, const QString& words)> untranslated;

    // --- Shared by the surface's helpers ---
    // Replaces the selection; a change puts out the Again mark.
    void setSelection(const std::optional<QRectF>& selection) override;
    void setAgainShowing(bool showing);
    // Runs an action on a later turn, unless the surface is gone by then.
    void post(std::function<void()> action) override;
    // A passing message in the toolbar's line for two seconds.
    void say(const QString& message) override;
    // Redraws view rectangles (y-up) or everything.
    void redraw() override;
    void redraw(const QRectF& view) override;
    void setPointerShape(Qt::CursorShape shape) override;
    // The row alpha of the reveal for row g (1 when no reveal runs).
    double rowAlpha(int g) const override;
    bool isRevealing() const override;
    // Seconds from a result card's first drawing until its last row of `rows` is fully shown.
    static double revealLength(int rows);
    void noteReveal(const QString& key, int rows, bool animated) override;
    // Uptime in seconds, monotonic.
    static double now();
    // Whether the surface sits in a window of its own on screen (a rendered preview does not).
    bool isInWindow() const { return inWindow_; }
    void setInWindow(bool inWindow) { inWindow_ = inWindow; }
    // The light or dark look, forced (the preview) or from the palette.
    void setAppearance(std::optional<bool> dark);

    // --- The long capture's ---
    LongStitcher& stitcher() override { return stitcher_; }
    const LongStitcher& stitcher() const override { return stitcher_; }
    QTimer& sampling() override { return sampling_; }
    // Whether the live screen shows through the overlay's see-through parts (a compositor
    // runs); otherwise the frozen picture stands in around a long capture's area.
    bool showsLiveScreen() const override { return showsLiveScreen_; }
    void setShowsLiveScreen(bool live) { showsLiveScreen_ = live; }

    // --- Hooks for the self-test and the preview ---
    // The toolbar's rectangles moved by the screen's origin into y-up global points.
    struct ShotBarOnScreen {
        QRectF capsule, ratio, language, languageMenu, presentation, presentationMenu, long_,
            read, colour, edit, again, confirm;
    };
    struct ReadingBarOnScreen {
        QRectF capsule, close, done, second;
    };
    // None in long mode, while words are read or shown, or with no read chip laid out.
    std::optional<ShotBarOnScreen> shotBarOnScreen() const;
    // None unless words are read or shown, and while a translation is under way.
    std::optional<ReadingBarOnScreen> readingBarOnScreen() const;
    // The open language menu's rows (code, rectangle); empty while it is closed.
    QList<QPair<QString, QRectF>> languageRowsOnScreen() const;
    // A press at a view point, as the toolbar and its menus take it; false when they do not.
    bool takeBarClick(QPointF view);
    bool openPanelForTesting(const QString& name);
    void armForTesting(const std::optional<QString>& name);
    QStringList pickedChipsForTesting() const;
    void selectForTesting(const QRectF& rect);
    // The open presentation menu's rows: "card" or "inPlace", and the row on screen.
    QList<QPair<QString, QRectF>> presentationRowsOnScreen() const;
    // "card" or "inPlace".
    QString presentationForTesting() const {
        return PresentationSetting::rawValue(state_.presentation);
    }
    // "both" or "picture" after the result's second exit; none without one.
    std::optional<QString> secondExitNameForTesting() const;
    // The tool tip at the centre of the collapsed toolbar's "second", "close" or "done".
    std::optional<QString> chipNameForTesting(const QString& name) const;
    // The result card shows a finished translation of `words`.
    void showTranslationForTesting(const QString& translation, const std::optional<QString>& words);

signals:
    // A redraw was asked for: windows that show part of this drawing follow it.
    void redrawn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void acceptTranslation(const QString& answer);
    // The words of an in-place reading, as the translation too only when it `translated`.
    void showInPlaceWords(const QString& words, bool translated);
    void tickReveal();

    QImage backdrop_;
    mutable QImage dimmedBackdrop_;
    QScreen* screen_;
    QRectF frame_;
    CaptureState state_;
    CapturePreview preview_;
    bool inWindow_ = false;
    std::optional<bool> forcedDark_;
    QTimer pointerWatch_;
    QTimer revealTimer_;
    QTimer saidTimer_;
    QTimer sampling_;
    LongStitcher stitcher_;
    bool showsLiveScreen_ = false;
    Qt::CursorShape shape_ = Qt::ArrowCursor;
};

} // namespace quillane
