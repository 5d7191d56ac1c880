#pragma once

#include "ime/core/MenkLayoutConverter.h"

#include <QObject>

#include <memory>
#include <optional>

namespace ime {

// What the Mongolian layout's candidate bar does with each typed character, without drawing
// anything: composing, picking, paging and the next-word candidates. The panel that draws
// the bar follows its signals: shownChanged to add or remove its overlay, refreshed to rebuild.
class MongolCandidateLogic : public QObject {
    Q_OBJECT
public:
    enum class State { closed, composing, nextWord };
    Q_ENUM(State)

    explicit MongolCandidateLogic(std::unique_ptr<MenkLayoutConverter> converter, QObject* parent = nullptr);
    ~MongolCandidateLogic() override;

    const MenkLayoutConverter& converter() const { return *_converter; }
    const QString& layoutText() const { return _converter->layoutText(); }
    const QStringList& suggestions() const { return _converter->suggestions(); }
    State state() const;
    bool isShown() const { return _shown; }
    int pageIndex() const { return _pageIndex; }

    // The text the layout inserts into the field for one typed character; nothing when the
    // bar used the character itself.
    std::optional<QString> convertInsert(const QString& text);
    // True when the bar used the key (the field then deletes nothing).
    bool backspace();
    // Drops the pending input and every candidate and hides the bar.
    void dismiss();

    // A tap on a cell of the physical-keyboard panel: the same as typing its digit.
    std::optional<QString> tapHardCell(int index);
    // A tap on a cell of the on-screen panel: inserts that candidate whatever the page.
    std::optional<QString> tapSoftCell(int index);

signals:
    void shownChanged(bool shown);
    void refreshed();

private:
    QString _selectWordFromSuggestionsIfNeeded(const QString& text);
    void _showOrRefresh();

    std::unique_ptr<MenkLayoutConverter> _converter;
    int _pageIndex = 0;
    bool _shown = false;
};

} // namespace ime
