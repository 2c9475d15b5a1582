#pragma once

#include "core/NoteTint.h"
#include "core/NoteTintChoice.h"

#include <QList>
#include <optional>

namespace quillane {

class NoteTintFilter {
public:
    // The choices that occur among these notes' tints, in the choices' own order.
    static QList<NoteTintChoice> available(const QList<std::optional<NoteTint>>& tints);
};

} // namespace quillane
