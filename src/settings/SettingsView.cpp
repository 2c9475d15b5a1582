/*
 * Builds the tab row and one page beneath it, and keeps the chosen section, the lit tab and the
 * page in step. A click on a tab and a call from code both end in setSection(), which replaces the
 * page. A change of language throws away the tab row and page together and builds them again for
 * the same section. Pointers got from page() or tabRow() therefore go stale at those moments and
 * should be fetched again.
 */
#include "settings/SettingsView.h"

#include "core/Line.h"
#include "core/Localization.h"
#include "core/VuxTokens.h"
#include "platform/Appearance.h"
#include "core/LanguageNotifier.h"
#include "settings/AboutPage.h"
#include "settings/CapturePage.h"
#include "settings/ClipboardPage.h"
#include "settings/GeneralPage.h"
#include "settings/InvocationPage.h"
#include "settings/KeepingPage.h"
#include "settings/PermissionsPage.h"
#include "settings/PrivacyTransferPage.h"
#include "settings/SettingsTabRow.h"

#include <QFrame>
#include <QVBoxLayout>

namespace quillane {

// This order is the order of the tabs, and a tab's index is a position in this list. The tab row
// and setSection() both convert through it, so a section left out here would have no tab.
QList<SettingsView::Section> SettingsView::allCases() {
    return {Section::general, Section::invocation, Section::capture, Section::clipboard,
            Section::keeping, Section::privacyTransfer, Section::permissions, Section::about};
}

// A fixed name that does not depend on the language. It also becomes the object name of the page.
QString SettingsView::rawValue(Section section) {
    switch (section) {
    case Section::general: return QStringLiteral("general");
    case Section::invocation: return QStringLiteral("invocation");
    case Section::capture: return QStringLiteral("capture");
    case Section::clipboard: return QStringLiteral("clipboard");
    case Section::keeping: return QStringLiteral("keeping");
    case Section::privacyTransfer: return QStringLiteral("privacyTransfer");
    case Section::permissions: return QStringLiteral("permissions");
    case Section::about: return QStringLiteral("about");
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new section is not handled.
    return {};
}

// Reverses rawValue() by trying each section. The match is exact, so "General" finds nothing while
// "general" does.
std::optional<SettingsView::Section> SettingsView::fromRawValue(const QString& raw) {
    for (const Section section : allCases()) {
        if (rawValue(section) == raw)
            return section;
    }
    return std::nullopt;
}

// Looked up on each call and not kept, which is why rebuilding the tabs is enough to change their
// language.
QString SettingsView::label(Section section) {
    switch (section) {
    case Section::general: return Localization::string(QStringLiteral("General"));
    case Section::invocation: return Localization::string(QStringLiteral("Invocation"));
    case Section::capture: return Localization::string(QStringLiteral("Capture"));
    case Section::clipboard: return Localization::string(QStringLiteral("Clipboard"));
    case Section::keeping: return Localization::string(QStringLiteral("Keeping"));
    case Section::privacyTransfer: return Localization::string(QStringLiteral("Privacy"));
    case Section::permissions: return Localization::string(QStringLiteral("Permissions"));
    case Section::about: return Localization::string(QStringLiteral("About"));
    }
    return {};
}

// These names pick the SVG under ":/settings/", so "switch.2" needs a resource called
// "switch.2.svg". Without one the tab shows its label alone.
QString SettingsView::symbol(Section section) {
    switch (section) {
    case Section::general: return QStringLiteral("gearshape");
    case Section::invocation: return QStringLiteral("arrow.down.to.line");
    case Section::capture: return QStringLiteral("viewfinder");
    case Section::clipboard: return QStringLiteral("doc.on.clipboard");
    case Section::keeping: return QStringLiteral("clock.arrow.circlepath");
    case Section::privacyTransfer: return QStringLiteral("switch.2");
    case Section::permissions: return QStringLiteral("lock.shield");
    case Section::about: return QStringLiteral("info.circle");
    }
    return {};
}

SettingsView::SettingsView(Line* line, Section section, QWidget* parent)
    : QWidget(parent), line_(line), section_(section) {
    // Here width and height are the class constants, which hide the QWidget functions of the same
    // names.
    setFixedSize(width, height);
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Vux::ground(Appearance::isDark()));
    setPalette(ground);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    build();
    connect(&LanguageNotifier::shared(), &LanguageNotifier::languageChanged, this, [this] {
        // The counter rises before the rebuild and the signal follows it, so listeners find the
        // new page in place.
        ++languageToken_;
        build();
        emit languageChanged();
    });
}

void SettingsView::build() {
    // Everything below the section is made again, so every text is looked up anew.
    delete content_;
    // Without this, showPage() would delete the old page a second time.
    page_ = nullptr;
    content_ = new QWidget(this);
    auto* layout = new QVBoxLayout(content_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QList<SettingsTabRow::Tab> tabs;
    for (const Section s : allCases())
        tabs.append({label(s), symbol(s)});
    // The row starts on the current section and is connected only afterwards, so building it does
    // not count as a choice.
    tabRow_ = new SettingsTabRow(tabs, int(allCases().indexOf(section_)), content_);
    auto* tabHolder = new QVBoxLayout;
    tabHolder->setContentsMargins(14, 10, 14, 10);
    tabHolder->addWidget(tabRow_);
    layout->addLayout(tabHolder);
    connect(tabRow_, &SettingsTabRow::chosenChanged, this, [this](int index) { setSection(allCases()[index]); });

    auto* divider = new QFrame(content_);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    layout->addWidget(divider);
    column_->addWidget(content_);
    showPage();
}

// The row and this method call each other, and each stops when nothing has changed. After a click
// the row already has the index, so choose() below returns at once. After a call from code,
// choose() emits chosenChanged and this method is entered again, where the first test ends it.
void SettingsView::setSection(Section section) {
    if (section == section_ && page_)
        return;
    // Must come before choose(): the nested call compares against section_, and with the old value
    // there it would make the page twice.
    section_ = section;
    tabRow_->choose(int(allCases().indexOf(section)));
    showPage();
}

void SettingsView::showPage() {
    // Deleted at once, not on a later turn of the loop, so the layout never holds two pages.
    delete page_;
    page_ = makePage(section_);
    page_->setObjectName(rawValue(section_));
    // The layout is the one build() made, so the cast holds. The stretch of 1 gives the page all
    // the height left under the tabs and the divider.
    static_cast<QVBoxLayout*>(content_->layout())->addWidget(page_, 1);
}

// Pages are parented to content_ so that a rebuild removes them too. line_ turns null if the line
// is destroyed first, and the two pages that take it then get null.
QWidget* SettingsView::makePage(Section section) {
    switch (section) {
    case Section::general: return new GeneralPage(line_, content_);
    case Section::invocation: return new InvocationPage(content_);
    case Section::capture: return new CapturePage(content_);
    case Section::clipboard: return new ClipboardPage(line_, content_);
    case Section::keeping: return new KeepingPage(content_);
    case Section::privacyTransfer: return new PrivacyTransferPage(content_);
    case Section::permissions: return new PermissionsPage(content_);
    case Section::about: return new AboutPage(content_);
    }
    // Keeps page_ from being null, since showPage() uses the result without a test.
    return new QWidget(content_);
}

} // namespace quillane
