#include "settings/PermissionsPage.h"

#include "core/Diagnostics.h"
#include "core/QuillaneLog.h"
#include "platform/DesktopAccess.h"
#include "platform/FileManager.h"
#include "platform/KeySender.h"
#include "platform/NotificationPermission.h"
#include "platform/Pasteboard.h"
#include "settings/PillButton.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsSymbol.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace quillane {

namespace {

using F = SettingsForm;
using Row = PermissionsPage::Row;

const QColor grantedColour(0x2e, 0x9e, 0x4f);
const QColor missingColour(0xe0, 0x7a, 0x10);

// What sets one row apart from the others. The three texts are English and go through localized()
// where they are used; `symbol` is a picture's name and is not translated.
struct RowText {
    const char* symbol;
    const char* title;
    const char* explanation;
    const char* note;
};

// The pointers refer to string literals, so they stay valid after the return. A new Row value
// needs a case here, because the empty result at the end holds null pointers.
RowText textOf(Row row) {
    switch (row) {
    case Row::accessibility:
        return {"lock.shield", "Accessibility",
                "Once it is allowed, double-clicking a card copies the content and pastes it into the field your "
                "pointer is in. Without it, double-clicking only copies, and you have to press Ctrl+V yourself. On "
                "this desktop pasting goes through the X server's XTEST extension. Nothing is read and nothing is "
                "recorded.",
                "The X server offers no XTEST extension, so pasting into other programs cannot work here."};
    case Row::screenRecording:
        return {"viewfinder", "Screen recording",
                "Quillane uses it for one thing: taking the picture when you press the capture shortcut. Without it "
                "that shortcut does nothing at all. Nothing is recorded, and nothing leaves this computer.",
                "The screen cannot be read right now: this desktop does not give the program a picture of it."};
    case Row::notifications:
        return {"bell.badge", "Notifications",
                "With a notification service on the desktop, a reminder shows as a notification. Without one, a "
                "reminder only rings on the line.",
                "No notification service is running in this desktop session."};
    case Row::microphone:
        return {"mic", "Microphone",
                "Quillane uses the microphone for one thing: recording a voice memo on a note. The audio stays in a "
                "file beside your notes on this computer and is never uploaded.",
                "No audio input is available on this desktop."};
    }
    return {};
}

// The fixed width lines the titles up under each other, whatever the width of the 16-point symbol
// inside it.
QLabel* symbolLabel() {
    auto* label = new QLabel;
    label->setFixedWidth(20);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

} // namespace

PermissionsPage::PermissionsPage(QWidget* parent) : QWidget(parent) {
    auto* form = new SettingsForm(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);
    QVBoxLayout* permissions = form->addSection();
    permissions->addWidget(F::headline(F::localized("Permissions")));
    // This order has to match the enum: addRow() appends, while showRow() looks up by value.
    // Microphone has the value 3, so it must be the fourth row added.
    for (const Row row : {Row::accessibility, Row::screenRecording, Row::notifications, Row::microphone})
        addRow(permissions, row);
    addDiagnostics(form->addSection());
    form->finish();
    // Only the interval is set here. showEvent() starts the ticker, so a page that is built but
    // never shown reads nothing.
    ticker_.setInterval(readEveryMs);
    connect(&ticker_, &QTimer::timeout, this, &PermissionsPage::readStates);
}

void PermissionsPage::addRow(QVBoxLayout* section, Row row) {
    const RowText text = textOf(row);
    RowViews views;
    views.symbol = symbolLabel();
    views.mark = new QLabel;
    views.state = new QLabel;
    views.note = F::note(F::localized(text.note));
    QPalette orange = views.note->palette();
    orange.setColor(QPalette::WindowText, missingColour);
    // F::note() gives its label the PlaceholderText role. Without going back to WindowText, the
    // orange set above would not be the colour the text is drawn in.
    views.note->setForegroundRole(QPalette::WindowText);
    views.note->setPalette(orange);

    auto* title = new QLabel(F::localized(text.title));
    QFont medium = title->font();
    medium.setWeight(QFont::Medium);
    title->setFont(medium);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(3);
    titleLine->addWidget(title);
    titleLine->addSpacing(6);
    titleLine->addWidget(views.mark);
    titleLine->addWidget(views.state);
    titleLine->addStretch(1);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addLayout(titleLine);
    column->addWidget(F::note(F::localized(text.explanation)));
    column->addWidget(views.note);

    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    line->addWidget(views.symbol, 0, Qt::AlignTop);
    line->addLayout(column, 1);
    // The labels get their parent widget here, when the nested layouts join the section. This has
    // to come before showRow(), whose setVisible(true) would open a note without a parent as a
    // window of its own.
    section->addLayout(line);
    rows_.append(views);
    // The row has to be in rows_ by now, since showRow() looks it up there. It begins as missing;
    // for notifications that look stays until the bus has answered.
    showRow(row, false);
}

void PermissionsPage::showRow(Row row, bool granted) {
    RowViews& views = rows_[int(row)];
    // Stored before the labels are filled, because stateText() below reads this flag and would
    // otherwise give the text of the previous reading.
    views.granted = granted;
    const QColor colour = granted ? grantedColour : missingColour;
    // Asked for on each call, so the pictures follow the page to a screen with another scale at
    // the next reading.
    const double ratio = devicePixelRatioF();
    views.symbol->setPixmap(QPixmap::fromImage(SettingsSymbol::tinted(QString::fromLatin1(textOf(row).symbol), 16, colour, ratio)));
    const QImage mark = SettingsSymbol::tinted(granted ? QStringLiteral("checkmark.circle.fill")
                                                       : QStringLiteral("xmark.circle.fill"),
                                               10, colour, ratio);
    const QString text = stateText(row);
    views.state->setText(text);
    views.state->setToolTip(text);
    QPalette ink = views.state->palette();
    ink.setColor(QPalette::WindowText, colour);
    views.state->setPalette(ink);
    views.mark->setPixmap(QPixmap::fromImage(mark));
    // The note explains what is missing, so it takes up room only while the row is not granted.
    views.note->setVisible(!granted);
}

// Gives the result of the last reading without probing again; before the first one it is false.
bool PermissionsPage::isGranted(Row row) const {
    return rows_[int(row)].granted;
}

QString PermissionsPage::stateText(Row row) const {
    return rows_[int(row)].granted ? F::localized("Granted") : F::localized("Not granted");
}

QLabel* PermissionsPage::noteOf(Row row) const {
    return rows_[int(row)].note;
}

// Three rows are up to date when this returns, and the notifications row follows in the callback.
// If the service takes three seconds to answer, the ticks in between still refresh the other three
// rows but ask no second question. statesRead() is emitted only with that answer, so it marks the
// end of a full round.
void PermissionsPage::readStates() {
    showRow(Row::accessibility, KeySender::shared().isTrusted());
    showRow(Row::screenRecording, DesktopAccess::canReadScreen());
    showRow(Row::microphone, DesktopAccess::hasAudioInput());
    // One question on the bus at a time; it never starts a service.
    if (!notificationsAsked_) {
        // Set before the call, so that an answer arriving during the call itself can clear it. Set
        // afterwards, it would stay true and block further questions.
        notificationsAsked_ = true;
        // The answer may come after the page is destroyed; the guarded pointer is then null and
        // the callback leaves without touching the page.
        QPointer<PermissionsPage> self(this);
        NotificationPermission::status([self](NotificationPermission::Status status) {
            if (!self)
                return;
            self->notificationsAsked_ = false;
            // Any status other than `authorized` counts as not granted.
            self->showRow(Row::notifications, status == NotificationPermission::Status::authorized);
            emit self->statesRead();
        }, bus_);
    }
}

void PermissionsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Read at once, since the ticker's first timeout comes a full second later and the rows may be
    // old from the time the page was hidden.
    readStates();
    ticker_.start();
}

