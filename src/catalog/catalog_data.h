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

// Stores a move in one transaction: PX of the entry that was above
// (upperOrder) and of the one that was below (lowerOrder), both rows of kind.
// When the stored order then does not list the two exchanged among the rest
// of the kind (entries never moved have no number and list ahead of every
// numbered one), every entry of the kind is numbered 1, 2, ... in the order
// the user made. nullopt when a statement failed (nothing stored, the
// database's error text kept); otherwise whether the kind was numbered, so
// that numbers shown for other rows are out of date.
std::optional<bool> storeMove(Database& db, const QString& kind, const QString& upperId,
                              const QString& upperOrder, const QString& lowerId, const QString& lowerOrder);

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
