/*
 * Drives one hidden editor window through scripted input and prints what came of it, with WRONG or
 * FAILED marking a mismatch. run() loads the picture, sets the window up from environment
 * variables, runs the requested drills and only then grabs the PNG, so the zoom, tool, crop or
 * marks they leave are in the picture. The drills aim in picture points through the canvas's
 * current transform and send events straight to the canvas. They share one controller and
 * document, so their order matters.
 */
#include "probes/EditorPreviewHarness.h"

#include "core/CallIfSet.h"
#include "editor/EditorAlerts.h"
#include "editor/EditorStyleStore.h"
#include "editor/EditorToolbar.h"
#include "editor/EditorWindowController.h"
#include "editor/ImageEditor.h"
#include "editor/ShapeMark.h"
#include "core/Localization.h"
#include "core/ShortcutHints.h"
#include "editor/SystemColour.h"
#include "platform/Appearance.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Defaults.h"
#include "probes/EditorColourReports.h"
#include "probes/EditorLayoutDrills.h"
#include "probes/EditorStyleDrills.h"
#include "probes/EditorTagDrills.h"
#include "probes/HarnessKit.h"
#include "probes/KeptSetting.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quillane {

namespace {

void print(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

void printAll(const QStringList& lines) {
    for (const QString& line : lines)
        print(line);
}

QString whole(double value) {
    return QString::number(static_cast<long long>(value));
}

QString frameText(const std::optional<QRectF>& frame) {
    if (!frame)
        return QStringLiteral("nil");
    return whole(frame->width()) + QChar(0x00D7) + whole(frame->height()) + u'@' + whole(frame->left()) + u',' +
           whole(frame->top());
}

QString sizeText(QSize size) {
    return QString::number(size.width()) + QChar(0x00D7) + QString::number(size.height());
}

// The canvas point of a picture point, counted from the picture's bottom-left corner.
QPointF aim(const EditorCanvasView& canvas, QPointF picture) {
    return canvas.geometry().pictureToView().map(picture);
}

// Sent synchronously: the canvas has handled the event on return, so callers can read its state at
// once. A release carries no held buttons, as Qt reports it, while a press or move carries the
// left one.
void mouse(EditorCanvasView& canvas, QEvent::Type type, QPointF at) {
    QMouseEvent event(type, at, canvas.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &event);
}

void drag(EditorCanvasView& canvas, QPointF from, QPointF to) {
    mouse(canvas, QEvent::MouseButtonPress, from);
    mouse(canvas, QEvent::MouseMove, to);
    mouse(canvas, QEvent::MouseButtonRelease, to);
}

void click(EditorCanvasView& canvas, QPointF at) {
    mouse(canvas, QEvent::MouseButtonPress, at);
    mouse(canvas, QEvent::MouseButtonRelease, at);
}

// Sends only the second half of a double click; in cropDrill the click before it at the same point
// stands for the first press and release.
void doubleClick(EditorCanvasView& canvas, QPointF at) {
    mouse(canvas, QEvent::MouseButtonDblClick, at);
    mouse(canvas, QEvent::MouseButtonRelease, at);
}

void key(EditorCanvasView& canvas, int code) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &press);
}

QSize pictureSize(const EditorWindowController& controller) {
    return controller.document ? controller.document->source().size() : QSize(0, 0);
}

} // namespace

// Tries the runtime folder first, then a fresh folder in the temp directory. An empty answer means
// neither could be made, and snapshot() then reports that there is no place to write.
QString EditorPreviewHarness::defaultShotPath() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QString folder = QFile::decodeName(runtime) + QStringLiteral("/Quillane");
        if (AppPaths::makePrivateFolder(folder))
            return folder + QStringLiteral("/editor-preview.png");
    }
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/quillane-preview-XXXXXX"));
    // mkdtemp replaces the six X's inside the buffer, so pattern holds the real folder name
    // afterwards. The folder is open to its owner alone.
    if (::mkdtemp(pattern.data()))
        return QFile::decodeName(pattern) + QStringLiteral("/editor-preview.png");
    return QString();
}

