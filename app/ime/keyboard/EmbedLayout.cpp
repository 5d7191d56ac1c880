#include "ime/keyboard/EmbedLayout.h"

#include "ime/core/DBMenkLayoutConverter.h"
#include "ime/core/DbOther.h"
#include "ime/keyboard/EnglishLayoutState.h"
#include "ime/keyboard/MenkLayoutState.h"
#include "kit/RegisteredForQml.h"

namespace ime {

std::unique_ptr<BaseEmbedTextInputControlState> MenkLayout::create(EmbedTextInput& keyboard) {
    std::unique_ptr<MenkLayoutConverter> converter;
    // Without a database, the rule candidates alone.
    if (_wordDatabase)
        converter = std::make_unique<DBMenkLayoutConverter>(_words.data());
    return std::make_unique<MenkLayoutState>(keyboard, std::move(converter));
}

void MenkLayout::classBegin() {
    if (!_words)
        _words = kit::singletonOfEngine<DbOther>(this, "Tavelo.Ime", "WordDatabase");
}

void MenkLayout::setWordDatabase(bool on) {
    if (on == _wordDatabase)
        return;
    _wordDatabase = on;
    emit wordDatabaseChanged();
}

std::unique_ptr<BaseEmbedTextInputControlState> EnglishLayout::create(EmbedTextInput& keyboard) {
    return std::make_unique<EnglishLayoutState>(keyboard);
}

} // namespace ime
