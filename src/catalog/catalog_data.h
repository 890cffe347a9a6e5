#pragma once
// The catalog's statements on dqxh, apart from its windows: the list and
// picker conditions, the stored exchange of two order numbers, the duplicate
// name question and the two statements of one save.
#include <QString>
#include <optional>

#include "data/database.h"
#include "data/definitions.h"

namespace catalog {

// The list: MC, SPYM or BZ like "%text%", the deletion filter (deleted:
// SC = '1', else SC <> '1'), LBBM = kind; by PX.
BoundCondition listCondition(const QString& searchText, bool deleted, const QString& kind);
// The picker: LBBM = kind and MC or SPYM like "%text%", deleted items too; by PX.
BoundCondition pickerCondition(const QString& kind, const QString& searchText);

// The order numbers two neighbouring rows store after they exchange places.
// upper and lower are the numbers the rows show before the move; movedUp is
// what the item that was below stores (it ends above), movedDown what the
// item that was above stores. The item that ends above gets the smaller
// number, and equal numbers are made distinct, so the next fill lists the two
// in the order the user made.
struct ExchangedOrder {
    double movedUp = 0;
    double movedDown = 0;
};
ExchangedOrder exchangeOrder(double upper, double lower);

// Stores PX of two rows in one transaction: both updates or neither. False
// (with the database's error text kept) when either failed.
bool storeOrderPair(Database& db, const QString& firstId, const QString& firstOrder,
                    const QString& secondId, const QString& secondOrder);

// True when another dqxh row (any kind, deleted ones included) is named name:
// every row but the one whose ID is ownId. nullopt when the query fails.
std::optional<bool> nameTaken(Database& db, const QString& name, const QString& ownId);

struct EntryValues {
    QString brand;     // PP
    QString category;  // LB
    QString name;      // MC
    QString mnemonic;  // SPYM
    QString remark;    // BZ
};

enum class SaveFailure { None, Insert, Update };

// Saves one entry in one transaction: with insertKind, first a new row with
// LBBM = kind (id then holds its ID), then the update of PP, LB, SC (live),
// MC, SPYM and BZ by id. A failure rolls the whole save back; id keeps the
// value it had before.
SaveFailure saveEntry(Database& db, const std::optional<QString>& insertKind, QString& id,
                      const EntryValues& values);

}  // namespace catalog
