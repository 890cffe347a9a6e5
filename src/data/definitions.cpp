/*
 * Turns rows of klb, dylm and dqxh into typed lists and checks configured column names against a
 * real table. Each loader gives the load template a table name and a lambda that reads one row;
 * load builds the query and walks a RecordSet. An empty list means that no row matched, while
 * nullopt means that the query failed. Table names and condition texts enter the SQL unchanged,
 * and only values are bound.
 */
#include "data/definitions.h"

namespace {

// An empty text selects the whole table. Otherwise the text must begin with a real condition:
// "order by PX" alone would follow " where " and be rejected by SQLite.
QString whereOf(const BoundCondition& condition) {
    return condition.text.isEmpty() ? QString() : QStringLiteral(" where ") + condition.text;
}

// Read turns the current row into a T. It gets the set as const, so only the loop here moves it.
template <class T, class Read>
std::optional<QList<T>> load(Database& db, const QString& table, const BoundCondition& condition, Read read) {
    RecordSet rows;
    if (!rows.open(QStringLiteral("select * from ") + table + whereOf(condition), condition.values, db))
        return std::nullopt;
    QList<T> out;
    out.reserve(rows.rowCount());
    while (rows.nextRow()) out << read(rows);
    rows.close();
    return out;
}

}  // namespace

// The commas prevent partial hits: in ",12,7," the token "7" is found, but "2" is not.
bool ColumnDefinition::hasToken(const QString& token) const {
    return viewTokens.contains(QLatin1Char(',') + token + QLatin1Char(','));
}

// SQL counterpart of hasToken(): token "3" gives "%,3,%", which matches ",3,7," but not ",13,". A
// "%" or "_" inside the token would act as a wildcard.
QString viewTokenPattern(const QString& token) { return QStringLiteral("%,") + token + QStringLiteral(",%"); }

namespace definition_condition {
// Unordered, the text ends in a plain condition, so more can be appended with +=; after an ORDER
// BY that would no longer work.
BoundCondition withToken(const QString& libraryId, const QString& token, bool ordered) {
    return BoundCondition(QStringLiteral("KID = ? and XS like ?") + (ordered ? QStringLiteral(" order by PX") : QString()),
                          {libraryId, viewTokenPattern(token)});
}
BoundCondition editorFields(const QString& libraryId) {
    // The five values follow the order of the five placeholders. In LIKE the "*" is an ordinary
    // character, so "%*%" finds a literal star.
    return BoundCondition(
        QStringLiteral("KID = ? and XS like ? and LPZ like ? and LM <> ? and LM <> ? order by PX"),
        {libraryId, viewTokenPattern(libraryId), QStringLiteral("%*%"), QStringLiteral("KID"), QStringLiteral("BZ")});
}
}  // namespace definition_condition

std::optional<QList<Library>> loadLibraries(Database& db, const BoundCondition& condition) {
    // Because of "select *", a column the table lacks does not fail the query; its field reads as
    // 0 or empty text.
    return load<Library>(db, QStringLiteral("klb"), condition, [](const RecordSet& r) {
        Library l;
        l.id = r.readInt(QStringLiteral("ID"));
        l.name = r.readText(QStringLiteral("MC"));
        l.kmc = r.readText(QStringLiteral("KMC"));
        l.shown = r.readText(QStringLiteral("XT"));
        l.order = r.readText(QStringLiteral("PX"));
        return l;
    });
}

std::optional<QList<ColumnDefinition>> loadColumnDefinitions(Database& db, const BoundCondition& condition) {
    return load<ColumnDefinition>(db, QStringLiteral("dylm"), condition, [](const RecordSet& r) {
        ColumnDefinition d;
        d.id = r.readInt(QStringLiteral("ID"));
        d.libraryId = r.readText(QStringLiteral("KID"));
        d.column = r.readText(QStringLiteral("LM"));
        d.builtInCaption = r.readText(QStringLiteral("MC"));
        d.caption = r.readText(QStringLiteral("SZMC"));
        d.viewTokens = r.readText(QStringLiteral("XS"));
        d.marks = r.readText(QStringLiteral("LPZ"));
        d.width = r.readText(QStringLiteral("LK"));
        d.order = r.readText(QStringLiteral("PX"));
        d.boxHeight = r.readText(QStringLiteral("DYXS"));
        return d;
    });
}

std::optional<QList<CatalogItem>> loadCatalogItems(Database& db, const BoundCondition& condition) {
    return load<CatalogItem>(db, QStringLiteral("dqxh"), condition, [](const RecordSet& r) {
        CatalogItem c;
        c.id = r.readInt(QStringLiteral("ID"));
        c.kind = r.readText(QStringLiteral("LBBM"));
        c.name = r.readText(QStringLiteral("MC"));
        c.mnemonic = r.readText(QStringLiteral("SPYM"));
        c.remark = r.readText(QStringLiteral("BZ"));
        c.order = r.readText(QStringLiteral("PX"));
        c.deleted = r.readText(QStringLiteral("SC"));
        c.brand = r.readText(QStringLiteral("PP"));
        c.category = r.readText(QStringLiteral("LB"));
        return c;
    });
}

std::optional<QStringList> recordTableColumns(Database& db, const QString& table) {
    RecordSet rows;
    if (!rows.open(QStringLiteral("select name from pragma_table_info(?)"), QVariantList{table}, db))
        return std::nullopt;
    QStringList out;
    while (rows.nextRow()) out << rows.readText(QStringLiteral("name"));
    rows.close();
    // A table that does not exist yields no rows instead of an error, so an empty list counts as a
    // failure.
    if (out.isEmpty()) return std::nullopt;
    return out;
}

std::optional<QStringList> checkedRecordColumns(Database& db, const QString& recordTable,
                                                const QList<ColumnDefinition>& definitions,
                                                QString* unknown) {
    if (unknown) unknown->clear();
    // Returns before the database is asked, so a wrong table name goes unnoticed here.
    if (definitions.isEmpty()) return QStringList();
    const std::optional<QStringList> known = recordTableColumns(db, recordTable);
    if (!known) return std::nullopt;
    QStringList out;
    for (const ColumnDefinition& d : definitions) {
        // The comparison is case-sensitive although SQLite's column names are not, so "lm" is
        // refused when the table declares "LM".
        if (!known->contains(d.column)) {
            if (unknown) *unknown = d.column;
            return std::nullopt;
        }
        out << d.column;
    }
    return out;
}
