#include "ime/core/LayoutConverter.h"

namespace ime {

void LayoutConverter::appendLayoutText(const QString& letter) {
    _layoutText += letter;
}

void LayoutConverter::backspaceLayoutText(bool all) {
    _suggestions.clear();
    if (_layoutText.isEmpty())
        return;
    if (all)
        _layoutText.clear();
    else
        _layoutText.chop(1);
}

void LayoutConverter::confirmWord(const QString&) {
    _layoutText.clear();
    _suggestions.clear();
}

} // namespace ime
