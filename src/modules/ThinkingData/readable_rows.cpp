/*
 * Reads what it can from a partly damaged events table by working around the ids that fail. The
 * first Next calls Prepare, which looks for the highest id and queues a single range up to it.
 * Next then takes ranges from a stack with the lowest on top, halving those that fail to close in
 * on the damage. The stack outlives each call, so a batch goes on where the one before it ended.
 */
#include "readable_rows.h"

#include "modules/ThinkingData/sqlite_codes.h"
#include "utilities/log/logger.h"

#include <algorithm>
#include <climits>

namespace Webcam {

namespace {

// Both ends are included, so the two halves of a split must not share an id.
const char kReadRange[] = "SELECT id, data FROM events WHERE id BETWEEN ?1 AND ?2 ORDER BY id;";
// Reading gives up after this many id ranges that would not read.
constexpr int kMaxUnreadableRanges = 100000;

// The first column of the first row as an integer; 0 when the statement fails or yields none.
sqlite3_int64 QueryInt(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_int64 value = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
}

}  // namespace

ReadableRows::ReadableRows(sqlite3* db, sqlite3_int64 fromId) : db_(db), fromId_(std::max<sqlite3_int64>(1, fromId)) {}

// The reader has to go before the caller closes db, because sqlite3_close refuses while a
// statement is still open.
ReadableRows::~ReadableRows() { sqlite3_finalize(read_); }

ReadableRows::Batch ReadableRows::Prepare() {
    Batch batch;
    prepared_ = true;
    // Either query can fail on a damaged store and then counts as 0, so the larger answer is used.
    sqlite3_int64 top = std::max(QueryInt(db_, "SELECT max(id) FROM events;"),
                                 QueryInt(db_, "SELECT seq FROM sqlite_sequence WHERE name='events';"));
    // Neither could be read: the search runs to the largest id there can be, or its budget.
    if (top <= 0) top = INT_MAX;
    const int code = sqlite3_prepare_v2(db_, kReadRange, -1, &read_, nullptr);
    if (code != SQLITE_OK) {
        batch.code = code;
        batch.message = sqlite3_errmsg(db_);
        sqlite3_finalize(read_);
        read_ = nullptr;
        if (IsPassingFailure(code)) {
            batch.status = PrimaryCode(code) == SQLITE_INTERRUPT ? Status::Interrupted : Status::Failed;
            // Lets the next call of Next try the preparation again.
            prepared_ = false;
        } else {
            LOG(ERROR) << "damaged event store: its events cannot be read: " << batch.message;
            // ranges_ is still empty here, so later calls return Done as well.
            batch.status = Status::Done;
        }
        return batch;
    }
    // When the top is 500 and the reader starts at 501, nothing is queued and the first batch is
    // Done.
    if (fromId_ <= top) ranges_.emplace_back(fromId_, top);
    return batch;
}

ReadableRows::Batch ReadableRows::Next(std::size_t maxRows, std::size_t maxBytes) {
    if (!prepared_) {
        Batch failed = Prepare();
        if (!read_) return failed;
    }
    Batch batch;
    std::size_t bytes = 0;
    while (!ranges_.empty()) {
        sqlite3_int64 low = ranges_.back().first;
        const sqlite3_int64 high = ranges_.back().second;
        ranges_.pop_back();
        sqlite3_bind_int64(read_, 1, low);
        sqlite3_bind_int64(read_, 2, high);
        int code;
        bool full = false;
        while ((code = sqlite3_step(read_)) == SQLITE_ROW) {
            const sqlite3_int64 id = sqlite3_column_int64(read_, 0);
            // A damaged tree may lead back to rows already read.
            if (id < low) continue;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read_, 1));
            const int size = sqlite3_column_bytes(read_, 1);
            // A null or empty body is left out of the batch, yet low still moves past its id.
            if (text && size > 0) {
                batch.rows.push_back(Row{id, std::string(text, std::size_t(size))});
                bytes += std::size_t(size);
            }
            low = id + 1;
            // Checked after the row is added, so the last body may overrun maxBytes, and one
            // larger than the limit still gets through.
            if (batch.rows.size() >= maxRows || bytes >= maxBytes) {
                full = true;
                break;
            }
        }
        if (code != SQLITE_ROW && code != SQLITE_DONE) batch.message = sqlite3_errmsg(db_);
        sqlite3_reset(read_);
        if (full) {
            if (low <= high) ranges_.emplace_back(low, high);
            batch.status = ranges_.empty() ? Status::Done : Status::More;
            return batch;
        }
        // A failure after the range's last id was read leaves no id to search for.
        if (code == SQLITE_DONE || low > high) continue;
        if (IsPassingFailure(code)) {
            // Nothing is skipped for it: the range is read again by the next try.
            ranges_.emplace_back(low, high);
            // The rows in this batch already lie behind low. A caller that drops them must start a
            // new reader after its last kept id, as the carry does.
            batch.status = PrimaryCode(code) == SQLITE_INTERRUPT ? Status::Interrupted : Status::Failed;
            batch.code = code;
            return batch;
        }
        // The count runs over the reader's whole life, not a single batch.
        if (++unreadable_ >= kMaxUnreadableRanges) {
            LOG(ERROR) << "damaged event store: stopped reading at id " << low << " after " << unreadable_
                       << " unreadable ranges";
            ranges_.clear();
            break;
        }
        if (low == high) continue;
        // If 1 to 10 fails after row 3, low is 4 and middle is 7. 8 to 10 is pushed first and 4 to
        // 7 on top, so ids keep rising; CommitBatchLocked needs this, as it records the last id of
        // a batch as its progress.
        const sqlite3_int64 middle = low + (high - low) / 2;
        ranges_.emplace_back(middle + 1, high);
        ranges_.emplace_back(low, middle);
    }
    batch.status = Status::Done;
    return batch;
}

}  // namespace Webcam
