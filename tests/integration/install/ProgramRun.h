#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>

// One run of the program for a test: its own profile folders (or shared ones), its standard
// error collected, waiting for a log line, a stop signal and the exit code.
class ProgramRun {
public:
    // A profile below `root`: HOME and the XDG folders, with the privacy policy agreed to.
    static QProcessEnvironment profileEnvironment(const QString& root);

    ProgramRun(QString program, QProcessEnvironment environment);
    ~ProgramRun();

    bool start();
    // Waits until standard error holds `text`; false on time-out or when the program ended.
    bool waitForLine(const QByteArray& text, int timeoutMs);
    // Asks the program to stop as the session does at logout and waits for it; the exit code,
    // or -1 when it did not end by itself in time (it is then killed).
    int stop(int timeoutMs = 5000);
    // Waits for the program to end by itself; the exit code, -1 on time-out, -2 when it died of
    // a signal.
    int waitForExit(int timeoutMs);
    void kill();

    QByteArray errors();
    qint64 pid() const { return _process.processId(); }

private:
    QString _program;
    QProcess _process;
    QByteArray _errors;
};
