#pragma once
// The one SQLite connection, the record set over the rows of one SELECT, the
// table cursor the restore reads a backup with, and the bound condition in
// which routines hand each other a condition with its values.
//
// Every statement is fixed SQL text with one "?" per value; values are bound,
// never spliced into the text.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// A condition and its ORDER BY tail: SQL text with one "?" per value, and the
// values in placeholder order. A value is a QString (bound as text) or an
// integer (qlonglong/int, bound as integer).
struct BoundCondition {
    QString text;
    QVariantList values;

    BoundCondition() = default;
    BoundCondition(QString t, QVariantList v = {}) : text(std::move(t)), values(std::move(v)) {}
    bool isEmpty() const { return text.isEmpty() && values.isEmpty(); }
    // Joins texts and appends the other's values.
    BoundCondition& operator+=(const BoundCondition& other);
    friend BoundCondition operator+(BoundCondition a, const BoundCondition& b) { return a += b; }
    bool operator==(const BoundCondition&) const = default;
};

// Sets SQLite up for the program before its first use; Database::open calls
// it, and so may a tool before it runs SQLite itself.
void configureSqlite();

// How long a statement on a connection waits for a lock that another program
// holds on the file (a reader while we commit, a writer while we read) before
// it fails with "database is locked". A short lock is waited out.
inline constexpr int kBusyTimeoutMs = 5000;

// How a bound value goes to SQLite: a null or invalid value as NULL, integer
// types (bool included) as 64-bit integers, reals as reals, byte arrays as
// blobs, texts and anything else in its text form as UTF-8 text.
enum class SqlValueKind { Null, Integer, Real, Blob, Text };
SqlValueKind sqlValueKind(const QVariant& value);

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing SQLite file; never creates one. A file that is not an
    // SQLite database fails here, not at its first query. `writable` false
    // opens read-only (the restore's check of a backup).
    bool open(const QString& path, bool writable = true);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    QString path() const { return path_; }

    // Runs one statement with bound values. True when it ran.
    bool execute(const QString& sql, const QVariantList& values = {});
    // The number of rows that the SELECT statement returns, counted by the
    // database without holding the rows; nullopt when it fails.
    std::optional<qint64> countRows(const QString& sql, const QVariantList& values = {});
    QString lastError() const { return lastError_; }
    qint64 lastInsertId() const;
    // Rows changed by the last INSERT or UPDATE on this connection.
    qint64 changes() const;

    // A batch of updates that goes on past a failed update: begun right before
    // the updates, committed when they are done. The batch takes the write
    // lock when it begins (begin immediate), so another program's write is
    // waited for up to the busy timeout there, and not refused at the first
    // update after the batch has read the file. False when it could not be
    // begun (lastError() tells why); the updates must not run then. Inside a
    // running batch it begins nothing and gives true. A commit that fails
    // rolls the batch back, so none stays open, and gives false: nothing of
    // the batch was kept (lastError() tells why).
    bool beginBatch();
    bool commitBatch();
    // True while a transaction of this connection is open.
    bool inTransaction() const;
    // The busy timeout of this connection and of every later open.
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return busyTimeoutMs_; }
    // Compacts the file (VACUUM). True when it ran.
    bool compact();

    sqlite3* handle() const { return db_; }

    // Prepares sql and binds values; nullptr (with lastError set) on failure.
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& values);
    void setLastError(const QString& error) { lastError_ = error; }
    void takeErrorFromConnection();

private:
    sqlite3* db_ = nullptr;
    QString path_;
    QString lastError_;
    int busyTimeoutMs_ = kBusyTimeoutMs;
};

// One all-or-nothing write: begun by the constructor, kept by commit(), and
// rolled back on every other road (a failed statement, an early return, a
// failed commit), so that the connection never stays inside a transaction
// after the write is over. Begun outside any transaction it takes the write
// lock at once (begin immediate), so another program's writer is waited for
// up to the busy timeout before anything is changed. Begun inside one, it is a
// savepoint of that transaction and its commit keeps its changes there.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False when the transaction could not be begun (the reason is the
    // connection's last error); the statements must not run then.
    bool begun() const { return state_ == State::Open; }
    // Makes the changes stay. False when they could not be kept: everything
    // has then been rolled back and lastError() tells why.
    bool commit();
    // Undoes everything since the start, keeping the last error text.
    void rollBack();

private:
    enum class State { NotBegun, Open, Ended };
    Database& db_;
    State state_ = State::NotBegun;
    bool nested_ = false;
};

// The result rows of one SELECT. After a successful open the row count is
// known and the set stands before its first row; nextRow() makes the next
// row current (the first call makes row 1 current). Columns are read by name;
// NULL reads as the empty text or 0.
class RecordSet {
public:
    RecordSet() = default;
    ~RecordSet() = default;

    bool open(const QString& sql, const QVariantList& values, Database& db);
    bool open(const QString& sql, const BoundCondition& tail, Database& db) {
        return open(sql + tail.text, tail.values, db);
    }
    bool isOpen() const { return open_; }
    int rowCount() const { return rows_.size(); }
    bool nextRow();
    // Makes row 1 current again; false when there are no rows.
    bool moveFirst();
    // The current row's column as text; "" for NULL or an unknown column.
    QString readText(const QString& column) const;
    // The current row's column as a 32-bit integer; 0 for NULL or unknown.
    int readInt(const QString& column) const;
    bool hasColumn(const QString& column) const;
    QStringList columnNames() const { return columns_; }
    void close();

private:
    int columnIndex(const QString& column) const;
    bool open_ = false;
    QStringList columns_;
    QVector<QVector<QVariant>> rows_;
    int current_ = -1;
};

// A table opened by name and read from its first row (the restore's version
// check of a backup file).
class TableCursor {
public:
    bool open(const QString& table, Database& db);
    void moveFirst();
    QString readField(const QString& column) const;
    void close();
    bool isOpen() const { return rows_.isOpen(); }

private:
    RecordSet rows_;
};
