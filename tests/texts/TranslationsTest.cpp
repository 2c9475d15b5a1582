// Every text the code looks up in the string tables, and every text of the English table, has a
// finished Chinese translation; and the Chinese table calls a note by one word throughout.
//
// The code's texts are found where they are looked up: a function that takes the English text
// is written with a parameter named `english…` (Localization::string itself, and each helper
// around it), and each call of such a function with a written-out text names that text.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

const QString sourceDir = QStringLiteral(QUILLANE_SOURCE_DIR);

struct Entry {
    QString translation;
    bool finished = true;
};

QHash<QString, Entry> table(const QString& name) {
    QFile file(sourceDir + QStringLiteral("/resources/i18n/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QHash<QString, Entry> entries;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            Entry entry{xml.readElementText(), type.isEmpty()};
            entries.insert(source, entry);
        }
    }
    return entries;
}

// A C++ string literal's text: escapes undone, its UTF-8 read.
QString unescaped(const QString& literal) {
    QString text;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        const QChar c = literal.at(i);
        if (c != u'\\' || i + 1 == literal.size()) {
            text += c;
            continue;
        }
        const QChar next = literal.at(++i);
        if (next == u'n')
            text += u'\n';
        else if (next == u'u' && i + 4 < literal.size())
            text += QChar(literal.mid(i + 1, 4).toUShort(nullptr, 16)), i += 4;
        else
            text += next;
    }
    return text;
}

// The arguments of a call whose "(" ends at `open`, split at its own commas.
QStringList arguments(const QString& code, qsizetype open) {
    QStringList split{QString()};
    int depth = 1;
    for (qsizetype i = open; i < code.size() && depth > 0; ++i) {
        const QChar c = code.at(i);
        if (c == u'"' || c == u'\'') {
            qsizetype end = i + 1;
            while (end < code.size() && code.at(end) != c)
                end += code.at(end) == u'\\' ? 2 : 1;
            split.last() += code.mid(i, end - i + 1);
            i = end;
            continue;
        }
        if (c == u'(' || c == u'[' || c == u'{')
            ++depth;
        else if (c == u')' || c == u']' || c == u'}')
            --depth;
        if (depth == 1 && c == u',')
            split.append(QString());
        else if (depth > 0)
            split.last() += c;
    }
    return split;
}

// The literals of one argument, adjacent pieces ("a " "b") joined.
QStringList literals(QString argument) {
    argument.replace(QRegularExpression(QStringLiteral(R"("\s*")")), QString());
    QStringList found;
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    for (const QRegularExpressionMatch& match : literal.globalMatch(argument))
        found.append(unescaped(match.captured(1)));
    return found;
}

QHash<QString, QString> sources() {
    QHash<QString, QString> code;
    QDirIterator files(sourceDir + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            code.insert(QDir(sourceDir).relativeFilePath(file.fileName()), QString::fromUtf8(file.readAll()));
    }
    return code;
}

// Each look-up function's name and which of its arguments is the English text.
QHash<QString, int> lookUps(const QHash<QString, QString>& code) {
    static const QRegularExpression takesEnglish(QStringLiteral(
        R"(\b(\w+)\s*\(([^()]*?)\b(?:char\s*\*|QString\s*&|QString|QStringView)\s+english\w*\b)"));
    QHash<QString, int> names;
    for (const QString& text : code)
        for (const QRegularExpressionMatch& match : takesEnglish.globalMatch(text))
            names.insert(match.captured(1), int(match.captured(2).count(u',')));
    return names;
}

// Every text written out in a call of a look-up function, with where it was found.
QHash<QString, QString> lookedUpTexts() {
    const QHash<QString, QString> code = sources();
    const QHash<QString, int> names = lookUps(code);
    static const QRegularExpression declaration(QStringLiteral(R"(^\s*(const\b|QString\b|char\b|QStringView\b))"));
    QHash<QString, QString> texts;
    for (auto file = code.begin(); file != code.end(); ++file) {
        for (auto name = names.begin(); name != names.end(); ++name) {
            const QRegularExpression call(QStringLiteral(R"((?<![\w.>:])(?!std::)(?:\w+::)?%1\()").arg(name.key()));
            for (const QRegularExpressionMatch& match : call.globalMatch(file.value())) {
                const QStringList args = arguments(file.value(), match.capturedEnd());
                if (name.value() >= args.size() || declaration.match(args[name.value()]).hasMatch())
                    continue;
                for (const QString& text : literals(args[name.value()]))
                    texts.insert(text, file.key());
            }
        }
    }
    return texts;
}