// Empty pieces are skipped, so front() and back() have a character to look at. Pieces with outer
// spaces are dropped: "40, 30" leaves one number and gives nullopt, while "40,30" gives the point.
std::optional<QPointF> EditorPreviewHarness::eyePoint(const QString& value) {
    QList<double> numbers;
    for (const QString& piece : value.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const double number = piece.toDouble(&ok);
        if (ok && !piece.front().isSpace() && !piece.back().isSpace())
            numbers.append(number);
    }
    if (numbers.size() != 2)
        return std::nullopt;
    return QPointF(numbers[0], numbers[1]);
}

void EditorPreviewHarness::run(const QString& picture, const QString& requestedShot, QSizeF size) {
    if (qEnvironmentVariableIsSet("QUILLANE_EDITOR_PREVIEW_DARK"))
        Appearance::apply(Appearance::Choice::dark);
    // Declared before the controller, so they are destroyed after it and their restoring has the
    // last word. They also have to come before the NOHINTS write below, which changes one of the
    // kept values.
    const KeptSetting hints(ShortcutHints::key);
    const KeptSetting styles(EditorStyleStore::key);
    if (qEnvironmentVariableIsSet("QUILLANE_EDITOR_PREVIEW_NOHINTS"))
        Defaults::shared().set(ShortcutHints::key, false);
    // Alerts become report lines. The handler is in place before load(), so an alert raised while
    // opening the picture is printed too; finish() takes it out again.
    EditorAlerts::present = [](QWidget*, const QString& message, const QString& informative) {
        print(QStringLiteral("preview: WRONG \u2014 ") + message + (informative.isEmpty() ? QString() : QStringLiteral(": ") + informative));
    };

    EditorWindowController controller;
    QWidget* window = controller.window();
    window->setAttribute(Qt::WA_DontShowOnScreen);
    controller.load(picture);
    for (EditorTool tool : EditorTools::allCases())
        controller.select(tool);
    controller.select(EditorTools::fromRawValue(qEnvironmentVariable("QUILLANE_EDITOR_PREVIEW_TOOL")).value_or(EditorTool::select));
    EditorCanvasView& canvas = *controller.canvas();
    // Stages a crop frame without a drag. Assigning the field bypasses the mouse handling, so the
    // repaint and the onCrop callback are triggered by hand. The frame should outlive the switch
    // to the select tool, which cropAdjustDrill checks.
    if (qEnvironmentVariableIsSet("QUILLANE_EDITOR_PREVIEW_CROPVISUAL")) {
        canvas.cropRect = QRectF(180, 140, 620, 420);
        canvas.update();
        callIfSet(canvas.onCrop, canvas.cropRect);
        controller.select(EditorTool::select);
    }
    window->resize(size.toSize());
    window->show();  // never reaches the screen, but lays the window out for real
    if (qEnvironmentVariableIsSet("QUILLANE_EDITOR_PREVIEW_ITALIC"))
        printAll(EditorStyleDrills::italic(controller));

    // A value that is no number becomes nullopt, which fits the picture to the window; "2" gives
    // 200%.
    if (qEnvironmentVariableIsSet("QUILLANE_EDITOR_PREVIEW_ZOOM")) {
        bool ok = false;
        const double zoom = qEnvironmentVariable("QUILLANE_EDITOR_PREVIEW_ZOOM").toDouble(&ok);
        canvas.setZoom(ok ? std::optional(zoom) : std::nullopt);
    }
    if (qEnvironmentVariableIsSet("QUILLANE_EDITOR_PREVIEW_ZOOMDRILL")) {
        zoomDrill(controller);
        printAll(EditorLayoutDrills::drawer(controller));
    }
    // The frame drill goes first because it needs the uncropped picture and ends by clearing its
    // frame. cropDrill really crops the document, which changes the picture the later steps see.
    if (qEnvironmentVariableIsSet("QUILLANE_EDITOR_PREVIEW_DRILL")) {
        cropAdjustDrill(controller);
        cropDrill(controller);
    }
    if (qEnvironmentVariableIsSet("QUILLANE_EDITOR_PREVIEW_FADE"))
        controller.toolbar().fadeBars(true, nullptr);
    if (qEnvironmentVariableIsSet("QUILLANE_EDITOR_PREVIEW_PLACE"))
        printAll(EditorLayoutDrills::placement(controller));
    if (qEnvironmentVariableIsSet("QUILLANE_EDITOR_PREVIEW_HINTS"))
        printAll(EditorLayoutDrills::hints(controller));
    if (qEnvironmentVariableIsSet("QUILLANE_EDITOR_PREVIEW_SLIDER"))
        printAll(EditorStyleDrills::slider(controller));
    if (qEnvironmentVariableIsSet("QUILLANE_EDITOR_PREVIEW_INK"))
        printAll(EditorStyleDrills::ink(controller));
    if (qEnvironmentVariableIsSet("QUILLANE_EDITOR_PREVIEW_EYE")) {
        const QString value = qEnvironmentVariable("QUILLANE_EDITOR_PREVIEW_EYE");
        if (const std::optional<QPointF> eye = eyePoint(value)) {
            controller.select(EditorTool::eyedropper);
            // With the image's left edge at 100, its bottom at 900 and a scale of 2, eye 40,30
            // lands at 180,840. The widget's y grows downward, hence the subtraction.
            const QRectF image = canvas.imageRect();
            // Picture points count up from the bottom-left corner.
            canvas.setColourHover(QPointF(image.left() + eye->x() * canvas.scale(), image.bottom() - eye->y() * canvas.scale()));
            canvas.update();
        } else {
            print(QStringLiteral("eye: WRONG \u2014 expected two picture coordinates, got ") + value);
        }
    }
    HarnessKit::spin(0.1);
    // An empty path picks the default place. Only a picture that could not be made ends the run
    // here, and it still goes through finish() so that the alert handler does not outlive the run.
    if (!snapshot(controller, requestedShot.isEmpty() ? defaultShotPath() : requestedShot))
        return finish(controller);
    printAll(EditorLayoutDrills::fitting(window));
    printAll(EditorLayoutDrills::bars(controller, size.width()));
    printAll(EditorColourReports::all());
    // These add, move and undo tags, so they come after the grab to keep them out of the PNG.
    // eye() goes last because it leaves a tag behind.
    if (qEnvironmentVariableIsSet("QUILLANE_EDITOR_PREVIEW_EYE")) {
        printAll(EditorTagDrills::sizePreset(controller));
        printAll(EditorTagDrills::pick(controller));
        printAll(EditorTagDrills::eye(controller));
    }
    if (qEnvironmentVariableIsSet("QUILLANE_EDITOR_PREVIEW_CHECK"))
        checkEditor(picture, qEnvironmentVariable("QUILLANE_EDITOR_PREVIEW_CHECK"));
    finish(controller);
}

