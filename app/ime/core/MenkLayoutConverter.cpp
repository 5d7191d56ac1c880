/*
 * Re-runs the conversion after each edit of the pending Latin text. The text is replaced by its
 * normalised form, and the candidates for it are replaced too.
 */
#include "ime/core/MenkLayoutConverter.h"

#include "ime/core/CharConvertor.h"

namespace ime {

void MenkLayoutConverter::appendLayoutText(const QString& letter) {
    LayoutConverter::appendLayoutText(letter);
    _convert();
}

void MenkLayoutConverter::backspaceLayoutText(bool all) {
    LayoutConverter::backspaceLayoutText(all);
    _convert();
}

// No reconversion here: only the base class's handling applies.
void MenkLayoutConverter::confirmWord(const QString& word) {
    LayoutConverter::confirmWord(word);
}

void MenkLayoutConverter::_convert() {
    char_convertor::Conversion conversion = char_convertor::suggestion(_layoutText);
    _layoutText = std::move(conversion.text);
    _suggestions = std::move(conversion.candidates);
}

} // namespace ime
