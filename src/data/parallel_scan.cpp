#include "data/parallel_scan.h"

#include <sqlite3.h>

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

namespace scan {

namespace {

// A value as the threads bind it: converted once on the calling thread, so
// that no Qt object is shared between threads.
struct Null {};
struct Blob {
    std::string bytes;
};
using Value = std::variant<Null, std::string, Blob, qint64, double>;

std::vector<Value> convertValues(const QVariantList& values) {
    std::vector<Value> out;
    out.reserve(values.size());
    for (const QVariant& v : values) {
        switch (sqlValueKind(v)) {
        case SqlValueKind::Null:
            out.emplace_back(Null{});
            break;
        case SqlValueKind::Integer:
            out.emplace_back(qint64(v.toLongLong()));
            break;
        case SqlValueKind::Real:
            out.emplace_back(v.toDouble());
            break;
        case SqlValueKind::Blob:
            out.emplace_back(Blob{v.toByteArray().toStdString()});
            break;
        case SqlValueKind::Text:
            out.emplace_back(v.toString().toUtf8().toStdString());
            break;
        }
    }
    return out;
}

bool bindAll(sqlite3_stmt* stmt, const std::vector<Value>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int at = int(i) + 1;
        const Value& v = values[i];
        int rc;
        if (const auto* s = std::get_if<std::string>(&v))
            // A copy of its own: SQLite then ends the text with a NUL, and reading
            // it (as LIKE does on every row) needs no copy of its own each time.
            rc = sqlite3_bind_text64(stmt, at, s->data(), sqlite3_uint64(s->size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        else if (const auto* blob = std::get_if<Blob>(&v))
            rc = sqlite3_bind_blob64(stmt, at, blob->bytes.data(), sqlite3_uint64(blob->bytes.size()), SQLITE_TRANSIENT);
        else if (const auto* n = std::get_if<qint64>(&v))
            rc = sqlite3_bind_int64(stmt, at, *n);
        else if (const auto* d = std::get_if<double>(&v))
            rc = sqlite3_bind_double(stmt, at, *d);
        else
            rc = sqlite3_bind_null(stmt, at);
        if (rc != SQLITE_OK) return false;
    }
    return true;
}

struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    ~Connection() {
        sqlite3_finalize(stmt);
        sqlite3_close_v2(db);
    }
    bool open(const std::string& path, const std::string& sql, int busyTimeoutMs) {
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            return false;
        // Another program's lock on the file is waited out as the window's
        // own connection waits it out.
        sqlite3_busy_timeout(db, busyTimeoutMs);
        // A scan reads every page once: a large page cache would only add to
        // the process's memory.
        sqlite3_exec(db, "pragma cache_size = -512", nullptr, nullptr, nullptr);
        return sqlite3_prepare_v3(db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) ==
               SQLITE_OK;
    }
};

// One slice of the ID range and what its scan found.
struct Slice {
    qint64 low = 0;
    qint64 high = 0;
    qint64 count = 0;
    // The first `keep` hits of the slice in list order (kept as a heap while
    // the scan runs, sorted afterwards).
    std::vector<qint64> first;
};

// Counts the hits of one slice and keeps its first `keep` IDs in list order.
bool scanSlice(sqlite3_stmt* stmt, int valueCount, Slice& slice, std::size_t keep, bool descending) {
    // The condition's values stay bound from one slice to the next: binding
    // a LIKE pattern again would make SQLite prepare the statement anew.
    sqlite3_reset(stmt);
    const int at = valueCount;
    if (sqlite3_bind_int64(stmt, at + 1, slice.low) != SQLITE_OK ||
        sqlite3_bind_int64(stmt, at + 2, slice.high) != SQLITE_OK)
        return false;
    // Ascending: a max-heap of the smallest IDs (its top is the first to go);
    // descending: a min-heap of the largest.
    auto before = [descending](qint64 a, qint64 b) { return descending ? a > b : a < b; };
    std::vector<qint64>& heap = slice.first;
    heap.clear();
    qint64 count = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++count;
        if (keep == 0) continue;
        const qint64 id = sqlite3_column_int64(stmt, 0);
        if (heap.size() < keep) {
            heap.push_back(id);
            std::push_heap(heap.begin(), heap.end(), before);
        } else if (before(id, heap.front())) {
            std::pop_heap(heap.begin(), heap.end(), before);
            heap.back() = id;
            std::push_heap(heap.begin(), heap.end(), before);
        }
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) return false;
    std::sort(heap.begin(), heap.end(), before);
    slice.count = count;
    return true;
}

int workerCount(const Options& options) {
    if (options.workers > 0) return options.workers;
    const unsigned n = std::thread::hardware_concurrency();
    return int(std::clamp(n == 0 ? 4u : n, 1u, 16u));
}

}  // namespace

std::optional<ListClause> parseListClause(const QString& clauseText) {
    QString t = clauseText;
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    ListClause clause;
    static const QString kDescending = QStringLiteral(" ORDER BY ID DESC");
    static const QString kAscending = QStringLiteral(" ORDER BY ID");
    if (t.endsWith(kDescending)) {
        clause.descending = true;
        t.chop(kDescending.size());
    } else if (t.endsWith(kAscending)) {
        t.chop(kAscending.size());
    } else {
        return std::nullopt;
    }
    if (t.isEmpty()) return clause;
    static const QString kWhere = QStringLiteral(" where ");
    if (!t.startsWith(kWhere)) return std::nullopt;
    clause.condition = t.mid(kWhere.size());
    if (clause.condition.trimmed().isEmpty()) return std::nullopt;
    return clause;
}