// Both ways out of run() pass here while the controller is still alive. The alert handler is
// global and has to go, and the edits left by the drills are declared saved before the controller
// is destroyed.
void EditorPreviewHarness::finish(EditorWindowController& controller) {
    EditorAlerts::present = nullptr;
    controller.saved = true;
}

bool EditorPreviewHarness::snapshot(EditorWindowController& controller, const QString& to) {
    QWidget* window = controller.window();
    // X11's title bar belongs to the window manager: the client area is what there is to draw.
    const QImage picture = window->grab().toImage();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (picture.isNull() || !picture.save(&buffer, "PNG")) {
        print(QStringLiteral("preview: could not encode the bitmap"));
        return false;
    }
    QString error;
    if (to.isEmpty() || !AtomicFile::write(to, png, 0600, &error)) {
        print(QStringLiteral("preview: ") + (error.isEmpty() ? QStringLiteral("no place to write the picture") : error));
        return true;  // a failed write is reported and the checks still run
    }
    print(QStringLiteral("preview: wrote %1 (%2 bytes, %3\u00D7%4, title \"%5\")")
              .arg(to)
              .arg(png.size())
              .arg(window->width())
              .arg(window->height())
              .arg(window->windowTitle()));
    return true;
}

// Leaves the canvas at 200% with the hand tool chosen, so cropAdjustDrill and cropDrill reset the
// zoom and tool themselves.
void EditorPreviewHarness::zoomDrill(EditorWindowController& controller) {
    EditorCanvasView& canvas = *controller.canvas();
    QPushButton* label = controller.toolbar().zoomLabel;
    const auto title = [label] { return label ? label->text() : QStringLiteral("no label"); };
    controller.select(EditorTool::rectangle);
    const QSize picture = pictureSize(controller);
    const double W = picture.width(), H = picture.height();
    if (W <= 20 || H <= 20) {
        print(QStringLiteral("zoom: the picture is %1×%2, too small to aim at").arg(picture.width()).arg(picture.height()));
        return;
    }
    // On a 1000×800 picture the drag runs from 200,160 to 500,400 and should store 300×240. Events
    // go to the canvas directly, so points outside its visible part at 200% are still delivered.
    const QRectF expected(0.2 * W, 0.2 * H, 0.3 * W, 0.3 * H);
    const auto draw = [&](const QString& text) {
        drag(canvas, aim(canvas, {0.2 * W, 0.2 * H}), aim(canvas, {0.5 * W, 0.5 * H}));
        const QRectF stored = controller.previewLastMark().value_or(QRectF());
        print(QStringLiteral("zoom: %1 → stored %2,%3 %4×%5")
                  .arg(text, whole(stored.left()), whole(stored.top()), whole(stored.width()), whole(stored.height())));
        return stored;
    };
    canvas.setZoom(std::nullopt);
    const QRectF fitted = draw(QStringLiteral("fit, ") + title());
    canvas.setZoom(2.0);
    const QRectF doubled = draw(QStringLiteral("200%, ") + title());
    // Compares sizes only, to within 1.5 picture points. A mark that was never made arrives as an
    // empty rectangle and fails, since the size guard above makes each expected side at least 6.3.
    const auto agrees = [&](const QRectF& r) {
        return std::abs(r.width() - expected.width()) < 1.5 && std::abs(r.height() - expected.height()) < 1.5;
    };
    print(agrees(fitted) && agrees(doubled) ? QStringLiteral("zoom: the transform agrees with the drawing at both scales")
                                            : QStringLiteral("zoom: FAILED — the stored rectangle does not match the pointer"));

    const auto press = [&](int code) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::ControlModifier);
        QCoreApplication::sendEvent(&canvas, &event);
        return title();
    };
    // Starts at 50% so that a reading of 100% shows that Ctrl+0 was heard. Each key acts on the
    // zoom the one before it left, so the presses have to stay in this order; the first is judged,
    // the others are only printed.
    canvas.setZoom(0.5);
    const QString t0 = press(Qt::Key_0), t1 = press(Qt::Key_1), t2 = press(Qt::Key_Minus);
    print(QStringLiteral("zoom: from 50%, ⌘0 → %1, ⌘1 → %2, ⌘− → %3").arg(t0, t1, t2));
    print(t0 == QStringLiteral("100%") ? QStringLiteral("zoom: the keys answer")
                                       : QStringLiteral("zoom: FAILED — ⌘0 did not reach a hundred percent"));

    QStringList percents;
    bool actual = false, pixel = false;
    // Captions are looked up in the current language. The 100% entry has to carry its "Pixel for
    // pixel" text on the same line, so it is matched by its start; 50%, 200% and 400% must be
    // whole entries.
    for (const QString& text : controller.previewZoomMenuTitles()) {
        actual |= text.contains(Localization::string(QStringLiteral("Screen Actual Size")));
        pixel |= text.startsWith(QStringLiteral("100%")) && text.contains(Localization::string(QStringLiteral("Pixel for pixel")));
        if (text.contains(u'%'))
            percents << text;
    }
    if (actual && pixel && percents.contains("50%") && percents.contains("200%") && percents.contains("400%"))
        print(QStringLiteral("zoom menu: ") + percents.join(QStringLiteral(" / ")));
    else
        print(QStringLiteral("zoom menu: WRONG — [%1], 2x gave 0.5").arg(percents.join(QStringLiteral(", "))));

    canvas.setZoom(0.73);
    QStringList steps{title()};
    for (int code : {Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Minus})
        steps << press(code);
    print(QStringLiteral("zoom: 10-point steps ") + steps.join(QStringLiteral(" → ")));

    canvas.setZoom(2.0);
    controller.select(EditorTool::hand);
    const QRectF before = canvas.imageRect();
    const size_t marks = controller.document ? controller.document->marks().size() : 0;
    // Canvas points count up from its bottom edge.
    drag(canvas, QPointF(200, canvas.height() - 200), QPointF(260, canvas.height() - 240));
    const QRectF after = canvas.imageRect();
    const double dx = after.left() - before.left();
    // The drag goes 60 right and 40 up. Up means a smaller y in the widget, so a bottom edge going
    // from 900 to 860 gives dy = 40.
    const double dy = before.bottom() - after.bottom();
    const size_t marksAfter = controller.document ? controller.document->marks().size() : 0;
    print(QStringLiteral("pan: dragged 60,40 → moved %1,%2; marks %3 → %4")
              .arg(whole(dx), whole(dy))
              .arg(marks)
              .arg(marksAfter));
    print(std::abs(dx - 60) <= 1.5 && std::abs(dy - 40) <= 1.5 && marks == marksAfter
              ? QStringLiteral("pan: the hand moves the picture and draws nothing")
              : QStringLiteral("pan: FAILED — the picture did not follow the hand"));
}

