/*
 * Builds the search conditions for dqxh and writes its entries and their order numbers. The
 * conditions carry user text as bound values, so it never becomes part of the statement. Each
 * write runs inside a Transaction, and a return before commit leaves none of its updates stored.
 * Moving an entry takes two steps: exchangeOrder works out the two numbers, and storeMove stores
 * them and checks the resulting order.
 */
#include "catalog/catalog_data.h"

#include <algorithm>

#include "platform/text.h"

namespace catalog {

namespace {

// A % or _ typed by the user still acts as a wildcard. Empty text gives "%%", which matches every
// value except NULL.
QString likePattern(const QString& text) { return QStringLiteral("%") + text + QStringLiteral("%"); }

// The IDs of every entry of kind in list order (entries with the same
// number by ID, as the list shows them).
std::optional<QStringList> kindOrder(Database& db, const QString& kind) {
    RecordSet rows;
    if (!rows.open(QStringLiteral("select ID from dqxh where LBBM = ? order by PX, ID"), QVariantList{kind}, db))
        return std::nullopt;
    QStringList ids;
    while (rows.nextRow()) ids << rows.readText(QStringLiteral("ID"));
    rows.close();
    return ids;
}

}  // namespace

BoundCondition listCondition(const QString& searchText, bool deleted, const QString& kind) {
    const QString pattern = likePattern(searchText);
    // The parentheses keep the or terms together, since "and" binds tighter; without them a match
    // on MC alone would skip the SC and LBBM filters.
    return BoundCondition(QStringLiteral("(MC like ? or SPYM like ? or BZ like ?) and ") +
                              (deleted ? QStringLiteral("SC = '1'") : QStringLiteral("SC <> '1'")) +
                              QStringLiteral(" and LBBM = ? order by PX"),
                          {pattern, pattern, pattern, kind});
}

BoundCondition pickerCondition(const QString& kind, const QString& searchText) {
    const QString pattern = likePattern(searchText);
    // The kind comes first here, unlike in listCondition, because values bind in the order of the
    // question marks.
    return BoundCondition(QStringLiteral("LBBM = ? and (MC like ? or SPYM like ?) order by PX"),
                          {kind, pattern, pattern});
}

ExchangedOrder exchangeOrder(double upper, double lower) {
    ExchangedOrder out;
    out.movedUp = std::min(upper, lower);
    out.movedDown = std::max(upper, lower);
    // 3 and 5 stay as they are, while 4 and 4 become 4 and 5. That 5 may tie with or pass a later
    // row's number, which storeMove handles.
    if (out.movedDown - out.movedUp <= text::kTolerance) out.movedDown = out.movedUp + 1;
    return out;
}

bool storeOrderPair(Database& db, const QString& firstId, const QString& firstOrder,
                    const QString& secondId, const QString& secondOrder) {
    const QString update = QStringLiteral("update dqxh set PX = ? where ID = ?");
    Transaction write(db);
    return write.begun() && db.execute(update, {firstOrder, firstId}) &&
           db.execute(update, {secondOrder, secondId}) && write.commit();
}

// Gives true when the whole kind was renumbered, false when the two updates were enough, nullopt
// on failure.
std::optional<bool> storeMove(Database& db, const QString& kind, const QString& upperId,
                              const QString& upperOrder, const QString& lowerId, const QString& lowerOrder) {
    const QString update = QStringLiteral("update dqxh set PX = ? where ID = ?");
    Transaction write(db);
    if (!write.begun()) return std::nullopt;
    // Read before the updates, as the wanted order is the old one with the two IDs swapped.
    std::optional<QStringList> made = kindOrder(db, kind);
    if (!made || !db.execute(update, {upperOrder, upperId}) || !db.execute(update, {lowerOrder, lowerId}))
        return std::nullopt;
    bool numbered = false;
    const qsizetype upper = made->indexOf(upperId);
    const qsizetype lower = made->indexOf(lowerId);
    if (upper >= 0 && lower >= 0) {
        made->swapItemsAt(upper, lower);
        const std::optional<QStringList> stored = kindOrder(db, kind);
        if (!stored) return std::nullopt;
        // Example: IDs 1, 2, 3 all have PX 4 and 2 moves up. Storing 4 for 2 and 5 for 1 lists 2,
        // 3, 1 instead of 2, 1, 3, so all are numbered 1, 2, 3 in the wanted order.
        if (*stored != *made) {
            numbered = true;
            for (qsizetype i = 0; i < made->size(); ++i)
                if (!db.execute(update, {i + 1, made->at(i)})) return std::nullopt;
        }
    }
    if (!write.commit()) return std::nullopt;
    return numbered;
}

std::optional<bool> nameTaken(Database& db, const QString& name, const QString& ownId) {
    RecordSet rows;
    if (!rows.open(QStringLiteral("select ID from dqxh where MC = ? and ID <> ?"), QVariantList{name, ownId},
                   db))
        return std::nullopt;
    const bool taken = rows.rowCount() > 0;
    rows.close();
    return taken;
}

SaveFailure saveEntry(Database& db, const std::optional<QString>& insertKind, QString& id,
                      const EntryValues& values) {
    const SaveFailure failure = insertKind ? SaveFailure::Insert : SaveFailure::Update;
    Transaction write(db);
    if (!write.begun()) return failure;
    QString saved = id;
    if (insertKind) {
        if (!db.execute(QStringLiteral("insert into dqxh (LBBM) values (?)"), {*insertKind})) return failure;
        saved = QString::number(db.lastInsertId());
    }
    // SC the empty text, never NULL: the lists take only SC = '1' or SC <> '1'.
    if (!db.execute(QStringLiteral("update dqxh set PP = ?, LB = ?, SC = ?, MC = ?, SPYM = ?, BZ = ? where ID = ?"),
                    {values.brand, values.category, QStringLiteral(""), values.name, values.mnemonic,
                     values.remark, saved}) ||
        !write.commit())
        return SaveFailure::Update;
    // Set only after the commit, so a failed insert never leaves the caller with the ID of a row
    // that was rolled back.
    id = saved;
    return SaveFailure::None;
}

}  // namespace catalog
