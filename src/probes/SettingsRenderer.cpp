/*
 * Draws a page of the settings view in a window that is never mapped and writes it to a PNG,
 * optionally after one shared setting has changed behind the page's back. render() runs the
 * sequence: build the window, remember the stored values, pump, flip, pump again, snapshot, write,
 * put back. Defaults::shared() is the state the steps have in common, so the values must be
 * remembered before the flip and put back after the picture is taken. Failures come back as lines
 * of text, like the successes.
 */
#include "probes/SettingsRenderer.h"

#include "intake/FormatCopy.h"
#include "intake/Inbox.h"
#include "core/Localization.h"
#include "platform/Appearance.h"
#include "platform/Defaults.h"
#include "probes/SnapshotPump.h"
#include "settings/SettingsShell.h"
#include "settings/SettingsView.h"

#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

namespace quillane {

namespace {

// The stored values of the remembered keys; none for a key that was absent.
using Remembered = QList<std::pair<QString, std::optional<QVariant>>>;

// An absent key is kept as nullopt rather than as some default value, so that putBack() can remove
// it again instead of storing what was never there.
Remembered remember() {
    Remembered kept;
    for (const char* key : SettingsRenderer::rememberedKeys) {
        const QString name = QString::fromLatin1(key);
        kept.append({name, Defaults::shared().contains(name) ? std::optional(Defaults::shared().value(name))
                                                             : std::nullopt});
    }
    return kept;
}

// Straight into the settings: nothing is posted.
void putBack(const Remembered& kept) {
    for (const auto& [key, value] : kept) {
        if (value)
            Defaults::shared().set(key, *value);
        else
            Defaults::shared().remove(key);
    }
    Defaults::shared().sync();
}

} // namespace

// Answers nullopt for a known name and an error line for an unknown one. The known names go
// through their feature's own setter rather than writing to Defaults here.
std::optional<QString> SettingsRenderer::flip(const QString& which) {
    Defaults& defaults = Defaults::shared();
    if (which == u"inbox") {
        Inbox::setScreenshotInboxEnabled(!defaults.boolValue(QString::fromLatin1(Inbox::enabledKey)));
    } else if (which == u"peek") {
        // Peeking is the opposite of "quietHang": asking for the stored value flips it.
        if (const auto& setPeeks = SettingsShell::shared().setPeeksAtNew)
            setPeeks(defaults.boolValue(QStringLiteral("quietHang")));
    } else if (which == u"formatted") {
        FormatCopy::setEnabled(!defaults.boolValue(FormatCopy::key));
    } else {
        return QStringLiteral("settings: no such flip '") + which + QLatin1Char('\'');
    }
    return std::nullopt;
}

QStringList SettingsRenderer::render(const Request& request) {
    QStringList lines;
    if (request.dark)
        Appearance::apply(Appearance::Choice::dark);
    // A page name that is not recognised gives the general page, not an error; the closing line
    // names the page that was drawn.
    const SettingsView::Section section =
        SettingsView::fromRawValue(request.page.value_or(QString())).value_or(SettingsView::Section::general);

    QWidget window;
    window.setWindowTitle(Localization::string(QStringLiteral("Settings")));
    window.setGeometry(200, 200, SettingsView::width, SettingsView::height);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window is the view's parent and lives on the stack, so the view is deleted with it when
    // render() returns.
    auto* view = new SettingsView(nullptr, SettingsView::Section::general, &window);
    view->setSection(section);
    layout->addWidget(view);
    const Remembered kept = remember();
    // Shown to Qt, so that layouts and the pages' show-time work happen, but never mapped.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    SnapshotPump::pump(&window);

    // The first pump has let the page read the old values, so the flip reaches it as a change from
    // outside, and the second pump gives it time to react. An unknown name only adds a line; the
    // unflipped page is still drawn.
    if (request.flip) {
        if (const std::optional<QString> unknown = flip(*request.flip)) {
            lines << *unknown;
        } else {
            lines << QStringLiteral("settings: flipped ") + *request.flip +
                         QStringLiteral(" after the page had read its answers");
            SnapshotPump::pump(&window);
        }
    }

    const auto shot = SnapshotPump::snapshot(&window, window.palette().color(QPalette::Window));
    if (const QString* failure = std::get_if<QString>(&shot)) {
        lines << QStringLiteral("settings: ") + *failure;
    } else if (const auto error = SnapshotPump::write(std::get<QByteArray>(shot), request.to)) {
        lines << QStringLiteral("settings: ") + *error;
    } else {
        lines << QStringLiteral("settings: wrote %1 (%2×%3, page %4)")
                     .arg(request.to)
                     .arg(window.width())
                     .arg(window.height())
                     .arg(SettingsView::rawValue(section));
    }
    putBack(kept);
    return lines;
}

} // namespace quillane
