/*
 * Exercises the export and import controls by clicking the real widgets and answering the dialogs
 * they open. The fixture starts from cleared settings and an empty data folder, so the switches
 * and the reported counts are predictable. A click blocks while its dialogs are open, so a
 * repeating timer handles whichever one is on top and hands back a copy of the alert. The tests
 * cover how the switches depend on each other, how they follow outside changes, and a full export
 * and import of one card.
 */
#include "settings/ImportExportSection.h"

#include "core/Attic.h"
#include "core/NoteStore.h"
#include "intake/SyncOptions.h"
#include "intake/Transfer.h"
#include "platform/AppPaths.h"
#include "platform/Defaults.h"
#include "core/SettingsAnswerNotifier.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace quillane;
using namespace quillane::test;

// The "Import and export" section on the test's X display: its switches and what they
// enable, the folder panel driven to a folder, and the alert that reports the outcome.

namespace {

// A copy of what a message box showed, taken before the box is closed, so the tests can examine it
// afterwards.
struct Alert {
    QString text;
    QString informative;
    QStringList buttons;
    bool wrapped = true;
};

class ImportExportSectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Defaults& defaults = Defaults::shared();
        for (const QString& key : defaults.keys())
            defaults.remove(key);
        QDir(AppPaths::dataFolder()).removeRecursively();
        // Built after the clearing above, so that its switches show the defaults, which are all
        // on.
        section = std::make_unique<ImportExportSection>();
        section->show();
    }

    QCheckBox* box(SyncOption option) const { return section->switchFor(option); }

    // What each switch shows and whether it can be turned.
    QString switches() const {
        QString shown;
        // The order is clipboard text, images, notes, recordings. With notes off, the result is
        // "on on off off(disabled)".
        for (const SyncOption option : SyncOptionNames::allCases())
            shown += QString(box(option)->isChecked() ? "on" : "off") +
                     (box(option)->isEnabled() ? "" : "(disabled)") + " ";
        return shown.trimmed();
    }

    // Clicks `button`; when the folder panel comes up it is driven to `folder` (or
    // cancelled), and the alert that follows is read and closed.
    std::optional<Alert> clickThrough(QPushButton* button, const std::optional<QString>& folder) {
        std::optional<Alert> alert;
        bool panelSeen = false;
        QTimer driver;
        // The click below does not return until the dialogs are closed. The timer runs in their
        // nested event loops and must be started before the click.
        driver.setInterval(50);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* panel = qobject_cast<QFileDialog*>(modal)) {
                // The starting folder is recorded on the first sighting only, because later ticks
                // may find the panel already moved by setDirectory().
                if (!panelSeen)
                    panelStartedIn = panel->directory().absolutePath();
                panelSeen = true;
                if (!folder) {
                    panel->reject();
                    return;
                }
                // The panel goes to the parent and the last part is typed as a name: for
                // "/x/chosen" it opens "/x" and enters "chosen". The line edit is found by the
                // object name Qt gives it in its own dialog, which a native panel would not have.
                panel->setDirectory(QFileInfo(*folder).absolutePath());
                panel->findChild<QLineEdit*>("fileNameEdit")->setText(QFileInfo(*folder).fileName());
                QTest::keyClick(panel->findChild<QLineEdit*>("fileNameEdit"), Qt::Key_Return);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                Alert seen{box->text(), box->informativeText(), {}};
                // Whether the informative text is broken over more lines than it has.
                const auto* label = box->findChild<QLabel*>("qt_msgbox_informativelabel");
                // At a width of 100000 nothing needs wrapping, so heightForWidth() counts only the
                // text's own line breaks. A taller label means that a line was broken. If the
                // label is not found, the text counts as wrapped, so the check fails instead of
                // passing unmeasured.
                seen.wrapped = !label || label->height() > label->heightForWidth(100000);
                for (QAbstractButton* b : box->buttons())
                    seen.buttons.append(b->text());
                alert = seen;
                box->accept();
            }
        });
        driver.start();
        QTest::mouseClick(button, Qt::LeftButton);
        driver.stop();
        // The panel must have come up even when no alert follows, so an empty result cannot come
        // from a click that did nothing.
        EXPECT_TRUE(panelSeen);
        return alert;
    }

    std::unique_ptr<ImportExportSection> section;
    QString panelStartedIn;
};

