#pragma once

#include <QString>
#include <stdexcept>

namespace quillane {

// Why an export or import failed. The message is English and never localized: the alert
// shows it as it is.
class TransferError : public std::runtime_error {
public:
    enum class Kind { writeFailed, readFailed, badBundle };

    // "Could not write <name>.", with the last path component of what could not be written.
    static TransferError writeFailed(const QString& name);
    // "Could not read <name>.": a list that is there but cannot be taken in.
    static TransferError readFailed(const QString& name);
    // "Not a Quillane export folder (manifest missing or newer version)."
    static TransferError badBundle();

    Kind kind() const { return kind_; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    TransferError(Kind kind, const QString& message);

    Kind kind_;
};

} // namespace quillane
