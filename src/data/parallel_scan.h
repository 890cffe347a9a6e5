#pragma once
// The count and one page of a list statement "select * from <table>" + clause,
// worked out by several threads at once. The table's ID range is cut into
// slices; each thread has a read-only connection of its own and runs the same
// condition plus an ID range on one slice after another. The count is the sum
// of the slices' counts, and the page is taken from the slices in ID order
// (reversed for a descending list), so the result is exactly that of the one
// statement: same rows, same order, same count. The stored data are not
// touched and nothing is created in the file.
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

#include "data/database.h"

namespace scan {

struct Options {
    // Threads; 0 picks one per processor (at most 16).
    int workers = 0;
    // A table whose ID range spans fewer rows than this is left to the one
    // statement: threads do not pay off there.
    qint64 minimumSpan = 60000;
    // The most hits a slice's scan keeps for the page; a page that starts
    // deeper into a slice reads that slice again.
    qint64 keepPerSlice = 5000;
    // Called on the calling thread every few milliseconds while the threads
    // run (the window lets its paint events run there).
    std::function<void()> whileWaiting;
};

struct PageIds {
    qint64 total = 0;
    // The IDs of the page's rows in list order.
    QVector<qint64> ids;
};

// The parts of a list clause: the condition after " where " (empty when
// there is none) and the direction of its " ORDER BY ID" tail. nullopt for a
// clause of any other form.
struct ListClause {
    QString condition;
    bool descending = false;
};
std::optional<ListClause> parseListClause(const QString& clauseText);

// The count of every hit and the IDs of rows offset .. offset + limit - 1.
// nullopt when the split scan does not apply (a small table, a clause of
// another form, a connection with a batch open, no file) or when one of its
// statements failed; the caller then runs the one statement, which reports
// its own failure.
std::optional<PageIds> countAndPage(Database& db, const QString& table, const BoundCondition& clause,
                                    qint64 offset, int limit, const Options& options = {});

}  // namespace scan
