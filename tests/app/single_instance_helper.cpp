// Test-only program: one copy of a single-instance application, started like
// the main program and driven by the tests through arguments, stdin and stdout.
//
//   single_instance_helper <app id> [--message TEXT] [--timeout MS]
//                          [--message-wait MS]
//
// When another copy runs it sends the message ("show app ui" by default),
// prints "@SENT 1" or "@SENT 0" and exits with 0. Otherwise it prints
// "@PRIMARY <pid>", then "@MESSAGE <text>" for every
// message; the stdin line "list" prints "@LIST <pids>", end of input quits.
#include "app/qtsingleapplication.h"

#include <QSocketNotifier>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

namespace {

void Print(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString Option(const QStringList& args, const QString& name, const QString& fallback) {
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) return 2;
    const QString appId = QString::fromLocal8Bit(argv[1]);
    Webcam::QtSingleApplication app(appId, argc, argv);
    const QStringList args = app.arguments();

    Webcam::QtLocalPeer::ReceiveTimeouts waits;
    waits.message_ms = Option(args, "--message-wait", QString::number(waits.message_ms)).toInt();
    app.SetReceiveTimeouts(waits);

    if (app.isRunning()) {
        const QString message = Option(args, "--message", "show app ui");
        const bool sent = app.sendMessage(message, Option(args, "--timeout", "5000").toInt());
        Print(sent ? "@SENT 1" : "@SENT 0");
        return 0;
    }

    QObject::connect(&app, &Webcam::QtSingleApplication::messageReceived, [](const QString& message, QObject*) {
        // Long texts are shortened so the output pipe never fills up.
        if (message.size() > 100)
            Print("@MESSAGE " + message.left(16) + "... (" + QString::number(message.size()) + " chars)");
        else
            Print("@MESSAGE " + message);
    });
    Print("@PRIMARY " + QString::number(QCoreApplication::applicationPid()));

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[256];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof(buf));
        if (n <= 0) {
            input.setEnabled(false);
            app.quit();
            return;
        }
        pending.append(buf, static_cast<int>(n));
        int eol;
        while ((eol = pending.indexOf('\n')) >= 0) {
            const QByteArray command = pending.left(eol).trimmed();
            pending.remove(0, eol + 1);
            if (command == "list") {
                QStringList ids;
                for (qint64 pid : app.RegisteredInstances()) ids << QString::number(pid);
                Print("@LIST " + ids.join(' '));
            }
        }
    });
    return app.exec();
}
