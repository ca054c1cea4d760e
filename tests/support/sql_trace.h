/*
 * Hooks SQLite's statement trace on an event store's connection and collects each statement's
 * text, so a test can assert which SQL ran. The callback appends under a mutex, and the queries
 * search a copy, so they can be used while the store is working.
 */
#pragma once

#include "modules/ThinkingData/event_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace orlo_test {

// Records the SQL text of every statement the store's connection runs while it lives.
class SqlTrace {
public:
    explicit SqlTrace(Webcam::EventStore& store) : store_(store) {
        store_.WithConnection(
            [this](sqlite3* db) { sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &SqlTrace::OnStatement, this); });
    }
    ~SqlTrace() {
        // An empty mask and a null callback end the trace, so SQLite does not call back into a
        // destroyed object.
        store_.WithConnection([](sqlite3* db) { sqlite3_trace_v2(db, 0, nullptr, nullptr); });
    }
    SqlTrace(const SqlTrace&) = delete;
    SqlTrace& operator=(const SqlTrace&) = delete;

    std::vector<std::string> statements() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return statements_;
    }
    bool Ran(const std::string& sql) const {
        const auto all = statements();
        return std::find(all.begin(), all.end(), sql) != all.end();
    }
    bool RanStartingWith(const std::string& start) const {
        for (const std::string& sql : statements()) {
            // Searching backwards from position 0 can match only at the very start.
            if (sql.rfind(start, 0) == 0) return true;
        }
        return false;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        statements_.clear();
    }

private:
    static int OnStatement(unsigned, void* context, void*, void* text) {
        auto* self = static_cast<SqlTrace*>(context);
        std::lock_guard<std::mutex> lock(self->mutex_);
        // This is the unexpanded SQL: bound parameters appear as placeholders, not values.
        self->statements_.emplace_back(static_cast<const char*>(text));
        return 0;
    }

    // Must outlive this object, whose destructor still uses it.
    Webcam::EventStore& store_;
    mutable std::mutex mutex_;
    std::vector<std::string> statements_;
};

}  // namespace orlo_test
