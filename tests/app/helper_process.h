#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace orlo_test {

// The last line of a run of the program (Webcam::RunApp): its own work is done, and only
// the process's exit remains.
inline const QString kProgramEndLine = QStringLiteral("APP EXIT! CODE: ");

// One copy of a program under test; everything it prints is kept so tests can wait for and count lines.
class HelperProcess {
public:
    HelperProcess(const QString& program, const QProcessEnvironment& env) : program_(program) {
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::MergedChannels);
    }
    // Ends a copy that still runs cleanly: a killed one would leave its
    // shared block behind in the system.
    ~HelperProcess() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    bool Start(const QStringList& args) {
        process_.start(program_, args);
        return process_.waitForStarted(10000);
    }

    qint64 Pid() const { return process_.processId(); }

    // Waits until some line contains text.
    bool WaitFor(const QString& text, int timeoutMs = 15000) { return WaitForCount(text, 1, timeoutMs); }

    bool WaitForCount(const QString& text, int count, int timeoutMs = 15000) {
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            Collect();
            if (Count(text) >= count) return true;
            if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) {
                Collect();
                return Count(text) >= count;
            }
            process_.waitForReadyRead(50);
        }
    }

    int Count(const QString& text) const {
        int n = 0;
        for (const QString& line : Lines())
            if (line.contains(text)) ++n;
        return n;
    }

    // The last line that starts with prefix, without the prefix.
    QString Last(const QString& prefix) const {
        const QStringList lines = Lines();
        for (auto it = lines.crbegin(); it != lines.crend(); ++it)
            if (it->startsWith(prefix)) return it->mid(prefix.size());
        return QString();
    }

    QStringList Lines() const { return QString::fromUtf8(output_).split(QLatin1Char('\n')); }
    QString Output() const { return QString::fromUtf8(output_); }

    void Command(const QByteArray& line) {
        process_.write(line + '\n');
        process_.waitForBytesWritten(5000);
    }

    // Sends a command and returns the text of the reply line starting with prefix.
    QString Ask(const QByteArray& command, const QString& prefix) {
        const int before = Count(prefix);
        Command(command);
        return WaitForCount(prefix, before + 1) ? Last(prefix) : QStringLiteral("<no reply>");
    }

    // Closes its input, which ends a serving copy cleanly.
    bool Quit(int timeoutMs = 15000) {
        process_.closeWriteChannel();
        return Finish(timeoutMs);
    }

    // Asks it to end with SIGTERM.
    bool Terminate(int timeoutMs = 15000) {
        process_.terminate();
        return Finish(timeoutMs);
    }

    // Waits up to timeoutMs for the copy to end its work: for the program, until its last
    // line; for a helper without one, until it ends. Then waits for the process without a
    // limit: an instrumented build's exit work (the leak check over a whole Qt Quick heap)
    // on a shared CPU has no bound worth setting, and the test's own time-out remains.
    bool Finish(int timeoutMs = 15000) {
        if (!WaitFor(kProgramEndLine, timeoutMs) && process_.state() != QProcess::NotRunning) return false;
        process_.waitForFinished(-1);
        Collect();
        return process_.exitStatus() == QProcess::NormalExit;
    }

    int ExitCode() const { return process_.exitCode(); }

    void Kill() {
        process_.kill();
        process_.waitForFinished(5000);
        Collect();
    }

private:
    void Collect() { output_ += process_.readAll(); }

    QString program_;
    QProcess process_;
    QByteArray output_;
};

}  // namespace orlo_test