// Checks that a crop frame outlives a switch to the select tool, can then be resized and moved,
// and goes away on Escape. The crop itself is not applied.
void EditorPreviewHarness::cropAdjustDrill(EditorWindowController& controller) {
    EditorCanvasView& canvas = *controller.canvas();
    canvas.setZoom(std::nullopt);
    controller.select(EditorTool::crop);
    drag(canvas, aim(canvas, {60, 60}), aim(canvas, {260, 200}));
    const std::optional<QRectF> frame0 = canvas.cropRect;
    controller.select(EditorTool::select);
    const std::optional<QRectF> frame1 = canvas.cropRect;
    if (!frame1) {
        print(QStringLiteral("crop adjust: WRONG \u2014 V threw the frame away"));
        return;
    }
    // The frame is in picture points, where y counts up, so top() is its lower edge on screen.
    // Pulling that right-hand corner by 40,-30 moves it outward: 200×140 should become about
    // 240×170.
    const QPointF corner(frame1->right(), frame1->top());
    drag(canvas, aim(canvas, corner), aim(canvas, corner + QPointF(40, -30)));
    const std::optional<QRectF> frame2 = canvas.cropRect;
    std::optional<QRectF> frame3;
    if (frame2) {
        const QPointF middle = frame2->center();
        drag(canvas, aim(canvas, middle), aim(canvas, middle + QPointF(20, 10)));
        frame3 = canvas.cropRect;
    }
    key(canvas, Qt::Key_Escape);
    const std::optional<QRectF> frame4 = canvas.cropRect;

    const bool kept = frame0 && frame1 == frame0;
    // Half of each pull is enough: more than 20 of the 40 across and 15 of the 30 down here, and
    // more than 10 of the 20 for the move below.
    const bool grew = frame2 && frame2->width() > frame1->width() + 20 && frame2->height() > frame1->height() + 15;
    const bool moved = frame2 && frame3 && frame3->left() > frame2->left() + 10;
    const bool cleared = !frame4;
    const QString trail = QStringList{frameText(frame0), frameText(frame1), frameText(frame2), frameText(frame3)}.join(
        QStringLiteral(" \u2192 "));
    if (kept && grew && moved && cleared)
        print(QStringLiteral("crop adjust: V kept ") + trail + QStringLiteral(", grip + move, esc cleared ok"));
    else
        print(QStringLiteral("crop adjust: WRONG \u2014 %1 (kept %2, grew %3, moved %4, cleared %5)")
                  .arg(trail, HarnessKit::boolText(kept), HarnessKit::boolText(grew), HarnessKit::boolText(moved),
                       HarnessKit::boolText(cleared)));
}

