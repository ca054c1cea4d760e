#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace crashpad {

// Starts an out-of-process crash handler that watches this process and keeps it running.
class CrashpadClient {
public:
    // Wait time meaning "until the handler has started or failed".
    static constexpr unsigned int kInfiniteWait = 0xFFFFFFFFu;
    // A restartable handler that ends abnormally is started again at most this often.
    static constexpr int kMaxRestarts = 3;

    CrashpadClient();
    ~CrashpadClient();
    CrashpadClient(const CrashpadClient&) = delete;
    CrashpadClient& operator=(const CrashpadClient&) = delete;

    // Launches `handler` with the database, upload address, annotations and extra arguments.
    // False when the handler is missing or could not be launched (with an asynchronous start,
    // only a missing handler is reported here; WaitForHandlerStart tells the rest).
    bool StartHandler(const std::string& handler, const std::string& database, const std::string& metrics_dir,
                      const std::string& url, const std::map<std::string, std::string>& annotations,
                      const std::vector<std::string>& arguments, bool restartable, bool asynchronous_start,
                      const std::vector<std::string>& attachments = {});

    // Blocks up to `timeout_ms` (or without limit for kInfiniteWait) until the handler has
    // started or failed to; true when it runs.
    bool WaitForHandlerStart(unsigned int timeout_ms);

    // Process id of the running handler, 0 when none runs.
    int handler_pid() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace crashpad
