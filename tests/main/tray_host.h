#pragma once

// An X display of the test's own with a system tray on it: Xvfb on a free display number
// and Debian's `trayer` as the tray host, at the bottom edge where no window of the
// program covers it. Nothing else runs there, so tray icons of other tests never land in
// this tray.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QThread>

// Last: Xlib's macros clash with names in Qt's headers.
#include <X11/Xlib.h>

namespace orlo_test {

class TrayHost {
public:
    ~TrayHost() {
        if (display_) XCloseDisplay(display_);
        for (QProcess* p : {&trayer_, &server_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
            p->waitForFinished(5000);
        }
    }

    // Empty on success, else what went wrong.
    QString Start() {
        server_.start(
            QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
             QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server_.waitForStarted(10000)) return QStringLiteral("Xvfb does not start");
        QByteArray number;
        for (QDeadlineTimer deadline(15000); !number.contains('\n') && !deadline.hasExpired();) {
            server_.waitForReadyRead(100);
            number += server_.readAllStandardOutput();
        }
        if (!number.contains('\n')) return QStringLiteral("Xvfb names no display");
        name_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        display_ = XOpenDisplay(name_.toLatin1().constData());
        if (!display_) return QStringLiteral("cannot open ") + name_;

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), name_);
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        trayer_.setProcessEnvironment(env);
        trayer_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        trayer_.start(QStringLiteral("trayer"),
                      {QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                       QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                       QStringLiteral("--height"), QStringLiteral("32"), QStringLiteral("--transparent"),
                       QStringLiteral("false"), QStringLiteral("--tint"), QStringLiteral("0x406080")});
        if (!trayer_.waitForStarted(10000)) return QStringLiteral("trayer does not start");
        const Atom selection = XInternAtom(display_, "_NET_SYSTEM_TRAY_S0", False);
        for (QDeadlineTimer deadline(15000); !deadline.hasExpired(); QThread::msleep(20))
            if (XGetSelectionOwner(display_, selection) != None) return QString();
        return QStringLiteral("trayer owns no tray");
    }

    QString name() const { return name_; }
    Display* display() const { return display_; }

private:
    QProcess server_;
    QProcess trayer_;
    QString name_;
    Display* display_ = nullptr;
};

}  // namespace orlo_test