// Shows that dragging a frame and clicking once leave the picture's size alone, and that a double
// click crops it. The last size only has to differ from the first; it is not compared with the
// 200×140 frame.
void EditorPreviewHarness::cropDrill(EditorWindowController& controller) {
    EditorCanvasView& canvas = *controller.canvas();
    canvas.setZoom(std::nullopt);
    controller.select(EditorTool::crop);
    const QSize size0 = pictureSize(controller);
    const QPointF first = aim(canvas, {60, 60});
    const QPointF second = aim(canvas, {260, 200});
    // Events sent straight to the canvas arrive even where another widget covers it, so this tells
    // whether a real pointer at the first point would reach the canvas. It only warns, and the
    // drill goes on.
    if (canvas.window()->childAt(canvas.mapTo(canvas.window(), first).toPoint()) != &canvas)
        print(QStringLiteral("drill: the sample points no longer land on the canvas"));
    drag(canvas, first, second);
    const QSize sizeA = pictureSize(controller);
    click(canvas, first);
    const QSize sizeB = pictureSize(controller);
    doubleClick(canvas, first);
    const QSize sizeC = pictureSize(controller);
    print(QStringLiteral("drill: %1 \u2192 drag %2 \u2192 one click %3 \u2192 double click %4")
              .arg(sizeText(size0), sizeText(sizeA), sizeText(sizeB), sizeText(sizeC)));
    if (sizeA == size0 && sizeB == size0 && sizeC != size0)
        print(QStringLiteral("drill: double-click crops, single click does not"));
    else
        print(QStringLiteral("drill: FAILED \u2014 crop did not behave as asked"));
}

