#pragma once

#include <QObject>

namespace quillane {

// Our windows seldom hold the keyboard: the line, the zoom preview and the capture bar never
// become active, and the toolkit shows tooltips only in the active window. Watching the
// application's events, this marks every window of ours, as it is shown, to show its
// tooltips whether it is active or not.
class ToolTipsInEveryWindow : public QObject {
    Q_OBJECT
public:
    // Once, after the application object exists; it lives as long as the application.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace quillane
