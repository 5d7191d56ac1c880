#pragma once

#include <QString>

#include <qcorotask.h>

#include <exception>

// The one place where a failed service call reaches the user, through the UI doors:
//   Http200Error 11        the message dialog, then the sign-in dialog
//   Http200Error 12        nothing
//   Http200Error <= 0      the trace in the log and the "system_error" toast
//   Http200Error otherwise the message dialog
//   anything else          the trace in the log and the "system_error" toast
// Completes when every dialog it opened has been closed (toasts are not waited for).
// `trace` says where the failure happened; it goes to the log, never to the user.
QCoro::Task<> handleError(std::exception_ptr failure, QString trace = QString());

// The log line of a failure: its kind and text, then the trace.
QString describeFailure(std::exception_ptr failure, const QString& trace);
