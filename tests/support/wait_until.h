#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace orlo_test {

// Runs the events already posted, deferred deletions included.
inline void ProcessEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An instrumented build runs several times slower; waits give it that much longer.
#if defined(ORLO_INSTRUMENTED_BUILD) || defined(__SANITIZE_ADDRESS__)
constexpr int kSlowBuildFactor = 4;
#else
constexpr int kSlowBuildFactor = 1;
#endif

// Runs the calling thread's events until done() holds; false after the time-out.
inline bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 3000) {
    timeout_ms *= kSlowBuildFactor;
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > timeout_ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace orlo_test