QString missing(const QHash<QString, Entry>& chinese, const QString& english) {
    const auto entry = chinese.find(english);
    if (entry == chinese.end())
        return QStringLiteral("no entry");
    if (!entry->finished || entry->translation.trimmed().isEmpty())
        return QStringLiteral("no finished translation");
    return {};
}

} // namespace

TEST(Translations, every_text_the_code_looks_up_has_its_chinese) {
    const QHash<QString, Entry> chinese = table(QStringLiteral("quillane_zh_CN.ts"));
    ASSERT_FALSE(chinese.isEmpty());
    const QHash<QString, QString> texts = lookedUpTexts();
    // The finder must see the look-ups written out in the code, not only the helpers.
    for (const char* known : {"Not set", "Recording", "Re-recording clears the old one", "Licence", "Crop proportions"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(known))) << known;
    for (auto text = texts.begin(); text != texts.end(); ++text)
        if (const QString why = missing(chinese, text.key()); !why.isEmpty())
            ADD_FAILURE() << "\"" << text.key().toStdString() << "\" (" << text.value().toStdString()
                          << "): " << why.toStdString();
}

TEST(Translations, every_text_of_the_english_table_has_its_chinese) {
    const QHash<QString, Entry> english = table(QStringLiteral("quillane_en.ts"));
    const QHash<QString, Entry> chinese = table(QStringLiteral("quillane_zh_CN.ts"));
    ASSERT_FALSE(english.isEmpty());
    for (auto text = english.begin(); text != english.end(); ++text) {
        EXPECT_TRUE(text->finished && !text->translation.isEmpty()) << text.key().toStdString();
        if (const QString why = missing(chinese, text.key()); !why.isEmpty())
            ADD_FAILURE() << "\"" << text.key().toStdString() << "\": " << why.toStdString();
    }
}

TEST(Translations, a_note_is_called_by_the_tray_menus_word_everywhere) {
    const QHash<QString, Entry> chinese = table(QStringLiteral("quillane_zh_CN.ts"));
    const QString word = chinese.value(QStringLiteral("Notes")).translation;
    ASSERT_FALSE(word.isEmpty());
    ASSERT_TRUE(chinese.value(QStringLiteral("New note")).translation.contains(word));
    static const QRegularExpression speaksOfNotes(QStringLiteral(R"(\bnotes?\b)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    for (auto text = chinese.begin(); text != chinese.end(); ++text) {
        if (speaksOfNotes.match(text.key()).hasMatch()) {
            EXPECT_TRUE(text->translation.contains(word))
                << "\"" << text.key().toStdString() << "\" -> " << text->translation.toStdString();
        }
    }
}

// Inside a QObject's member function, a call tr("…") is QObject::tr, which looks in Qt's own
// tables and gives the English back: a look-up helper of that name in such a class's source
// leaves every text it is meant for untranslated.
TEST(Translations, no_look_up_helper_is_hidden_by_qobjects_own_tr) {
    const QHash<QString, QString> code = sources();
    static const QRegularExpression helperNamedTr(QStringLiteral(R"(\bQString\s+tr\s*\([^()]*\benglish)"));
    static const QRegularExpression qobjectClass(QStringLiteral(R"(\bQ_OBJECT\b)"));
    int seen = 0;
    for (auto file = code.begin(); file != code.end(); ++file) {
        if (!file.key().endsWith(QLatin1String(".cpp")) || !helperNamedTr.match(file.value()).hasMatch())
            continue;
        ++seen;
        const QString header = code.value(file.key().chopped(4) + QStringLiteral(".h"));
        EXPECT_FALSE(qobjectClass.match(header).hasMatch()) << file.key().toStdString();
    }
    EXPECT_GT(seen, 0) << "the helpers were not found: the finder is blind";
}
