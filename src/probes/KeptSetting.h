#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace quillane {

// A stored setting as a harness found it, its value or its absence, put back as it was when
// the harness is done with it.
class KeptSetting {
public:
    explicit KeptSetting(const QString& key);
    ~KeptSetting();
    KeptSetting(const KeptSetting&) = delete;
    KeptSetting& operator=(const KeptSetting&) = delete;

private:
    QString key_;
    std::optional<QVariant> value_;
};

} // namespace quillane
