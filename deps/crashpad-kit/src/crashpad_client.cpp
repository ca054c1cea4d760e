/*
 * Launches a separate crash handler process, hands it its settings as command-line arguments and
 * watches it from a detached thread. StartHandler accepts one request per client and spawns the
 * process either on the calling thread or, for an asynchronous start, on the thread that then
 * supervises it. The outcome is published in a mutex-guarded state that WaitForHandlerStart blocks
 * on and handler_pid reads. The threads share ownership of that state, so they may outlive the
 * client.
 */
#include "crashpad_kit/crashpad_client.h"

#include "internal_log.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace crashpad {

// requested turns true with the first StartHandler and stays so. done and started describe the
// first launch only: a later end or restart of the handler changes pid but not them. pid is 0
// before a launch, after a failed one and once the handler has ended for good.
struct CrashpadClient::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool requested = false;
    bool done = false;
    bool started = false;
    pid_t pid = 0;
};

namespace {

using Shared = std::shared_ptr<CrashpadClient::State>;

// Returns the child's pid, or 0 when it could not be launched.
pid_t Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // These pointers borrow from argv, which must stay unchanged until posix_spawn returns.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The handler must not inherit signals that the program blocks on its threads.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    // Without this flag the empty mask set above would be ignored.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    // Nor any descriptor of the program (log file, sockets) beyond the standard three.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    // posix_spawn does not search PATH, and it returns its error number instead of setting errno,
    // hence strerror(rc) below.
    const int rc = posix_spawn(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        internal::Log("cannot start crash handler " + argv[0] + ": " + std::strerror(rc));
        return 0;
    }
    return pid;
}

// Runs once on each path of an accepted request, with pid 0 for a failure, so that a thread in
// WaitForHandlerStart wakes in either case.
void Publish(const Shared& state, pid_t pid) {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->pid = pid;
    state->started = pid != 0;
    state->done = true;
    state->changed.notify_all();
}

int WaitForExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A child that cannot be waited for yields status 0, which Supervise takes for a clean
        // end, so no restart follows.
        if (errno != EINTR) return 0;
    }
    return status;
}

// Reaps the handler and, when asked, starts it again after an abnormal end.
void Supervise(const Shared& state, const std::vector<std::string>& argv, pid_t pid, bool restartable) {
    // The count covers the whole life of the handler and is not reset by a long run: with a limit
    // of 2, the third abnormal end is final. A clean exit or a failed Spawn leaves pid at 0, which
    // ends the loop.
    for (int restarts = 0; pid != 0;) {
        const int status = WaitForExit(pid);
        const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        pid = 0;
        if (!clean && restartable && restarts < CrashpadClient::kMaxRestarts) {
            ++restarts;
            internal::Log("crash handler ended unexpectedly, restarting");
            pid = Spawn(argv);
        } else if (!clean) {
            internal::Log("crash handler ended unexpectedly");
        }
        // Taken only for the store, so callers of handler_pid are not held up while a process is
        // launched.
        std::lock_guard<std::mutex> lock(state->mutex);
        state->pid = pid;
    }
}

std::vector<std::string> HandlerCommandLine(const std::string& handler, const std::string& database,
                                            const std::string& metrics_dir, const std::string& url,
                                            const std::map<std::string, std::string>& annotations,
                                            const std::vector<std::string>& arguments,
                                            const std::vector<std::string>& attachments) {
    // getpid runs in the program itself, before the spawn, so the handler is given the pid of the
    // process to watch.
    std::vector<std::string> argv = {handler, "--database=" + database, "--metrics-dir=" + metrics_dir,
                                     "--url=" + url, "--monitor-pid=" + std::to_string(getpid())};
    // Each pair becomes one argv element, so spaces need no quoting: key "ver" with value "2 b"
    // gives "--annotation=ver=2 b".
    for (const auto& [key, value] : annotations) argv.push_back("--annotation=" + key + "=" + value);
    for (const std::string& file : attachments) argv.push_back("--attachment=" + file);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

}  // namespace

CrashpadClient::CrashpadClient() : state_(std::make_shared<State>()) {}

// A supervising thread has its own reference to the state and carries on after the client is gone.
CrashpadClient::~CrashpadClient() = default;

bool CrashpadClient::StartHandler(const std::string& handler, const std::string& database,
                                  const std::string& metrics_dir, const std::string& url,
                                  const std::map<std::string, std::string>& annotations,
                                  const std::vector<std::string>& arguments, bool restartable,
                                  bool asynchronous_start, const std::vector<std::string>& attachments) {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // Test and set happen under one lock, so of two simultaneous calls only one goes on. The
        // flag also stays set after a failed start, so a second attempt on the same client is
        // refused.
        if (state_->requested) {
            internal::Log("crash handler already requested");
            return false;
        }
        state_->requested = true;
    }
    // Checked before any thread is made, so even an asynchronous caller learns at once of a
    // missing or non-executable handler.
    if (access(handler.c_str(), X_OK) != 0) {
        internal::Log("crash handler not found: " + handler);
        Publish(state_, 0);
        return false;
    }
    const std::vector<std::string> argv =
        HandlerCommandLine(handler, database, metrics_dir, url, annotations, arguments, attachments);
    if (asynchronous_start) {
        // Everything is captured by value because the caller's arguments may be gone before the
        // thread runs. The true returned below means only that a launch is under way;
        // WaitForHandlerStart tells whether it worked.
        std::thread([state = state_, argv, restartable] {
            const pid_t pid = Spawn(argv);
            Publish(state, pid);
            Supervise(state, argv, pid, restartable);
        }).detach();
        return true;
    }
    const pid_t pid = Spawn(argv);
    Publish(state_, pid);
    // std::thread copies its arguments, so argv may go out of scope here while the supervisor
    // still needs it for restarts.
    if (pid != 0) std::thread(Supervise, state_, argv, pid, restartable).detach();
    return pid != 0;
}

bool CrashpadClient::WaitForHandlerStart(unsigned int timeout_ms) {
    std::unique_lock<std::mutex> lock(state_->mutex);
    if (!state_->requested) return false;
    // The predicate covers both a launch that finished before this call and a spurious wakeup.
    auto done = [this] { return state_->done; };
    if (timeout_ms == kInfiniteWait) {
        state_->changed.wait(lock, done);
    } else if (!state_->changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), done)) {
        // Giving up does not cancel the launch; a later call can still return true.
        internal::Log("crash handler did not start within " + std::to_string(timeout_ms) + " ms");
        return false;
    }
    return state_->started;
}

int CrashpadClient::handler_pid() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return static_cast<int>(state_->pid);
}

}  // namespace crashpad
