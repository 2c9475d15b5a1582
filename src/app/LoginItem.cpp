/*
 * Keeps the start-at-login setting as one file, with no copy in memory: isEnabled() reads the file
 * at each call, so a change made outside the program shows at the next one. setEnabled() writes
 * the text that entry() builds around execArgument(), and an empty string from either carries
 * failure up before any file is touched.
 */
#include "app/LoginItem.h"


#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quillane {

namespace {

QString configHome() {
    const QString fromEnvironment = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!fromEnvironment.isEmpty() && QDir::isAbsolutePath(fromEnvironment))
        return fromEnvironment;
    return QDir::homePath() + QStringLiteral("/.config");
}

bool isSwitchedOff(const QString& line) {
    const QString trimmed = line.trimmed();
    return trimmed == QLatin1String("Hidden=true") || trimmed == QLatin1String("X-GNOME-Autostart-enabled=false");
}

} // namespace

QString LoginItem::path() {
    return configHome() + QStringLiteral("/autostart/quillane.desktop");
}

bool LoginItem::isEnabled() {
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    return std::none_of(lines.begin(), lines.end(), isSwitchedOff);
}

QString LoginItem::execArgument(const QString& executable) {
    if (executable.isEmpty() || executable.contains(QLatin1Char('\n')) || executable.contains(QLatin1Char('\r')))
        return {};
    static const QString reserved = QStringLiteral(" \t\"'\\><~|&;$*?#()`");
    const bool needsQuotes =
        std::any_of(executable.begin(), executable.end(), [](QChar c) { return reserved.contains(c); });
    QString argument;
    if (needsQuotes) {
        argument += QLatin1Char('"');
        for (const QChar c : executable) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                argument += QLatin1Char('\\');
            argument += c;
        }
        argument += QLatin1Char('"');
    } else {
        argument = executable;
    }
    // Field codes start with %, and the value as a whole is a string with \ escapes.
    argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Runs last, over the backslashes the quoting put in as well: a path /opt/a $b is "/opt/a \$b"
    // after the loop and "/opt/a \\$b" here. A reader undoes the string escapes first and the
    // quoting second, so the order of the two steps matters.
    argument.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return argument;
}

QString LoginItem::entry(const QString& executable) {
    const QString exec = execArgument(executable);
    if (exec.isEmpty())
        return {};
    // The text put in by arg() is not scanned again, so percent signs from the path stay as they
    // are. A second arg() chained after it could take a "%1" in the path for its own place.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Quillane\n"
                          "Icon=quillane\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(exec);
}

bool LoginItem::setEnabled(bool on) {
    const QString file = path();
    // An entry that is already gone counts as success.
    if (!on)
        return !QFileInfo::exists(file) || QFile::remove(file);
    const QString text = entry(QCoreApplication::applicationFilePath());
    if (text.isEmpty() || !QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    // The new text goes to a temporary file that replaces the entry only in commit(). A failed
    // write makes commit() return false, which is why the result of write() is not looked at.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(text.toUtf8());
    return out.commit();
}

} // namespace quillane
