/*
 * Lays out the About tab as one centred column in a scroll area and shows the licence on request.
 * The constructor builds the column once, and its button leads to showLicence, which creates a
 * modal dialog and waits until it closes. The notices come from a resource built into the program.
 * Both they and the short notice above them pass through keptWhole before they are shown, so that
 * library names do not break across lines.
 */
#include "settings/AboutPage.h"

#include "core/Localization.h"
#include "core/VuxTokens.h"
#include "platform/Appearance.h"
#include "settings/AppInfo.h"
#include "settings/PillButton.h"
#include "settings/SettingsForm.h"

#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillane {

namespace {

using F = SettingsForm;

// The size is cut to whole pixels. The label has no parent yet; the layout it is added to sees to
// that.
QLabel* centred(const QString& text, double pixelSize, QFont::Weight weight) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    QFont font = label->font();
    font.setPixelSize(int(pixelSize));
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

// A hyphen or a plus inside a name ("ZXing-C++") is no place to wrap: a word joiner beside it
// keeps the name on one line and shows nothing.
QString keptWhole(QString text) {
    // Runs backwards, so an insertion shifts only characters already visited. The first and last
    // characters are skipped, which keeps both neighbours in range and leaves texts shorter than
    // three characters untouched.
    for (qsizetype i = text.size() - 2; i > 0; --i) {
        // With a space on either side the sign stands between words, and wrapping there is fine.
        if (text.at(i - 1).isSpace() || text.at(i + 1).isSpace())
            continue;
        // The joiner goes after a hyphen but before a plus. "ZXing-C++" first gets one between C
        // and the first plus, then one between the hyphen and C.
        if (text.at(i) == u'-')
            text.insert(i + 1, QChar(0x2060));
        else if (text.at(i) == u'+')
            text.insert(i, QChar(0x2060));
    }
    return text;
}

} // namespace

QString AboutPage::licenceText() {
    QFile file(QStringLiteral(":/settings/NOTICES.txt"));
    // A resource that cannot be opened gives an empty text, and the sheet then shows an empty box.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

AboutPage::AboutPage(QWidget* parent) : QWidget(parent) {
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(30, 34, 30, 26);
    column->setSpacing(0);

    auto* icon = new QLabel;
    icon->setAlignment(Qt::AlignHCenter);
    icon->setPixmap(QIcon(QStringLiteral(":/settings/app-icon.svg")).pixmap(104, 104));
    column->addWidget(icon);
    column->addSpacing(14);
    column->addWidget(centred(QStringLiteral("Quillane"), 22, QFont::DemiBold));
    column->addSpacing(3);
    version_ = centred(AppInfo::version(), 11, QFont::Normal);
    version_->setForegroundRole(QPalette::PlaceholderText);
    version_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(version_);
    column->addSpacing(18);
    auto* description = centred(F::localized("One line where what you copy hangs: screenshots, texts and files, ready when "
                                      "you need them again. Notes hang beside them, for a thought or a to-do."),
                                12, QFont::Normal);
    description->setWordWrap(true);
    column->addWidget(description);
    column->addSpacing(22);
    licenceButton_ = new PillButton(F::localized("Licence"));
    column->addWidget(licenceButton_, 0, Qt::AlignHCenter);
    // Takes up the spare height, so the column stays at the top of a tall page.
    column->addStretch(1);
    // Set last because QScrollArea wants the widget's layout in place first; it then owns content.
    scroll->setWidget(content);
    connect(licenceButton_, &QPushButton::clicked, this, &AboutPage::showLicence);
}

void AboutPage::showLicence() {
    QDialog sheet(window());
    // The dialog lives on the stack, so sheet_ is valid just while exec runs below. It is set
    // beforehand so that code running in the dialog's event loop can reach the sheet through
    // licenceSheet.
    sheet_ = &sheet;
    sheet.setWindowTitle(F::localized("Licence"));
    sheet.setFixedSize(460, 400);
    sheet.setAutoFillBackground(true);
    QPalette ground = sheet.palette();
    ground.setColor(QPalette::Window, Vux::ground(Appearance::isDark()));
    sheet.setPalette(ground);
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto* name = new QLabel(F::localized("Quillane"));
    QFont medium = name->font();
    medium.setPixelSize(12);
    medium.setWeight(QFont::Medium);
    name->setFont(medium);
    auto* notice = F::note(keptWhole(F::localized("Quillane is free software under the GNU General Public License, "
                                                  "version 3 or later. It runs on Qt, Tesseract, ZXing-C++, ICU, "
                                                  "FFmpeg, Poppler and other libraries, each under its own licence.")));
    auto* header = new QVBoxLayout;
    header->setSpacing(2);
    header->addWidget(name);
    header->addWidget(notice);
    column->addLayout(header);
    // Text copied out of this box carries the word joiners too, while licenceText returns the
    // notices without them.
    auto* text = new QPlainTextEdit(keptWhole(licenceText()));
    text->setObjectName(QStringLiteral("licenceText"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setWordWrapMode(QTextOption::WordWrap);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(10);
    text->setFont(mono);
    column->addWidget(text, 1);
    auto* done = new PillButton(F::localized("Done"));
    done->setDefault(true);
    done->setAutoDefault(true);
    connect(done, &QPushButton::clicked, &sheet, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(done);
    column->addLayout(buttons);
    sheet.exec();
    // The dialog is destroyed on return, and the pointer would otherwise dangle.
    sheet_ = nullptr;
}

} // namespace quillane
