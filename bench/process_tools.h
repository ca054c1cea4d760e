#pragma once

// Child processes and process figures shared by the measures: reference tools run with
// their CPU time taken without their start-up, a running copy's CPU and memory from
// /proc, and a home of its own for a copy of the program.

#include <sys/types.h>

#include <string>
#include <vector>

namespace orlo_bench {

// CPU time and wall time a tool spent on its work.
struct ToolCost {
    double cpu_ms = -1;   // user + system; negative when the tool failed
    double real_ms = -1;
};

// Runs the ffmpeg tool with -benchmark on these arguments: its own report covers the
// work after its files are open, so its process start-up is left out.
ToolCost RunFfmpegBenchmark(const std::vector<std::string>& args);

// Runs a command to its end; CPU time from wait4 (start-up included) and wall time.
ToolCost RunToEnd(const std::vector<std::string>& argv);

// Starts a command with stdout and stderr sent to /dev/null; the child's id or -1.
pid_t Spawn(const std::vector<std::string>& argv);
// Asks a child to end (SIGTERM) and waits for it; one that has not ended within wait_ms
// (a player stuck in its shutdown) is killed.
void EndChild(pid_t child, int wait_ms);

// User + system CPU milliseconds of a running process (all its threads); negative when gone.
double ProcessCpuMsOf(pid_t pid);
// This process's user + system CPU milliseconds.
double OwnCpuMs();
// Resident memory of a process (0 for this one) in MiB; negative when unknown.
double ResidentMib(pid_t pid);

// Milliseconds on the steady clock.
double SteadyMs();

// HOME, XDG folders and runtime folder of their own under a temporary folder, with the
// settings a returning user has (no first-run guide, no data-collection question); set
// into this process's environment, which children inherit.
class ProgramHome {
public:
    ProgramHome();
    ~ProgramHome();
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;

    bool ok() const { return !root_.empty(); }
    const std::string& root() const { return root_; }
    std::string CacheDir() const { return root_ + "/cache"; }
    // Empties the caches (compiled shaders and the like): the next start is a cold one.
    void ClearCaches() const;

private:
    std::string root_;
};

}  // namespace orlo_bench
