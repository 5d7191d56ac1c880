#pragma once

#include <QString>

#include <stdexcept>

// A stored record's map form that lacks a required key, or something that is not a map at all.
class RealmFormError : public std::runtime_error {
public:
    explicit RealmFormError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};
