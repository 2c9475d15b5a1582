/*
 * Shows the editor's warning and its closing question. Each method hands over to its replaceable
 * function when one is set, and otherwise runs a modal box that holds the caller until it is
 * answered.
 */
#include "editor/EditorAlerts.h"

#include "core/Localization.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace quillane {

void EditorAlerts::show(QWidget* window, const QString& message, const QString& informative) {
    if (present) {
        present(window, message, informative);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::Ok, window);
    box.setTextFormat(Qt::PlainText);
    // Must come before the loop below: the box makes its informative label when this text is set,
    // and an earlier search would miss it.
    box.setInformativeText(informative);
    // The informative text holds a file name: plain text too.
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    box.exec();
}

EditorAlerts::Closing EditorAlerts::askToClose(QWidget* window) {
    if (askBeforeClosing)
        return askBeforeClosing(window);
    QMessageBox box(QMessageBox::Warning, QString(),
                    Localization::string(QStringLiteral("Write the changes back to this picture?")), QMessageBox::NoButton,
                    window);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(Localization::string(
        QStringLiteral("Closing now keeps the file as it was. The picture is copied aside before the first write.")));
    QPushButton* overwrite = box.addButton(Localization::string(QStringLiteral("Overwrite")), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(Localization::string(QStringLiteral("Discard")), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(Localization::string(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    box.setDefaultButton(overwrite);
    // Escape, or closing the box by its frame, counts as pressing Cancel.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite)
        return Closing::overwrite;
    if (box.clickedButton() == discard)
        return Closing::discard;
    // Anything but the two other buttons ends here, even no clicked button, so nothing is
    // overwritten or discarded without a clear choice.
    return Closing::cancel;
}

} // namespace quillane
