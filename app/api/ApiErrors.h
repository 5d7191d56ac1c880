#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The service answered with a success status, but the reply is empty or carries an error code.
class Http200Error : public std::exception {
public:
    Http200Error(QString message, int code);

    const QString& message() const { return _message; }
    int code() const { return _code; }
    // "Server response error code: <code>, message: <message>}" — the brace belongs to the text.
    QString toString() const;
    const char* what() const noexcept override { return _what.constData(); }

private:
    QString _message;
    int _code;
    QByteArray _what;
};

// No success status: an HTTP status outside 200–299 (code = the status, message = the reason
// phrase) or no HTTP answer at all (code -1, message = what went wrong on the way).
class HttpNot200Error : public std::exception {
public:
    static constexpr int noResponse = -1;

    HttpNot200Error(QString message, int code);

    const QString& message() const { return _message; }
    int code() const { return _code; }
    // "Http error code: <code>, message: <message>"
    QString toString() const;
    const char* what() const noexcept override { return _what.constData(); }

private:
    QString _message;
    int _code;
    QByteArray _what;
};

// A reply that is not the JSON we expect: not an object, or a member missing or of another type.
class JsonDecodeError : public std::exception {
public:
    explicit JsonDecodeError(QString message);

    const QString& message() const { return _message; }
    // The same failure seen from the object that holds the failing member ("list[3]", "album").
    JsonDecodeError within(const QString& where) const;
    const char* what() const noexcept override { return _what.constData(); }

private:
    QString _message;
    QByteArray _what;
};