TEST_F(ImportExportSectionTest, NotesOffTakesRecordingsAlongAndEveryOptionOffDisablesBothButtons) {
    EXPECT_EQ(switches(), "on on on on");
    box(SyncOption::notes)->click();
    EXPECT_EQ(switches(), "on on off off(disabled)");
    box(SyncOption::notes)->click();
    // Turning notes back on makes the recordings switch usable again but does not turn it on.
    EXPECT_EQ(switches(), "on on on off");
    EXPECT_TRUE(section->exportButton()->isEnabled());

    box(SyncOption::clipboardText)->click();
    box(SyncOption::images)->click();
    box(SyncOption::notes)->click();
    EXPECT_EQ(switches(), "off off off off(disabled)");
    EXPECT_FALSE(section->exportButton()->isEnabled());
    EXPECT_FALSE(section->importButton()->isEnabled());
    // The two buttons stand at the row's trailing end, 8 apart.
    section->resize(600, section->sizeHint().height());
    section->show();
    // Lets the layout apply the new size before the positions are read.
    QCoreApplication::processEvents();
    const QRect exportAt = section->exportButton()->geometry(), importAt = section->importButton()->geometry();
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1: a right edge of 99
    // and a left edge of 108 leave 8 pixels between.
    EXPECT_EQ(importAt.left() - exportAt.right() - 1, 8);
    EXPECT_GE(importAt.right(), section->width() - 40) << "at the trailing end";
    EXPECT_EQ(section->exportButton()->text(), "Export…");
    EXPECT_EQ(section->importButton()->text(), "Import…");
}

TEST_F(ImportExportSectionTest, TheSwitchesFollowAnotherWriterOfATransferKeyOnly) {
    Defaults::shared().set("Transfer.images", false);
    // The value has already changed in the store, but a notice about an unrelated key must not
    // make the switches reread it.
    emit SettingsAnswerNotifier::shared().settingsAnswerChanged("copyWithFormatting");
    EXPECT_EQ(switches(), "on on on on");
    emit SettingsAnswerNotifier::shared().settingsAnswerChanged("Transfer.images");
    EXPECT_EQ(switches(), "on off on on");
    EXPECT_FALSE(section->scope().contains(SyncOption::images));
}

TEST_F(ImportExportSectionTest, ExportThenImportThroughThePanelShowTheirCountsInTheAlert) {
    const QString target = TempHome::current().path() + "/chosen";
    QDir().mkpath(target);
    Attic::Entry text;
    text.payload = Payload::text("a card");
    text.id = QUuid::createUuid();
    // Puts one card in the store, which is the "Cards 1" both alerts report.
    Attic().save({text});

    const std::optional<Alert> exported = clickThrough(section->exportButton(), target);
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->text, "Export complete");
    EXPECT_EQ(exported->informative, "Notes 0 · Cards 1 · Pictures 0 · Recordings 0");
    EXPECT_FALSE(exported->wrapped) << "the figures stay on one line";
    EXPECT_EQ(exported->buttons, QStringList{"OK"});
    EXPECT_EQ(panelStartedIn, QDir::homePath()) << "wherever the program was started from";
    ASSERT_TRUE(Transfer::resolve(target));

    // Drops the saved cards, so the import has to bring the card back from the exported folder.
    QFile::remove(AppPaths::dataPath("History.json"));
    const std::optional<Alert> imported = clickThrough(section->importButton(), target);
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->text, "Import complete");
    EXPECT_EQ(imported->informative, "Notes 0 · Cards 1 · Pictures 0 · Recordings 0\n"
                                     "Restart Quillane to see the imported cards.");
    // The expected text has a line break of its own; that does not count as wrapping.
    EXPECT_FALSE(imported->wrapped);
}

TEST_F(ImportExportSectionTest, AFolderWithoutABundleFailsAndACancelledPanelShowsNothing) {
    const QString plain = TempHome::current().path() + "/plain";
    QDir().mkpath(plain);
    const std::optional<Alert> failed = clickThrough(section->importButton(), plain);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->text, "Import failed");
    EXPECT_EQ(failed->informative, "Not a Quillane export folder (manifest missing or newer version).");

    // Cancelling ends the action without an alert, for export and import alike.
    EXPECT_EQ(clickThrough(section->exportButton(), std::nullopt), std::nullopt);
    EXPECT_EQ(clickThrough(section->importButton(), std::nullopt), std::nullopt);
}

} // namespace
