#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Webcam {

// The rows of table "events" that a damaged store still gives, in id order and a batch at
// a time. A scan stops (or fails) where it meets a damaged page, so the ids are read in
// ranges: a range that fails is read up to the failure and the rest split in two, until
// what fails is a single id, which is lost with its page.
class ReadableRows {
public:
    enum class Status {
        More,         // the batch is full; there may be more
        Done,         // nothing more can be read
        Interrupted,  // the connection was interrupted; the batch is incomplete
        Failed,       // a failure that is no damage (disk, memory, lock); the batch is incomplete
    };
    struct Row {
        sqlite3_int64 id = 0;
        std::string data;
    };
    struct Batch {
        std::vector<Row> rows;
        Status status = Status::More;
        // The failure's result code and message.
        int code = SQLITE_OK;
        std::string message;
    };

    // Reads from the first id at or above fromId; db stays the caller's.
    ReadableRows(sqlite3* db, sqlite3_int64 fromId);
    ~ReadableRows();
    ReadableRows(const ReadableRows&) = delete;
    ReadableRows& operator=(const ReadableRows&) = delete;

    // Up to maxRows rows or about maxBytes of bodies.
    Batch Next(std::size_t maxRows, std::size_t maxBytes);

private:
    Batch Prepare();

    sqlite3* db_;
    sqlite3_int64 fromId_;
    sqlite3_stmt* read_ = nullptr;
    bool prepared_ = false;
    // Ranges still to read, the lowest last.
    std::vector<std::pair<sqlite3_int64, sqlite3_int64>> ranges_;
    int unreadable_ = 0;
};

}  // namespace Webcam