std::optional<PageIds> countAndPage(Database& db, const QString& table, const BoundCondition& clause,
                                    qint64 offset, int limit, const Options& options) {
    if (!db.isOpen() || !sqlite3_get_autocommit(db.handle())) return std::nullopt;
    const QString path = db.path();
    if (path.isEmpty() || path == QLatin1String(":memory:") || path.startsWith(QLatin1String("file:")))
        return std::nullopt;
    const std::optional<ListClause> list = parseListClause(clause.text);
    if (!list) return std::nullopt;
    offset = std::max<qint64>(offset, 0);
    limit = std::max(limit, 0);

    // The ID range, each end read through the table's primary key. Asked as
    // two aggregates of one select, SQLite would read every entry of the
    // smallest index instead: most of a second on a few million records.
    qint64 lowest = 0, highest = 0;
    {
        sqlite3_stmt* range = db.prepare(QStringLiteral("select (select min(ID) from ") + table +
                                             QStringLiteral("), (select max(ID) from ") + table + QStringLiteral(")"),
                                         {});
        if (!range) return std::nullopt;
        const bool ok = sqlite3_step(range) == SQLITE_ROW;
        const bool empty = ok && sqlite3_column_type(range, 0) == SQLITE_NULL;
        lowest = sqlite3_column_int64(range, 0);
        highest = sqlite3_column_int64(range, 1);
        sqlite3_finalize(range);
        // An empty table is left to the one statement, which also reports a
        // condition that does not prepare.
        if (!ok || empty) return std::nullopt;
    }
    const qint64 span = highest - lowest + 1;
    if (span < options.minimumSpan) return std::nullopt;

    const QString where = list->condition.isEmpty()
                              ? QStringLiteral(" where ID >= ? and ID <= ?")
                              : QStringLiteral(" where (") + list->condition + QStringLiteral(") and ID >= ? and ID <= ?");
    const std::string sql = (QStringLiteral("select ID from ") + table + where).toUtf8().toStdString();
    const std::string file = path.toUtf8().toStdString();
    const std::vector<Value> values = convertValues(clause.values);
    const int busyTimeout = db.busyTimeout();

    const int workers = int(std::min<qint64>(workerCount(options), span));
    // More slices than threads, so that a thread slowed by a busy machine
    // holds up no more than a small part of the table.
    const qint64 sliceCount = std::min<qint64>(qint64(workers) * 4, span);
    std::vector<Slice> slices(static_cast<std::size_t>(sliceCount));
    for (qint64 i = 0; i < sliceCount; ++i) {
        slices[std::size_t(i)].low = lowest + span * i / sliceCount;
        slices[std::size_t(i)].high = lowest + span * (i + 1) / sliceCount - 1;
    }
    const qint64 mostKept = std::max<qint64>(options.keepPerSlice, limit);
    const std::size_t keep = std::size_t(std::min<qint64>(offset + limit, mostKept));

    std::atomic<qint64> next{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    std::condition_variable finished;
    int running = workers;
    auto work = [&] {
        Connection c;
        bool ok = c.open(file, sql, busyTimeout) && bindAll(c.stmt, values);
        while (ok && !failed.load()) {
            const qint64 i = next.fetch_add(1);
            if (i >= sliceCount) break;
            // Slices are handed out from the end the list starts at.
            Slice& slice = slices[std::size_t(list->descending ? sliceCount - 1 - i : i)];
            ok = scanSlice(c.stmt, int(values.size()), slice, keep, list->descending);
        }
        if (!ok) failed = true;
        std::lock_guard lock(mutex);
        if (--running == 0) finished.notify_all();
    };
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(workers));
    try {
        for (int w = 0; w < workers; ++w) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // The threads that did start take every slice between them.
        std::lock_guard lock(mutex);
        running -= workers - int(threads.size());
    }
    if (threads.empty()) return std::nullopt;
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            finished.wait_for(lock, std::chrono::milliseconds(8), [&] { return running == 0; });
            if (running > 0 && options.whileWaiting) {
                lock.unlock();
                options.whileWaiting();
                lock.lock();
            }
        }
    }
    for (std::thread& t : threads) t.join();
    if (failed) return std::nullopt;

    PageIds page;
    for (const Slice& s : slices) page.total += s.count;

    // The page, from the slices in list order.
    const qint64 end = offset + limit;
    qint64 start = 0;  // list position of the current slice's first hit
    for (qint64 k = 0; k < sliceCount && start < end; ++k) {
        const Slice& s = slices[std::size_t(list->descending ? sliceCount - 1 - k : k)];
        const qint64 from = std::max<qint64>(offset - start, 0);
        const qint64 to = std::min<qint64>(end - start, s.count);
        start += s.count;
        if (from >= to) continue;
        if (to <= qint64(s.first.size())) {
            for (qint64 j = from; j < to; ++j) page.ids << s.first[std::size_t(j)];
            continue;
        }
        // Deeper into the slice than its scan kept: read that part again.
        const QString deep = QStringLiteral("select ID from ") + table + where +
                             (list->descending ? QStringLiteral(" ORDER BY ID DESC") : QStringLiteral(" ORDER BY ID")) +
                             QStringLiteral(" limit ?, ?");
        QVariantList deepValues = clause.values;
        deepValues << s.low << s.high << from << (to - from);
        sqlite3_stmt* stmt = db.prepare(deep, deepValues);
        if (!stmt) return std::nullopt;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) page.ids << sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return std::nullopt;
    }
    return page;
}

}  // namespace scan
