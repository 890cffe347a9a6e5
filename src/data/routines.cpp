#include "data/routines.h"

#include "platform/dialogs.h"
#include "platform/text.h"

QString queryOneValue(Database& db, const QString& table, const QString& column, BoundCondition& condition) {
    // A record set of its own, so that a caller stepping through the shared
    // one is not disturbed.
    RecordSet query;
    QString result;
    normalizeWhereClause(condition);
    const QString sql = QStringLiteral("select ID,") + column + QStringLiteral(" from ") + table + condition.text;
    if (query.open(sql, condition.values, db)) {
        if (query.rowCount() > 0) {
            query.nextRow();
            result = query.readText(column);
        }
        query.close();
    } else {
        reportDatabaseError(db, table, QStringLiteral("数据查询失败！"));
    }
    return result;
}

QString queryOneValue(Database& db, const QString& table, const QString& column, BoundCondition&& condition) {
    BoundCondition local = std::move(condition);
    return queryOneValue(db, table, column, local);
}

std::optional<QStringList> queryFirstColumn(Database& db, const QString& sql, const QVariantList& values) {
    RecordSet rows;
    if (!rows.open(sql, values, db)) return std::nullopt;
    const QString column = rows.columnNames().value(0);
    QStringList out;
    while (rows.nextRow()) out << rows.readText(column);
    return out;
}

BoundCondition& normalizeWhereClause(BoundCondition& condition) {
    QString t = condition.text;
    static const QString kWhere = QStringLiteral(" where ");

    // A leading "and", however spaced, becomes " where ". Only ASCII can
    // make up that prefix, so character and byte positions agree here.
    const int d = t.indexOf(QLatin1Char('d'));
    if (d >= 0 && text::removeAllSpaces(t.left(d + 1)) == QLatin1String("and")) t = kWhere + t.mid(d + 1);

    // A tail that starts with neither keyword gets " where " in front. The
    // keywords are ASCII, so comparing the first five characters is the same
    // as comparing the first five bytes.
    if (!t.isEmpty()) {
        const QString head = text::removeAllSpaces(t).left(5);
        if (head != QLatin1String("where") && head != QLatin1String("order")) t = kWhere + t;
    }
    condition.text = t;
    return condition;
}

QString databaseErrorText(const QString& context, const QString& message, const QString& error) {
    return QStringLiteral("  [") + context + QStringLiteral("] ") + message +
           QStringLiteral("\r\n\r\n\r\n详细提示：\r\n\r\n") + error;
}

int reportDatabaseError(Database& db, const QString& context, const QString& message) {
    dialog::messageBox(databaseErrorText(context, message, db.lastError()), dialog::Buttons::Ok, QString());
    return 0;
}
