/*
 * Reads environment variables as text or as strictly written numbers. The named readers fetch the
 * text and hand it to the parsers; an absent variable and a malformed number both come back as
 * none.
 */
#include "app/HarnessVariables.h"

#include <QRegularExpression>

namespace quillane {

// A variable set to an empty text counts as present.
bool HarnessVariables::isPresent(const char* name) {
    return qEnvironmentVariableIsSet(name);
}

std::optional<QString> HarnessVariables::text(const char* name) {
    if (!isPresent(name))
        return std::nullopt;
    return qEnvironmentVariable(name);
}

std::optional<double> HarnessVariables::number(const char* name) {
    const std::optional<QString> value = text(name);
    return value ? parseNumber(*value) : std::nullopt;
}

std::optional<qint64> HarnessVariables::integer(const char* name) {
    const std::optional<QString> value = text(name);
    return value ? parseInteger(*value) : std::nullopt;
}

// Qt's own conversions forgive blanks around the number; these must not.
std::optional<double> HarnessVariables::parseNumber(const QString& text) {
    // The pattern must span the whole text: "5.", ".5" and "1e3" pass, while " 5", "inf" and
    // "0x10" do not.
    static const QRegularExpression decimal(
        QStringLiteral(R"(\A[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?\z)"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<qint64> HarnessVariables::parseInteger(const QString& text) {
    static const QRegularExpression digits(QStringLiteral(R"(\A[+-]?\d+\z)"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    // The pattern sets no limit on length, so the conversion catches overflow: 9223372036854775808
    // is one too large and gives none.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace quillane
