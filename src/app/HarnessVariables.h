#pragma once

#include <QString>
#include <optional>

namespace quillane {

// The QUILLANE_* variables as the harness dispatch reads them, from the process environment
// at each look. A variable is present when it is defined, even empty. A number is decimal
// text with nothing around it ("12", "-0.5", "1e3"); anything else counts as absent.
class HarnessVariables {
public:
    static bool isPresent(const char* name);
    // The value; none when the variable is not defined.
    static std::optional<QString> text(const char* name);
    static std::optional<double> number(const char* name);
    static std::optional<qint64> integer(const char* name);

    static std::optional<double> parseNumber(const QString& text);
    static std::optional<qint64> parseInteger(const QString& text);
};

} // namespace quillane
