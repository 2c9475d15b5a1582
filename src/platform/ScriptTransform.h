#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace quillane {

// One ICU transform ("Traditional-Simplified", "Hans-Hant", …), made once and cloned once per
// thread that uses it, since a transliterator must not be used by two threads at a time.
class ScriptTransform {
public:
    explicit ScriptTransform(const QString& identifier);
    ~ScriptTransform();
    ScriptTransform(const ScriptTransform&) = delete;
    ScriptTransform& operator=(const ScriptTransform&) = delete;

    // The transformed text; none when the transform could not be made.
    std::optional<QString> apply(const QString& text) const;

private:
    struct Prototype;
    std::unique_ptr<Prototype> prototype_;
};

} // namespace quillane
