/*
 * Fills its whole fixed rectangle with the label colour at 0.12 alpha, asking for the appearance
 * at each paint.
 */
#include "editor/EditorSeparator.h"

#include "editor/EditorInk.h"
#include "platform/Appearance.h"

#include <QPainter>

namespace quillane {

EditorSeparator::EditorSeparator(QWidget* parent) : QWidget(parent) {
    setFixedSize(1, 18);
}

void EditorSeparator::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), EditorInk::label(Appearance::isDark(), 0.12));
}

} // namespace quillane
