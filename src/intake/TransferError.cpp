/*
 * Builds the three kinds of transfer failure, each with a fixed English sentence that carries at
 * most one name.
 */
#include "intake/TransferError.h"

namespace quillane {

// toStdString gives UTF-8, which message() turns back with fromUtf8, so a name such as "导出"
// survives.
TransferError::TransferError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind) {}

TransferError TransferError::writeFailed(const QString& name) {
    return {Kind::writeFailed, QStringLiteral("Could not write %1.").arg(name)};
}

TransferError TransferError::readFailed(const QString& name) {
    return {Kind::readFailed, QStringLiteral("Could not read %1.").arg(name)};
}

TransferError TransferError::badBundle() {
    return {Kind::badBundle,
            QStringLiteral("Not a Quillane export folder (manifest missing or newer version).")};
}

} // namespace quillane
