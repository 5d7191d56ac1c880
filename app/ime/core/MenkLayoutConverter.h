#pragma once

#include "ime/core/LayoutConverter.h"

namespace ime {

// Keeps the pending Latin text normalised and its Menk candidates current after every key.
class MenkLayoutConverter : public LayoutConverter {
public:
    void appendLayoutText(const QString& letter) override;
    void backspaceLayoutText(bool all) override;
    void confirmWord(const QString& word) override;

private:
    void _convert();
};

} // namespace ime
