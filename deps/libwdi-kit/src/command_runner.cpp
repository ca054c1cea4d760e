/*
 * Runs an external program directly, without a shell, and blocks until it ends, turning the
 * outcome into one of the kit's result codes. The command line is logged before the start and
 * again on failure.
 */
#include "command_runner.h"

#include "file_store.h"
#include "kit_log.h"
#include "libwdi_kit/wdi.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace wdi_kit {

namespace {

// For log messages only: arguments are not quoted, so one that contains a space looks like two.
std::string Joined(const std::vector<std::string>& argv) {
    std::string text;
    for (const std::string& arg : argv) text += (text.empty() ? "" : " ") + arg;
    return text;
}

}  // namespace

int RunCommand(const std::vector<std::string>& argv) {
    // An empty list would leave only the terminating null, and so no program to start.
    if (argv.empty()) return WDI_ERROR_INVALID_PARAM;
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    Log(WDI_LOG_LEVEL_DEBUG, "running " + Joined(argv));
    pid_t child = 0;
    // argv[0] has to be a path, as PATH is not searched. The null attributes let the child inherit
    // the signal mask and open descriptors.
    const int spawned = ::posix_spawn(&child, args[0], nullptr, nullptr, args.data(), environ);
    if (spawned != 0) {
        Log(WDI_LOG_LEVEL_ERROR, "cannot run " + argv[0] + ": " + ErrnoText(spawned));
        return spawned == ENOENT ? WDI_ERROR_NOT_FOUND : ResultFromErrno(spawned);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        // A signal only interrupts the wait, so it is resumed. Other errors mean the exit status
        // cannot be had, for example because SIGCHLD is ignored.
        if (errno != EINTR) {
            Log(WDI_LOG_LEVEL_ERROR, "lost " + argv[0] + ": " + ErrnoText(errno));
            return WDI_ERROR_IO;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return WDI_SUCCESS;
    Log(WDI_LOG_LEVEL_ERROR, Joined(argv) + " failed (" +
                                 (WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                                                    : "signal " + std::to_string(WTERMSIG(status))) +
                                 ")");
    return WDI_ERROR_IO;
}

}  // namespace wdi_kit
