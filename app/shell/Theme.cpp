#include "shell/Theme.h"

Theme::Theme(QObject* parent)
    : QObject(parent) {}
