#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QWidget>
#include <cmath>

namespace quillane::test {

// Lays every text a widget tree shows out again, with the font of the widget that shows it
// and in the room that widget really gives it, and names each one that does not fit: a
// one-line text wider than its room, a wrapped text taller than its room or broken inside a
// word, a pop-up item wider than the closed pop-up's field.
class TextFit {
public:
    // The texts of `root` and of every child shown with it that do not fit; empty when all do.
    static QStringList cutTexts(const QWidget* root) {
        QStringList cut;
        QList<const QWidget*> widgets{root};
        for (const QWidget* child : root->findChildren<QWidget*>())
            if (child->isVisibleTo(root))
                widgets.append(child);
        for (const QWidget* widget : widgets) {
            if (const auto* label = qobject_cast<const QLabel*>(widget))
                cut += ofLabel(label);
            else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                cut += ofButton(button);
            else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
                cut += ofCombo(combo);
            else if (const auto* field = qobject_cast<const QLineEdit*>(widget))
                cut += ofField(field);
        }
        return cut;
    }

    // A one-line text in `font` within `width`: the width it needs when it does not fit.
    static std::optional<double> overflow(const QString& text, const QFont& font, double width) {
        const double needs = advance(text, font);
        return needs > width + 0.5 ? std::optional<double>(needs) : std::nullopt;
    }

    // Where a text wrapped at `width` breaks inside a word ("ZXing-|C++"); empty when every
    // break falls at a space or beside a character that may stand alone on a line (CJK).
    static QStringList brokenWords(const QString& text, const QFont& font, double width) {
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        return brokenWords(layout);
    }

    // The same of a layout already made (a text document's block).
    static QStringList brokenWords(const QTextLayout& layout) {
        const QString text = layout.text();
        QStringList broken;
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const int end = line.textStart() + line.textLength();
            if (end > 0 && end < text.size() && isWordPart(text.at(end - 1)) && isWordPart(text.at(end)))
                broken.append(text.mid(std::max(0, end - 8), 8) + u'|' + text.mid(end, 8));
        }
        return broken;
    }

    // The font a widget without a font of its own is drawn in in the program: the desktop's
    // (tests pin another one for pixel checks).
    struct DesktopFont {
        DesktopFont() : saved(QGuiApplication::font()) {
            QGuiApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
        }
        ~DesktopFont() { QGuiApplication::setFont(saved); }
        QFont saved;
    };

private:
    static double advance(const QString& text, const QFont& font) {
        double widest = 0;
        for (const QString& line : text.split(u'\n'))
            widest = std::max(widest, QFontMetricsF(font).horizontalAdvance(line));
        return widest;
    }

    static bool isWordPart(QChar c) {
        if (c.isSpace())
            return false;
        const QChar::Script script = c.script();
        return script != QChar::Script_Han && script != QChar::Script_Hiragana && script != QChar::Script_Katakana &&
               !(c.unicode() >= 0x3000 && c.unicode() <= 0x303F) && !(c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
    }

    static QString where(const QWidget* widget, const QString& text, double needs, double has) {
        return QStringLiteral("%1 \"%2\" needs %3 px, has %4")
            .arg(QString::fromLatin1(widget->metaObject()->className()), text)
            .arg(std::ceil(needs))
            .arg(has);
    }

    static QString bare(QString text) {
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(u'&');
        return text.replace(u'\x01', u'&');
    }

    static QStringList ofLabel(const QLabel* label) {
        const QString text = label->text();
        if (text.isEmpty() || (Qt::mightBeRichText(text) && label->textFormat() != Qt::PlainText))
            return {};
        const int inset = 2 * label->margin() + std::max(0, label->indent());
        const QRect room = label->contentsRect().adjusted(0, 0, -inset, 0);
        if (!label->wordWrap()) {
            if (const auto needs = overflow(text, label->font(), room.width()))
                return {where(label, text, *needs, room.width())};
            return {};
        }
        QStringList cut;
        for (const QString& broken : brokenWords(text, label->font(), room.width()))
            cut.append(where(label, text, 0, room.width()) + QStringLiteral(" (breaks at %1)").arg(broken));
        const int needs = label->heightForWidth(label->width());
        if (needs > label->height())
            cut.append(QStringLiteral("%1 \"%2\" needs %3 px of height, has %4")
                           .arg(QString::fromLatin1(label->metaObject()->className()), text)
                           .arg(needs)
                           .arg(label->height()));
        return cut;
    }

    static QStringList ofButton(const QAbstractButton* button) {
        const QString text = bare(button->text());
        if (text.isEmpty())
            return {};
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton*>(button))
            contents = QStyle::SE_RadioButtonContents;
        else if (const auto* push = qobject_cast<const QPushButton*>(button); push && push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        const QRect room = button->style()->subElementRect(contents, &option, button);
        double has = room.width();
        if (!button->icon().isNull() && contents == QStyle::SE_PushButtonContents)
            has -= button->iconSize().width() + 4;
        if (const auto needs = overflow(text, button->font(), has))
            return {where(button, text, *needs, has)};
        return {};
    }

    static QStringList ofCombo(const QComboBox* combo) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                           combo);
        QStringList cut;
        for (int i = 0; i < combo->count(); ++i)
            if (const auto needs = overflow(combo->itemText(i), combo->font(), field.width()))
                cut.append(where(combo, combo->itemText(i), *needs, field.width()));
        return cut;
    }

    static QStringList ofField(const QLineEdit* field) {
        QStyleOptionFrame option;
        option.initFrom(field);
        option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field)
                                             : 0;
        const QRect room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
        const QMargins margins = field->textMargins();
        const double has = room.width() - margins.left() - margins.right() - 4;  // QLineEdit's own 2 px a side
        QStringList cut;
        for (const QString& text : {field->text(), field->placeholderText()})
            if (const auto needs = overflow(text, field->font(), has); needs && !text.isEmpty())
                cut.append(where(field, text, *needs, has));
        return cut;
    }
};

} // namespace quillane::test
