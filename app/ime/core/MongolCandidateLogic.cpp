#include "ime/core/MongolCandidateLogic.h"

#include "ime/core/CandidatePanelGeometry.h"

namespace ime {

namespace {

constexpr QStringView pickDigits = u"1234567890";

bool startsWithLatinLetter(const QString& text) {
    if (text.isEmpty())
        return false;
    const char16_t c = text.front().unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

MongolCandidateLogic::MongolCandidateLogic(std::unique_ptr<MenkLayoutConverter> converter, QObject* parent)
    : QObject(parent)
    , _converter(std::move(converter)) {
    Q_ASSERT(_converter);
}

MongolCandidateLogic::~MongolCandidateLogic() = default;

MongolCandidateLogic::State MongolCandidateLogic::state() const {
    if (!layoutText().isEmpty())
        return State::composing;
    return suggestions().isEmpty() ? State::closed : State::nextWord;
}

std::optional<QString> MongolCandidateLogic::convertInsert(const QString& text) {
    // Nothing typed: nothing to do (the layout never sends it, but it must not become a space).
    if (text.isEmpty())
        return std::nullopt;
    if (text == u"\n") {
        if (layoutText().isEmpty())
            return text;
        // Enter keeps what was typed: the Latin letters themselves, unconverted.
        const QString pending = layoutText();
        _converter->confirmWord(pending);
        _showOrRefresh();
        return pending;
    }
    const QString picked = _selectWordFromSuggestionsIfNeeded(text);
    if (picked != text) {
        _converter->confirmWord(picked + u' ');
        _showOrRefresh();
        return picked;
    }
    if (text == u"=" || text == u"-") {
        const int pages = candidate_panel::pageCount(int(suggestions().size()));
        if (pages == 0)
            return text;
        if (text == u"=")
            _pageIndex = _pageIndex + 1 >= pages ? 0 : _pageIndex + 1;
        else
            _pageIndex = _pageIndex - 1 < 0 ? pages - 1 : _pageIndex - 1;
        _showOrRefresh();
        return std::nullopt;
    }
    if (startsWithLatinLetter(text)) {
        _converter->appendLayoutText(text);
        _showOrRefresh();
        return std::nullopt;
    }
    // Anything else ends the word: the pending letters are dropped and the character's own
    // next words (if the database knows any) are offered.
    _converter->confirmWord(text);
    _showOrRefresh();
    return text == u" " ? text : text + u' ';
}

QString MongolCandidateLogic::_selectWordFromSuggestionsIfNeeded(const QString& text) {
    qsizetype k = 0;
    if (text != u" ") {
        if (text.size() != 1)
            return text;
        k = pickDigits.indexOf(text.front());
        if (k < 0)
            return text;
    }
    k += qsizetype(_pageIndex) * candidate_panel::pageSize;
    if (k >= suggestions().size())
        return text;
    _pageIndex = 0;
    return suggestions().at(k) + u' ';
}

bool MongolCandidateLogic::backspace() {
    if (layoutText().isEmpty() && suggestions().isEmpty())
        return false;
    _converter->backspaceLayoutText(false);
    _showOrRefresh();
    return true;
}

void MongolCandidateLogic::dismiss() {
    _converter->backspaceLayoutText(true);
    if (_shown) {
        _shown = false;
        emit shownChanged(false);
    }
}

std::optional<QString> MongolCandidateLogic::tapHardCell(int index) {
    if (index < 0)
        return std::nullopt;
    return convertInsert(candidate_panel::digitForCell(index));
}

std::optional<QString> MongolCandidateLogic::tapSoftCell(int index) {
    if (index < 0 || index >= suggestions().size())
        return std::nullopt;
    const QString candidate = suggestions().at(index);
    _converter->confirmWord(candidate);
    _showOrRefresh();
    return candidate + u' ';
}

void MongolCandidateLogic::_showOrRefresh() {
    if (layoutText().isEmpty() && suggestions().isEmpty()) {
        dismiss();
        return;
    }
    // Typing after paging may shrink the list below the page shown: stay on its last page, so
    // that the digits pick what the panel shows.
    const int pages = candidate_panel::pageCount(int(suggestions().size()));
    if (pages > 0 && _pageIndex >= pages)
        _pageIndex = pages - 1;
    if (!_shown) {
        _shown = true;
        emit shownChanged(true);
    } else {
        emit refreshed();
    }
}

} // namespace ime
