/*
 * Runs outside commands and reads CPU and memory figures from the kernel. There are two ways to
 * launch: Run blocks until the child has ended and serves RunFfmpegBenchmark and RunToEnd, while
 * Spawn returns at once and leaves a child that ProcessCpuMsOf can sample until EndChild reaps it.
 * Figures that could not be taken come back negative. ProgramHome changes this process's
 * environment, so it has to exist before the children meant to inherit it are started.
 */
#include "process_tools.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace orlo_bench {
namespace {

// Each timeval is split into whole seconds and microseconds: 1 s of user time plus 250000 us of
// system time gives 1000 + 250 = 1250 ms.
double CpuMs(const rusage& usage) {
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// The pointers borrow the strings' own storage, so argv must outlive the result. The closing null
// is how execvp finds the end of the list.
std::vector<char*> ArgvOf(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    return args;
}

// Runs argv; its stderr collected in *err when err is given, else dropped.
bool Run(const std::vector<std::string>& argv, std::string* err, rusage* usage) {
    int pipe_fds[2] = {-1, -1};
    if (err && ::pipe(pipe_fds) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        const int null_fd = ::open("/dev/null", O_RDWR);
        ::dup2(null_fd, STDIN_FILENO);
        ::dup2(null_fd, STDOUT_FILENO);
        ::dup2(err ? pipe_fds[1] : null_fd, STDERR_FILENO);
        std::vector<char*> args = ArgvOf(argv);
        ::execvp(args[0], args.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, and the non-zero status makes Run return false.
        _exit(127);
    }
    // The parent's write end has to be closed, or read would never report the end of the stream.
    // Reading before wait4 keeps a child that fills the pipe from blocking forever.
    if (err) {
        ::close(pipe_fds[1]);
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(pipe_fds[0], buffer, sizeof(buffer))) > 0) err->append(buffer, static_cast<std::size_t>(got));
        ::close(pipe_fds[0]);
    }
    int status = 0;
    if (::wait4(child, &status, 0, usage) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void MakeDir(const std::string& path) { ::mkdir(path.c_str(), 0700); }

}  // namespace

double SteadyMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ToolCost RunFfmpegBenchmark(const std::vector<std::string>& args) {
    // The level stays at info because ffmpeg logs its benchmark report at that level.
    std::vector<std::string> argv = {"ffmpeg", "-hide_banner", "-nostdin", "-nostats", "-v", "info", "-benchmark"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string err;
    rusage usage{};
    ToolCost cost;
    if (!Run(argv, &err, &usage)) return cost;
    // "bench: utime=0.354s stime=0.004s rtime=2.072s"
    const std::size_t at = err.rfind("bench: utime=");
    double user = 0, system = 0, real = 0;
    if (at == std::string::npos ||
        std::sscanf(err.c_str() + at, "bench: utime=%lfs stime=%lfs rtime=%lfs", &user, &system, &real) != 3)
        return cost;
    // The report is in seconds: 0.354 user and 0.004 system give 358 ms.
    cost.cpu_ms = (user + system) * 1000.0;
    cost.real_ms = real * 1000.0;
    return cost;
}

ToolCost RunToEnd(const std::vector<std::string>& argv) {
    rusage usage{};
    ToolCost cost;
    const double start = SteadyMs();
    if (!Run(argv, nullptr, &usage)) return cost;
    cost.real_ms = SteadyMs() - start;
    cost.cpu_ms = CpuMs(usage);
    return cost;
}

pid_t Spawn(const std::vector<std::string>& argv) {
    const pid_t child = ::fork();
    // Returns in the parent with the child's id, or with -1 when fork failed. A command that
    // cannot be started still yields an id; its child just exits with 127.
    if (child != 0) return child;
    const int null_fd = ::open("/dev/null", O_RDWR);
    ::dup2(null_fd, STDIN_FILENO);
    ::dup2(null_fd, STDOUT_FILENO);
    ::dup2(null_fd, STDERR_FILENO);
    std::vector<char*> args = ArgvOf(argv);
    ::execvp(args[0], args.data());
    _exit(127);
}

void EndChild(pid_t child, int wait_ms) {
    ::kill(child, SIGTERM);
    const double deadline = SteadyMs() + wait_ms;
    int status = 0;
    // WNOHANG returns 0 only while the child is still running, so the loop also ends on an error.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (SteadyMs() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

double ProcessCpuMsOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return -1;
    // Fields after the command name, which may hold spaces: state is field 3, utime 14, stime 15.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    // Skipping the bracket and the space after it makes the state the first word read, hence the
    // count from 3.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) user = std::strtoull(field.c_str(), nullptr, 10);
        if (index == 15) {
            system = std::strtoull(field.c_str(), nullptr, 10);
            break;
        }
    }
    // The kernel counts in clock ticks: at 100 ticks a second, 250 ticks are 2500 ms.
    return (user + system) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Covers all threads of this process but not its children, so reference tools do not add to it.
double OwnCpuMs() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return CpuMs(usage);
}

double ResidentMib(pid_t pid) {
    std::ifstream status(pid == 0 ? std::string("/proc/self/status") : "/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The value is in kB and strtod stops before the unit: 204800 kB gives 200 MiB.
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return -1;
}

ProgramHome::ProgramHome() {
    std::string pattern = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) +
                          "/orlo-bench-home-XXXXXX";
    // mkdtemp writes the final name into pattern itself. On failure root_ stays empty, ok() is
    // false and the environment is left untouched.
    if (!::mkdtemp(pattern.data())) return;
    root_ = pattern;
    const char* const dirs[][2] = {{"HOME", "/home"},
                                   {"XDG_DATA_HOME", "/data"},
                                   {"XDG_CONFIG_HOME", "/config"},
                                   {"XDG_CACHE_HOME", "/cache"},
                                   {"XDG_RUNTIME_DIR", "/runtime"}};
    for (const auto& dir : dirs) {
        MakeDir(root_ + dir[1]);
        ::setenv(dir[0], (root_ + dir[1]).c_str(), 1);
    }
    const std::string settings = root_ + "/data/Zentavix";
    // mkdir creates one level at a time, so the parent folder comes first.
    MakeDir(settings);
    MakeDir(settings + "/Zentavix Orlo Controller");
    std::ofstream ini(settings + "/Zentavix Orlo Controller/startup.ini");
    ini << "[General]\nenable_beginner_guide=false\n[update]\ncur_client_version=v0.0.0\n";
}

ProgramHome::~ProgramHome() {
    if (!root_.empty()) RunToEnd({"rm", "-rf", root_});
}

void ProgramHome::ClearCaches() const {
    // With an empty root_, CacheDir() would be "/cache" at the top of the file system.
    if (root_.empty()) return;
    RunToEnd({"rm", "-rf", CacheDir()});
    MakeDir(CacheDir());
}

}  // namespace orlo_bench
