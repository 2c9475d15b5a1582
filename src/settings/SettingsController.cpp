/*
 * Manages the settings window through one shared object: open() builds it when there is none and
 * otherwise shows the existing one. setLine() has to come before the window is made, because
 * make() hands line_ to the view just once.
 */
#include "settings/SettingsController.h"

#include "core/Line.h"
#include "core/Localization.h"
#include "settings/SettingsView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace quillane {

SettingsController& SettingsController::shared() {
    static SettingsController controller;
    return controller;
}

void SettingsController::setLine(Line* line) {
    line_ = line;
}

void SettingsController::make() {
    window_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                                      Qt::WindowMinimizeButtonHint);
    window_->setObjectName(QStringLiteral("SettingsWindow"));
    window_->setWindowTitle(Localization::string(QStringLiteral("Settings")));
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new SettingsView(line_, SettingsView::Section::general, window_.get());
    layout->addWidget(view_);
    window_->setFixedSize(SettingsView::width, SettingsView::height);
    // The window is also the connection's context, so the captured raw pointer is not used after
    // the window is gone.
    QObject::connect(view_, &SettingsView::languageChanged, window_.get(), [window = window_.get()] {
        window->setWindowTitle(Localization::string(QStringLiteral("Settings")));
    });
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres the window in the area that panels leave free: an 800 by 600 window around (960,
        // 540) goes to (560, 240).
        window_->move(area.center() - QPoint(SettingsView::width / 2, SettingsView::height / 2));
    }
}

void SettingsController::open() {
    if (!window_)
        make();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void SettingsController::releaseWindow() {
    // The view is a child of the window and is deleted with it, so the pointer is cleared first.
    view_ = nullptr;
    window_.reset();
}

} // namespace quillane
