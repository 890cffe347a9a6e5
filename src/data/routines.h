#pragma once
// The shared data-access routines every window uses. The routines that
// fill controls from the data are in app/widget_routines.h.
#include <optional>

#include "data/database.h"

// One column of the first row that condition selects: "select ID," + column
// + " from " + table + the normalised condition. "" when no row matches, when
// the value is empty, and after a failure (whose box has been shown). The
// caller's condition is left in its normalised form.
QString queryOneValue(Database& db, const QString& table, const QString& column,
                      BoundCondition& condition);
// The same with a condition the caller does not keep.
QString queryOneValue(Database& db, const QString& table, const QString& column,
                      BoundCondition&& condition);

// The first column of every row that sql selects, as text; nullopt when the
// statement fails (no box is shown).
std::optional<QStringList> queryFirstColumn(Database& db, const QString& sql, const QVariantList& values = {});

// Turns a condition tail into a WHERE clause: a leading "and" (spaces ignored,
// case-sensitive) becomes " where "; a tail whose first 5 bytes without
// spaces are neither "where" nor "order" gets " where " in front. Only the
// text changes.
BoundCondition& normalizeWhereClause(BoundCondition& condition);

// The one message box for database failures. Returns 0.
int reportDatabaseError(Database& db, const QString& context = QString(),
                        const QString& message = QString());
// The text that box shows.
QString databaseErrorText(const QString& context, const QString& message, const QString& error);
