/*
 * Builds the catalog's query conditions and writes its entries to the dqxh table. The conditions
 * are only text plus values for the caller to run, while storeOrderPair and saveEntry execute
 * their statements here. Both wrap two-step writes between begin and finish, and leave commit or
 * rollback to the caller when a transaction is already open.
 */
#include "catalog/catalog_data.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/text.h"

namespace catalog {

namespace {

QString likePattern(const QString& text) { return QStringLiteral("%") + text + QStringLiteral("%"); }

// Opens a transaction of our own; false when one is already running (the
// statements then join it) or it cannot be begun.
bool begin(Database& db) {
    if (!db.isOpen() || !sqlite3_get_autocommit(db.handle())) return false;
    return db.execute(QStringLiteral("begin"));
}

// Ends the transaction: commit when ok, otherwise roll back, keeping the
// error text of the statement that failed.
bool finish(Database& db, bool ok) {
    // Autocommit being on again means that SQLite has already ended the transaction, as it does by
    // itself after some errors, so there is nothing left to roll back.
    if (sqlite3_get_autocommit(db.handle())) return ok;
    if (ok) {
        if (db.execute(QStringLiteral("commit"))) return true;
    }
    // Read before the rollback, which is a statement of its own and could replace the error text.
    // A failed commit also ends up here.
    const QString error = db.lastError();
    db.execute(QStringLiteral("rollback"));
    db.setLastError(error);
    return false;
}

}  // namespace

BoundCondition listCondition(const QString& searchText, bool deleted, const QString& kind) {
    const QString pattern = likePattern(searchText);
    // The values follow the placeholders: three times the pattern, then the kind. The parentheses
    // keep the later tests valid for all three LIKE alternatives.
    return BoundCondition(QStringLiteral("(MC like ? or SPYM like ? or BZ like ?) and ") +
                              (deleted ? QStringLiteral("SC = '1'") : QStringLiteral("SC <> '1'")) +
                              QStringLiteral(" and LBBM = ? order by PX"),
                          {pattern, pattern, pattern, kind});
}

BoundCondition pickerCondition(const QString& kind, const QString& searchText) {
    const QString pattern = likePattern(searchText);
    return BoundCondition(QStringLiteral("LBBM = ? and (MC like ? or SPYM like ?) order by PX"),
                          {kind, pattern, pattern});
}

// Gives the entry moving up the smaller number: 3 and 5 give movedUp 3 and movedDown 5. Equal
// numbers would leave the order unchanged, so 4 and 4 become 4 and 5.
ExchangedOrder exchangeOrder(double upper, double lower) {
    ExchangedOrder out;
    out.movedUp = std::min(upper, lower);
    out.movedDown = std::max(upper, lower);
    if (out.movedDown - out.movedUp <= text::kTolerance) out.movedDown = out.movedUp + 1;
    return out;
}

bool storeOrderPair(Database& db, const QString& firstId, const QString& firstOrder,
                    const QString& secondId, const QString& secondOrder) {
    const QString update = QStringLiteral("update dqxh set PX = ? where ID = ?");
    const bool own = begin(db);
    bool ok = db.execute(update, {firstOrder, firstId});
    if (ok) ok = db.execute(update, {secondOrder, secondId});
    return own ? finish(db, ok) : ok;
}

// Leaves out ownId, so an entry does not clash with its own name. A failed query gives nullopt,
// which is not the same as a free name.
std::optional<bool> nameTaken(Database& db, const QString& name, const QString& ownId) {
    RecordSet rows;
    if (!rows.open(QStringLiteral("select ID from dqxh where MC = ? and ID <> ?"), QVariantList{name, ownId},
                   db))
        return std::nullopt;
    const bool taken = rows.rowCount() > 0;
    rows.close();
    return taken;
}

// With insertKind a row holding just the kind is inserted first and then filled by the same update
// that serves existing entries. id receives the new row's number and is put back if the update or
// the commit fails.
SaveFailure saveEntry(Database& db, const std::optional<QString>& insertKind, QString& id,
                      const EntryValues& values) {
    const QString before = id;
    const bool own = begin(db);
    if (insertKind) {
        if (!db.execute(QStringLiteral("insert into dqxh (LBBM) values (?)"), {*insertKind})) {
            if (own) finish(db, false);
            return SaveFailure::Insert;
        }
        // Must be read before another insert on this connection changes it; the update below finds
        // its row by it.
        id = QString::number(db.lastInsertId());
    }
    const bool ok = db.execute(
        QStringLiteral("update dqxh set PP = ?, LB = ?, SC = ?, MC = ?, SPYM = ?, BZ = ? where ID = ?"),
        {values.brand, values.category, QString(), values.name, values.mnemonic, values.remark, id});
    if (!(own ? finish(db, ok) : ok)) {
        id = before;
        return SaveFailure::Update;
    }
    return SaveFailure::None;
}

}  // namespace catalog
