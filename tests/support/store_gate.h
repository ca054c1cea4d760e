#pragma once

// Holds or kills a process at a chosen point of the event store's work: the open of the
// store, the start of its check, a batch of carried rows before or after its commit, or the
// commit that records a carry as done. It acts through SQLite's own hooks on the connections
// the process opens (an automatic extension), so the code under test has no seam for it.
// A program arms it from its environment, ORLO_TEST_STORE_GATE="<point>:<action>[:<batch>]"
// (points: open, check, carry-committing, carry-committed, carry-done; actions: hold, kill),
// and a held program goes on at each line on its standard input.

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>

namespace orlo_test {

class StoreGate {
public:
    enum class Point { None, Open, Check, CarryCommitting, CarryCommitted, CarryDone };
    enum class Action { Hold, Kill };

    // Acts once, on the first connection to a file whose name ends with storeName.
    static void Arm(Point point, Action action, int batch = 1, const std::string& storeName = "/event.db") {
        static std::once_flag registered;
        std::call_once(registered, [] { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&OnOpen)); });
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.point = point;
        s.action = action;
        s.batch = batch;
        s.storeName = storeName;
        s.triggered = false;
        s.held = false;
        s.progressWrites = 0;
        s.doneWritten = false;
    }

    static void ArmFromEnvironment() {
        const char* value = std::getenv("ORLO_TEST_STORE_GATE");
        if (!value || !*value) return;
        const std::string setting = value;
        const struct {
            const char* name;
            Point point;
        } points[] = {{"open:", Point::Open},
                      {"check:", Point::Check},
                      {"carry-committing:", Point::CarryCommitting},
                      {"carry-committed:", Point::CarryCommitted},
                      {"carry-done:", Point::CarryDone}};
        for (const auto& p : points) {
            if (setting.rfind(p.name, 0) != 0) continue;
            const std::string rest = setting.substr(std::strlen(p.name));
            const Action action = rest.rfind("kill", 0) == 0 ? Action::Kill : Action::Hold;
            const std::size_t colon = rest.find(':');
            Arm(p.point, action, colon == std::string::npos ? 1 : std::atoi(rest.c_str() + colon + 1));
        }
        // Each line on the standard input lets a held program go on.
        std::thread([] {
            char c = 0;
            for (;;) {
                const ssize_t n = ::read(STDIN_FILENO, &c, 1);
                if (n <= 0 || c == '\n') Release();
                if (n <= 0) return;
            }
        }).detach();
    }

    static void Release() {
        State& s = state();
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.held = false;
            ++s.releases;
        }
        s.condition.notify_all();
    }

    // Waits until a held connection waits at the gate.
    static bool WaitHeld(int timeoutMs) {
        State& s = state();
        std::unique_lock<std::mutex> lock(s.mutex);
        return s.condition.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return s.held; });
    }

    static void Disarm() {
        State& s = state();
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.point = Point::None;
        }
        Release();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable condition;
        Point point = Point::None;
        Action action = Action::Hold;
        int batch = 1;
        std::string storeName;
        bool triggered = false;
        bool held = false;
        int releases = 0;
        int progressWrites = 0;
        bool doneWritten = false;
    };
    static State& state() {
        static State s;
        return s;
    }

    static const char* Name(Point point) {
        switch (point) {
            case Point::Open: return "open";
            case Point::Check: return "check";
            case Point::CarryCommitting: return "carry-committing";
            case Point::CarryCommitted: return "carry-committed";
            case Point::CarryDone: return "carry-done";
            default: return "none";
        }
    }

    // Fires the gate once: a kill ends the process on the spot, a hold waits for a release.
    static void Trigger(std::unique_lock<std::mutex>& lock) {
        State& s = state();
        if (s.triggered) return;
        s.triggered = true;
        std::fprintf(stderr, "store gate: %s at %s\n", s.action == Action::Kill ? "killed" : "holding",
                     Name(s.point));
        std::fflush(stderr);
        if (s.action == Action::Kill) ::raise(SIGKILL);
        s.held = true;
        const int releases = s.releases;
        s.condition.notify_all();
        s.condition.wait(lock, [&] { return s.releases != releases; });
    }

    static int OnOpen(sqlite3* db, const char**, const void*) {
        State& s = state();
        std::unique_lock<std::mutex> lock(s.mutex);
        const char* file = sqlite3_db_filename(db, "main");
        const std::string name = file ? file : "";
        if (s.point == Point::None || s.triggered || name.size() < s.storeName.size() ||
            name.compare(name.size() - s.storeName.size(), s.storeName.size(), s.storeName) != 0)
            return SQLITE_OK;
        if (s.point == Point::Open) {
            Trigger(lock);
            return SQLITE_OK;
        }
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &OnStatement, nullptr);
        sqlite3_commit_hook(db, &OnCommit, nullptr);
        return SQLITE_OK;
    }

    static int OnStatement(unsigned, void*, void* statement, void* text) {
        // The open sets its own hook after the automatic extensions have run: this one
        // comes with the connection's first statement.
        sqlite3_wal_hook(sqlite3_db_handle(static_cast<sqlite3_stmt*>(statement)), &OnWal, nullptr);
        State& s = state();
        std::unique_lock<std::mutex> lock(s.mutex);
        const std::string sql = static_cast<const char*>(text);
        if (s.point == Point::Check && sql.rfind("PRAGMA quick_check", 0) == 0) {
            Trigger(lock);
        } else if (sql.rfind("INSERT OR REPLACE INTO carried", 0) == 0) {
            ++s.progressWrites;
            char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
            const std::string values = expanded ? expanded : "";
            sqlite3_free(expanded);
            s.doneWritten = values.size() >= 5 && values.compare(values.size() - 5, 5, ", 1);") == 0;
        }
        return 0;
    }

    // Before the commit: a kill here leaves the batch uncommitted.
    static int OnCommit(void*) {
        State& s = state();
        std::unique_lock<std::mutex> lock(s.mutex);
        if (s.point == Point::CarryCommitting && s.progressWrites == s.batch) Trigger(lock);
        return 0;
    }

    // After the commit, as the default hook does it, with the checkpoint SQLite would run.
    static int OnWal(void*, sqlite3* db, const char* name, int pages) {
        {
            State& s = state();
            std::unique_lock<std::mutex> lock(s.mutex);
            if ((s.point == Point::CarryCommitted && s.progressWrites == s.batch) ||
                (s.point == Point::CarryDone && s.doneWritten))
                Trigger(lock);
        }
        if (pages >= 1000) sqlite3_wal_checkpoint(db, name);
        return SQLITE_OK;
    }
};

}  // namespace orlo_test
