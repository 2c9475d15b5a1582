#pragma once

#include <QHash>
#include <QImage>
#include <QObject>

class QWidget;

namespace quillane {

// Pictures of small widgets (a label, a button drawn with text or lines), taken once and kept
// until Qt paints the widget again, which it does whenever the widget or what lies over it
// changes, or until the widget is resized or goes.
class WidgetSnapshots : public QObject {
public:
    // The widget alone, without its children or what lies beneath it, at that pixel ratio.
    const QImage& of(QWidget& widget, double pixelRatio);
    qsizetype count() const { return pictures_.size(); }
    // Paint events while set come from painting the widgets elsewhere than into Qt's backing
    // store (a frame being recorded): they say nothing of a change and keep the pictures.
    void setRecording(bool recording) { recording_ = recording; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, QImage> pictures_;
    bool taking_ = false;
    bool recording_ = false;
};

} // namespace quillane
