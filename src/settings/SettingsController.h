#pragma once

#include <QPointer>
#include <memory>

class QWidget;

namespace quillane {

class Line;
class SettingsView;

// Owns the one settings window of the process: made on the first open(), hidden (not
// destroyed) when closed, and shown again as it was left.
class SettingsController {
public:
    static SettingsController& shared();

    // Set by the shell at launch; the window hands it to the pages that need it.
    void setLine(Line* line);
    Line* line() const { return line_; }

    // Shows the window, raised and focused; makes it the first time.
    void open();
    // Destroys the window (the next open() makes it afresh). The application's end calls it,
    // so that the window goes while the application object still stands and not among the
    // static objects after it.
    void releaseWindow();
    QWidget* window() const { return window_.get(); }
    SettingsView* view() const { return view_; }

private:
    void make();

    QPointer<Line> line_;
    std::unique_ptr<QWidget> window_;
    SettingsView* view_ = nullptr;
};

} // namespace quillane
