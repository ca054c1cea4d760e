#pragma once

class QObject;
class QString;
class QUrl;

namespace Webcam {

// The whole life of the program, from Qt's set-up to the shutdown after the event loop,
// with rootUrl as the root QML file. Returns the exit code: 0 when another copy already
// runs, -1 when the root file yields no object, otherwise the event loop's result. The
// last line it logs, "APP EXIT! CODE: " and that code, comes at the process's exit, once
// everything it made is gone.
int RunApp(int& argc, char** argv, const QUrl& rootUrl);

// A message from a later copy: the connection is deleted once control is back in the
// event loop, and any non-empty message brings the user interface up. The show-UI timer
// starts afresh, so a decision follows even when the one of the start-up is long past.
void HandleInstanceMessage(const QString& message, QObject* socket);

}  // namespace Webcam
