/*
 * Holds the open flag and the text; equal values stop here, which ends the echo between field and
 * model, and the line has its new query before textChanged is heard.
 */
#include "lineui/SearchModel.h"

#include "core/Line.h"

namespace quillane {

void SearchModel::setIsOpen(bool open) {
    if (open == isOpen_)
        return;
    isOpen_ = open;
    emit isOpenChanged(open);
}

void SearchModel::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    if (line_)
        line_->setQuery(text);
    emit textChanged(text);
}

} // namespace quillane
