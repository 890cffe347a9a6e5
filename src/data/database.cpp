#include "data/database.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QMetaType>

#include <limits>

#include "platform/text.h"

namespace {

// Returns SQLite's result code. The index counts from 1, as SQLite numbers its placeholders.
int bindValue(sqlite3_stmt* stmt, int index, const QVariant& value) {
    switch (sqlValueKind(value)) {
    case SqlValueKind::Null:
        return sqlite3_bind_null(stmt, index);
    case SqlValueKind::Integer:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case SqlValueKind::Real:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case SqlValueKind::Blob: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. The local array dies on
        // return, before the statement is stepped, so a borrowed pointer would dangle.
        return sqlite3_bind_blob64(stmt, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                   SQLITE_TRANSIENT);
    }
    case SqlValueKind::Text:
        break;
    }
    const QByteArray utf8 = value.toString().toUtf8();
    return sqlite3_bind_text64(stmt, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Tells whether the text after the first statement is empty in effect. A tail of "; " passes,
// while "; select 1" fails at the "s". A trailing SQL comment fails as well, and a null tail
// passes.
bool onlyBlanksOrSemicolons(const char* tail) {
    for (; tail && *tail; ++tail) {
        const char c = *tail;
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != ';') return false;
    }
    return true;
}

// Finalizes a statement when the scope ends.
struct StatementGuard {
    sqlite3_stmt* stmt;
    ~StatementGuard() { sqlite3_finalize(stmt); }
};

}  // namespace

// ---------------------------------------------------------------------------
// BoundCondition

BoundCondition& BoundCondition::operator+=(const BoundCondition& other) {
    // Nothing is put between the texts, so the caller supplies any blank or "and". Equal order
    // keeps values and placeholders paired: "a = ?" with {1} plus " and b = ?" with {2} gives "a =
    // ? and b = ?" with {1, 2}.
    text += other.text;
    values += other.values;
    return *this;
}

// ---------------------------------------------------------------------------
// Database

SqlValueKind sqlValueKind(const QVariant& value) {
    // In Qt 6 isNull() does not look inside the held object, so an empty or null QString is not
    // caught here and is bound as empty text, not as NULL.
    if (!value.isValid() || value.isNull()) return SqlValueKind::Null;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return SqlValueKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return SqlValueKind::Real;
    case QMetaType::QByteArray:
        return SqlValueKind::Blob;
    default:
        return SqlValueKind::Text;
    }
}

Database::~Database() { close(); }

void configureSqlite() {
    // Once, before SQLite's first use in the process: without the memory
    // counters, threads that each run statements on their own connection do
    // not take one process-wide lock for every allocation. Too late (SQLite
    // already in use) changes nothing.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    Q_UNUSED(configured);
}

bool Database::open(const QString& path, bool writable) {
    configureSqlite();
    close();
    lastError_.clear();
    if (path.isEmpty()) {
        lastError_ = QStringLiteral("no database file given");
        return false;
    }
    const int flags = (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY);
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        lastError_ = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(handle);
        return false;
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, busyTimeoutMs_);

    // SQLite reads the file header lazily; reading the schema here makes a
    // file that is not a database fail now rather than at its first query.
    sqlite3_stmt* probe = nullptr;
    int probeRc = sqlite3_prepare_v3(handle, "select count(*) from sqlite_master", -1, 0, &probe, nullptr);
    if (probeRc == SQLITE_OK) probeRc = sqlite3_step(probe);
    if (probeRc != SQLITE_ROW) {
        lastError_ = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(probe);
        sqlite3_close_v2(handle);
        return false;
    }
    sqlite3_finalize(probe);

    db_ = handle;
    path_ = path;
    return true;
}

void Database::close() {
    if (!db_) return;
    // Nothing should be left prepared, but a statement handed out by
    // prepare() and never finalized must not keep the file open. The
    // statements a virtual table keeps for itself are not ours to finalize:
    // closing disconnects the table, which finalizes them, so they are only
    // swept up when the close is refused for statements of our own.
    if (sqlite3_close(db_) == SQLITE_BUSY) {
        while (sqlite3_stmt* stmt = sqlite3_next_stmt(db_, nullptr)) sqlite3_finalize(stmt);
        sqlite3_close_v2(db_);
    }
    db_ = nullptr;
}

// Call this directly after the failing step: sqlite3_errmsg describes the connection's most recent
// call, so another one in between could replace the message.
void Database::takeErrorFromConnection() {
    lastError_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("database is not open");
}

