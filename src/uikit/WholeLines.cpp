#include "uikit/WholeLines.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <algorithm>

namespace quillane {

void WholeLines::keep(QMessageBox& alert) {
    auto* label = alert.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    if (!label)
        return;
    const QFontMetrics metrics(label->font());
    int width = 0;
    for (const QString& line : label->text().split(QLatin1Char('\n')))
        width = std::max(width, metrics.horizontalAdvance(line));
    // The label lays its text out with margins of its own: widen it until it is as low as
    // with no limit at all, each line whole.
    const int unwrapped = label->heightForWidth(16 * widest);
    while (width < widest && label->heightForWidth(width) > unwrapped)
        width += 4;
    label->setMinimumWidth(std::min(width, widest));
}

} // namespace quillane
