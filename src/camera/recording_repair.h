#pragma once

#include <QString>

#include <atomic>
#include <thread>

namespace Webcam {

// A recording's index is written only when it ends (FFmpeg's AVI muxer has no index that
// grows with the file), so a recording cut short by a kill or a full disk holds its packets
// but no index: players show no duration and cannot seek. Each recording is marked while it
// runs; at the next start the index of a marked file is rebuilt by remuxing its packets into
// a new file, which replaces the original only once it is complete and holds what it held.
namespace RecordingRepair {

// "<AppLocalData>/recording": one marker file per recording in progress.
QString MarkerFolder();

// Called once the recording's header is on disk, and once its end is (an end that could not
// be written leaves the marker, so the file is repaired at the next start).
void MarkStarted(const QString& file, const QString& folder = MarkerFolder());
void MarkFinished(const QString& file, const QString& folder = MarkerFolder());

enum class RebuildOutcome {
    Rebuilt,
    MayPass,       // failed for a cause that may pass (a full disk, a drive not mounted yet)
    CannotRepair,  // failed for good: no recording, or a copy that would hold less
    Stopped,
};

// Rebuilds file's index: its packets are stream-copied into "<file>.repairing", which takes
// file's place (with its mode and dates) once read back with every stream's packets up to
// the same time. A symlinked recording is rebuilt at its target, and the link stays. On a
// failure (reason set) the original is left as it was. stop asks a running rebuild to give up.
RebuildOutcome Rebuild(const QString& file, QString* reason, const std::atomic<bool>* stop = nullptr);

// Rebuilds every marked recording; returns how many were rebuilt. A marker goes with its
// recording's repair, or when it cannot be repaired; one that failed for a cause that may
// pass stays for the next start, up to a bound of starts and days.
int RepairMarked(const QString& folder = MarkerFolder(), const std::atomic<bool>* stop = nullptr);

// Runs RepairMarked on a thread of its own; the destructor asks it to stop and waits.
class Worker {
public:
    Worker() = default;
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void Start(const QString& folder = MarkerFolder());

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace RecordingRepair
}  // namespace Webcam
