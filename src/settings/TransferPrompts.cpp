#include "settings/TransferPrompts.h"

#include "core/Localization.h"
#include "uikit/WholeLines.h"

#include <QDir>

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

namespace quillane {

TransferActions::Prompts TransferPrompts::over(QWidget* parent) {
    const QPointer<QWidget> owner(parent);
    return {.chooseFolder = [owner] { return chooseFolder(owner); },
            .announce = [owner](const QString& title,
                                const QString& text) { announce(owner, title, text); }};
}

std::optional<QString> TransferPrompts::chooseFolder(QWidget* parent) {
    QFileDialog panel(parent);
    panel.setFileMode(QFileDialog::Directory);
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own panel: the same on every desktop, and one that a test can drive.
    panel.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // Wherever the program was started from, the user's own folders are where to look.
    panel.setDirectory(QDir::homePath());
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return std::nullopt;
    return panel.selectedFiles().constFirst();
}

void TransferPrompts::announce(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox alert(parent);
    alert.setIcon(QMessageBox::Information);
    alert.setText(title);
    alert.setInformativeText(text);
    WholeLines::keep(alert);
    QPushButton* ok = alert.addButton(Localization::string(QStringLiteral("OK")),
                                      QMessageBox::AcceptRole);
    alert.setDefaultButton(ok);
    alert.exec();
}

} // namespace quillane
