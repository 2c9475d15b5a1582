/*
 * Words and shows a modal warning about a card that could not be dragged out. show takes its
 * wording from text, and for a blocked file it also offers a button that runs the caller's closure
 * once the box has closed.
 */
#include "lineui/DragRefusal.h"

#include "core/Localization.h"
#include "platform/OutsideText.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace quillane {

DragRefusal::Text DragRefusal::text(const QUrl& url, CardDrag::Outcome why) {
    const QFileInfo file(url.toLocalFile());
    if (why == CardDrag::Outcome::missingFile) {
        return {Localization::string(QStringLiteral("“%@” is gone")).replace(QStringLiteral("%@"), OutsideText::inserted(file.fileName())),
                Localization::string(
                    QStringLiteral("The file was deleted or moved away, so its card has come down."))};
    }
    // The last part of the containing folder's path is named, so /srv/notes/a.txt gives “notes”.
    // Each outcome other than missingFile ends up with this wording.
    const QString folder = QFileInfo(file.absolutePath()).fileName();
    return {Localization::string(QStringLiteral("“%@” needs your permission")).replace(QStringLiteral("%@"), OutsideText::inserted(folder)),
            Localization::string(
                QStringLiteral("File permissions decide that. Allow reading there in your file manager, then drag the card again."))};
}

void DragRefusal::show(const QUrl& url, CardDrag::Outcome why, const std::function<void()>& grantAccess) {
    const Text words = text(url, why);
    QMessageBox box(QMessageBox::Warning, QString(), words.message);
    box.setInformativeText(words.informative);
    // Without a blocked file there is nothing to grant, so the box has a single OK button and
    // grantAccess is not called.
    if (why != CardDrag::Outcome::blockedFile) {
        box.addButton(QMessageBox::Ok);
        box.exec();
        return;
    }
    QPushButton* grant = box.addButton(Localization::string(QStringLiteral("Grant Access")), QMessageBox::AcceptRole);
    box.addButton(Localization::string(QStringLiteral("Not Now")), QMessageBox::RejectRole);
    box.setDefaultButton(grant);
    box.exec();
    // An empty closure is skipped, because calling it would throw.
    if (box.clickedButton() == grant && grantAccess)
        grantAccess();
}

} // namespace quillane