void PermissionsPage::hideEvent(QHideEvent* event) {
    // This stops new readings only. A question already on the bus can still be answered while the
    // page is hidden, and then updates its row.
    ticker_.stop();
    QWidget::hideEvent(event);
}

void PermissionsPage::addDiagnostics(QVBoxLayout* section) {
    section->addWidget(F::headline(F::localized("Diagnostics")));
    section->addWidget(F::note(F::localized("Logs stay on this computer and rotate on their own. To report a bug, export the "
                                     "diagnostics — the log and the newest crash report in one file.")));
    openLogs_ = new PillButton(F::localized("Open the log folder"));
    copyLogs_ = new PillButton(F::localized("Copy Logs"));
    export_ = new PillButton(F::localized("Export diagnostics…"));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(openLogs_);
    buttons->addWidget(copyLogs_);
    buttons->addWidget(export_);
    buttons->addStretch(1);
    section->addLayout(buttons);
    connect(openLogs_, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl::fromLocalFile(QuillaneLog::directoryURL())); });
    connect(copyLogs_, &QPushButton::clicked, this, &PermissionsPage::copyLogs);
    connect(export_, &QPushButton::clicked, this, &PermissionsPage::askWhereToExport);
}

void PermissionsPage::copyLogs() {
    Pasteboard& pasteboard = Pasteboard::general();
    pasteboard.clear();
    auto* item = new QMimeData;
    // The text is fetched at the click, not when the page is built.
    item->setText(QuillaneLog::allText());
    pasteboard.write(item);
}

// The stamp is local time down to the second, largest unit first, so the names sort by age: at
// 14:07:09 the name ends in "-140709.txt".
QString PermissionsPage::proposedName() {
    return QStringLiteral("Quillane诊断包-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           QStringLiteral(".txt");
}

void PermissionsPage::askWhereToExport() {
    // A window of its own: the settings window stays usable while it is open.
    auto* panel = new QFileDialog(nullptr);
    // The panel has no parent to delete it, so it deletes itself on closing, whether a file was
    // chosen or not.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setNameFilter(QStringLiteral("Text (*.txt)"));
    panel->setDirectory(QDir::homePath());
    panel->selectFile(proposedName());
    // show() returns at once and the panel can outlive the page, so the page is held by a guarded
    // pointer. With the panel as context, the connection ends together with the panel.
    QPointer<PermissionsPage> self(this);
    connect(panel, &QFileDialog::fileSelected, panel, [self](const QString& path) {
        if (self && !path.isEmpty())
            self->exportDiagnostics(path);
    });
    panel->show();
}

void PermissionsPage::exportDiagnostics(const QString& path) {
    QString error;
    if (Diagnostics::exportPackage(path, &error)) {
        FileManager::showItem(path);
        return;
    }
    // Reached only on failure. exec() waits for the user but keeps events running, so the rows go
    // on being read behind the alert.
    QMessageBox alert(this);
    alert.setIcon(QMessageBox::Warning);
    alert.setTextFormat(Qt::PlainText);
    alert.setText(F::localized("Could not export the diagnostics"));
    alert.setInformativeText(error);
    alert.exec();
}

} // namespace quillane
