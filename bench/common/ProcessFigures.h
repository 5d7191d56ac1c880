#pragma once

#include <QByteArray>
#include <QtGlobal>

// A line of the process's status in KiB ("VmRSS" now, "VmHWM" the peak so far); -1 when the
// process is gone.
qint64 statusKb(qint64 pid, const QByteArray& name);

// User and system CPU time of a process so far, in milliseconds; -1 when the process is gone.
double cpuMs(qint64 pid);

// Waits while the caller's event loop keeps running (process output is read meanwhile).
void waitMs(int ms);