// On success the caller owns the statement and must finalize it. On failure it is finalized here
// and nullptr comes back.
sqlite3_stmt* Database::prepare(const QString& sql, const QVariantList& values) {
    if (!db_) {
        lastError_ = QStringLiteral("database is not open");
        return nullptr;
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(db_, utf8.constData(), static_cast<int>(utf8.size()), 0, &stmt, &tail) != SQLITE_OK) {
        takeErrorFromConnection();
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // Blank or comment-only text compiles without an error but yields no statement.
    if (!stmt) {
        lastError_ = QStringLiteral("empty statement");
        return nullptr;
    }
    // SQLite compiles only the first statement and points tail at the rest. Without this check,
    // the rest would be dropped silently.
    if (!onlyBlanksOrSemicolons(tail)) {
        sqlite3_finalize(stmt);
        lastError_ = QStringLiteral("only one statement may run at a time");
        return nullptr;
    }
    const int placeholders = sqlite3_bind_parameter_count(stmt);
    // SQLite treats an unbound placeholder as NULL, so a missing value would not fail but change
    // what the statement matches. Two "?" with one value stop here.
    if (placeholders != values.size()) {
        sqlite3_finalize(stmt);
        lastError_ = QStringLiteral("the statement has %1 placeholder(s) but %2 value(s) were given")
                         .arg(placeholders)
                         .arg(values.size());
        return nullptr;
    }
    for (int i = 0; i < values.size(); ++i) {
        if (bindValue(stmt, i + 1, values[i]) != SQLITE_OK) {
            takeErrorFromConnection();
            sqlite3_finalize(stmt);
            return nullptr;
        }
    }
    return stmt;
}

bool Database::execute(const QString& sql, const QVariantList& values) {
    sqlite3_stmt* stmt = prepare(sql, values);
    if (!stmt) return false;
    StatementGuard guard{stmt};
    int rc;
    // Rows are discarded, but stepping has to go on until something other than SQLITE_ROW comes
    // back, or a statement that returns rows would not run to its end.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // The message is copied while the statement still exists; the guard finalizes it on
        // return.
        takeErrorFromConnection();
        return false;
    }
    return true;
}

// The SELECT becomes a subquery: "select ID from klb" runs as "select count(*) from (select ID
// from klb)". It must not end in a semicolon, which would be a syntax error inside the brackets.
// The wrapper adds no placeholder, so the values keep their positions.
std::optional<qint64> Database::countRows(const QString& sql, const QVariantList& values) {
    sqlite3_stmt* stmt = prepare(QStringLiteral("select count(*) from (") + sql + QStringLiteral(")"), values);
    if (!stmt) return std::nullopt;
    StatementGuard guard{stmt};
    if (sqlite3_step(stmt) != SQLITE_ROW) {
        takeErrorFromConnection();
        return std::nullopt;
    }
    return static_cast<qint64>(sqlite3_column_int64(stmt, 0));
}

qint64 Database::lastInsertId() const { return db_ ? static_cast<qint64>(sqlite3_last_insert_rowid(db_)) : 0; }

qint64 Database::changes() const { return db_ ? static_cast<qint64>(sqlite3_changes64(db_)) : 0; }

bool Database::beginBatch() {
    if (!db_) {
        lastError_ = QStringLiteral("database is not open");
        return false;
    }
    if (!sqlite3_get_autocommit(db_)) return true;  // a batch is already running
    // A deferred begin would read under a shared lock first; SQLite then
    // refuses the batch's first update at once while another program writes,
    // instead of waiting for it.
    return execute(QStringLiteral("begin immediate"));
}

bool Database::commitBatch() {
    // A failed statement inside the batch may already have ended the
    // transaction; then there is nothing left to commit.
    if (!db_ || sqlite3_get_autocommit(db_)) return true;
    if (execute(QStringLiteral("commit"))) return true;
    // Never leave the batch open: every later statement would run inside it
    // and be lost when the file is closed.
    const QString error = lastError_;
    execute(QStringLiteral("rollback"));
    lastError_ = error;
    return false;
}

bool Database::inTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