// Opens files through the shared editor instead of run()'s own controller. The counts are printed
// without a verdict: starting from none, one and then two means that the second open of the same
// file reused its window.
void EditorPreviewHarness::checkEditor(const QString& picture, const QString& second) {
    ImageEditor& editor = ImageEditor::shared();
    editor.windowsOffScreen = true;
    const auto openQuietly = [&](const QString& path) { editor.open(QUrl::fromLocalFile(path)); };
    openQuietly(picture);
    openQuietly(picture);
    const int first = int(editor.controllers().size());
    openQuietly(second);
    const int then = int(editor.controllers().size());
    print(QStringLiteral("check: same file twice \u2192 %1 window(s); then a second file \u2192 %2 window(s)").arg(first).arg(then));

    // The stored bytes (or their absence) are put back as they were, not through load and save,
    // which would drop an unreadable value.
    const KeptSetting stored(EditorStyleStore::key);
    // Saves a single arrow style and reads it back; -1 in the report means that no arrow entry was
    // found. The write is undone by stored when the function ends.
    ToolStyle arrow;
    arrow.color = SystemColour::colour(SystemColour::red);
    arrow.width = 17;
    EditorStyleStore::save({{EditorTool::arrow, arrow}});
    const EditorStyleStore::Styles read = EditorStyleStore::load();
    const double width = read.contains(EditorTool::arrow) ? read.value(EditorTool::arrow).width : -1;
    print(QStringLiteral("check: wrote width 17, read back ") + HarnessKit::shortestFloat(float(width)));
}

} // namespace quillane