void Database::setBusyTimeout(int milliseconds) {
    busyTimeoutMs_ = milliseconds;
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

// SQLite refuses VACUUM inside a transaction, so a running batch has to be committed first.
bool Database::compact() { return execute(QStringLiteral("vacuum")); }

// ---------------------------------------------------------------------------
// Transaction

namespace {
const QString kSavepoint = QStringLiteral("savepoint qm_write");
const QString kReleaseSavepoint = QStringLiteral("release qm_write");
const QString kRollBackToSavepoint = QStringLiteral("rollback to qm_write");
}  // namespace

Transaction::Transaction(Database& db) : db_(db) {
    if (!db_.isOpen()) {
        db_.setLastError(QStringLiteral("database is not open"));
        return;
    }
    nested_ = db_.inTransaction();
    if (db_.execute(nested_ ? kSavepoint : QStringLiteral("begin immediate"))) state_ = State::Open;
}

Transaction::~Transaction() { rollBack(); }

bool Transaction::commit() {
    if (state_ != State::Open) return false;
    if (db_.execute(nested_ ? kReleaseSavepoint : QStringLiteral("commit"))) {
        state_ = State::Ended;
        return true;
    }
    // A commit that could not take the file (another program still reading it
    // after the busy timeout) leaves the transaction open: end it here.
    rollBack();
    return false;
}

void Transaction::rollBack() {
    if (state_ != State::Open) return;
    state_ = State::Ended;
    const QString error = db_.lastError();
    if (nested_) {
        db_.execute(kRollBackToSavepoint);
        db_.execute(kReleaseSavepoint);
    } else if (db_.inTransaction()) {
        // A failed statement may already have ended the transaction itself.
        db_.execute(QStringLiteral("rollback"));
    }
    db_.setLastError(error);
}

// ---------------------------------------------------------------------------
// RecordSet

bool RecordSet::open(const QString& sql, const QVariantList& values, Database& db) {
    // The old result goes first, so after a failure the set is closed and shows no rows of the
    // previous query.
    close();
    sqlite3_stmt* stmt = db.prepare(sql, values);
    if (!stmt) return false;
    StatementGuard guard{stmt};

    const int columns = sqlite3_column_count(stmt);
    QStringList names;
    names.reserve(columns);
    for (int c = 0; c < columns; ++c) names << QString::fromUtf8(sqlite3_column_name(stmt, c));

    // Rows collect in a local and reach the members only after SQLITE_DONE. An error halfway
    // through leaves no partial result.
    QVector<QVector<QVariant>> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVector<QVariant> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            // The type is asked before any value is read, since a converting read can make the
            // reported type meaningless.
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_NULL:
                row << QVariant();
                break;
            case SQLITE_INTEGER:
                row << QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, c)));
                break;
            case SQLITE_BLOB: {
                const char* data = static_cast<const char*>(sqlite3_column_blob(stmt, c));
                row << QVariant(QByteArray(data, sqlite3_column_bytes(stmt, c)));
                break;
            }
            default: {  // text, and reals in SQLite's own text form
                // Fetch the text before its length: sqlite3_column_text may convert the value, and
                // sqlite3_column_bytes must measure the converted UTF-8.
                const char* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row << QVariant(QString::fromUtf8(data, sqlite3_column_bytes(stmt, c)));
                break;
            }
            }
        }
        rows << row;
    }
    if (rc != SQLITE_DONE) {
        db.takeErrorFromConnection();
        return false;
    }
    columns_ = names;
    rows_ = std::move(rows);
    current_ = -1;
    open_ = true;
    return true;
}

// With two rows, current_ goes from -1 to 0 and 1 with true, then to 2 with false, and further
// calls stay there.
bool RecordSet::nextRow() {
    if (!open_) return false;
    if (current_ + 1 < rows_.size()) {
        ++current_;
        return true;
    }
    // Standing past the end makes reads return empty values instead of repeating the last row.
    current_ = rows_.size();  // past the last row
    return false;
}

// Row 1 is then already current, so a following nextRow() goes to row 2; a loop on nextRow() after
// this call would skip the first row.
bool RecordSet::moveFirst() {
    if (!open_) return false;
    current_ = rows_.isEmpty() ? -1 : 0;
    return !rows_.isEmpty();
}

// Matches the exact spelling, including case. When two result columns share a name the first one
// wins; an unknown name gives -1.
int RecordSet::columnIndex(const QString& column) const { return columns_.indexOf(column); }

bool RecordSet::hasColumn(const QString& column) const { return columnIndex(column) >= 0; }

QString RecordSet::readText(const QString& column) const {
    const int c = columnIndex(column);
    // The position test covers both ends: before the first nextRow() and after the last row.
    if (!open_ || c < 0 || current_ < 0 || current_ >= rows_.size()) return QString();
    const QVariant& v = rows_[current_][c];
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// Integers outside the int range are clamped, not wrapped: 3000000000 reads as 2147483647. Text,
// reals and blobs go through readText() and text::toInt.
int RecordSet::readInt(const QString& column) const {
    const int c = columnIndex(column);
    if (!open_ || c < 0 || current_ < 0 || current_ >= rows_.size()) return 0;
    const QVariant& v = rows_[current_][c];
    if (!v.isValid() || v.isNull()) return 0;
    if (v.typeId() == QMetaType::LongLong) {
        const qlonglong n = v.toLongLong();
        if (n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (n < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(n);
    }
    return text::toInt(readText(column));
}

void RecordSet::close() {
    open_ = false;
    columns_.clear();
    rows_.clear();
    current_ = -1;
}

// ---------------------------------------------------------------------------
// TableCursor

bool TableCursor::open(const QString& table, Database& db) {
    // Only the first row is ever read.
    return rows_.open(QStringLiteral("select * from ") + table + QStringLiteral(" limit 1"), QVariantList(), db);
}

// Needed after open(), which stops before the first row. Until then readField() returns empty
// text, as it does for an empty table.
void TableCursor::moveFirst() { rows_.moveFirst(); }

QString TableCursor::readField(const QString& column) const { return rows_.readText(column); }

void TableCursor::close() { rows_.close(); }
