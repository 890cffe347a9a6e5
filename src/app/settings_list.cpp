/*
 * Reads and writes the settings list, which is kept as one text in a single row of xt. load splits
 * the text and pads the list; write has compose build the text, stores it, and returns the list
 * split from what was stored, so the caller's copy matches the row. Field numbers start at 1 and
 * list indexes at 0, so field n is at index n - 1 on both paths.
 */
#include "app/settings_list.h"

#include "data/database.h"
#include "data/routines.h"
#include "platform/text.h"

namespace settings {

namespace {

// The texts written for the fields nobody reads, by field number; a null
// text for the fields that hold a value.
QString fixedField(int n) {
    switch (n) {
    case 7: return QStringLiteral("机号天数编辑框.内容");
    case 8: return QStringLiteral("回访时限编辑框.内容");
    case 9: return QStringLiteral("回访问题1编辑框.内容");
    case 10: return QStringLiteral("回访问题2编辑框.内容");
    case 11: return QStringLiteral("回访问题3编辑框.内容");
    case 13: return QStringLiteral("到文本 (模糊查询选择框.选中)");
    case 14: return QStringLiteral("到文本 (输入发件日期选择框.选中)");
    case 15: return QStringLiteral("c");
    case 18: return QStringLiteral("到文本 (起用来电选择框.选中)");
    case 19: return QStringLiteral("电话线路类型列表框.取项目文本 (电话线路类型列表框.现行选中项)");
    case 24: return QStringLiteral(" 到文本 (受理员不选择框.选中)");
    default: return QString();
    }
}

const QString kSettingsCode = QStringLiteral("9998");

}  // namespace

QStringList load(Database& db) {
    const QString stored = queryOneValue(db, QStringLiteral("xt"), QStringLiteral("XX1"),
                                         BoundCondition(QStringLiteral("BH = ?"), {kSettingsCode}));
    QStringList fields = text::split(stored, kSeparator);
    // Even an empty stored text gives a list of at least 30 entries, so index 23 (field 24)
    // exists.
    for (int i = 0; i < kPaddingFields; ++i) fields << QString();
    return fields;
}

// The values must not contain the separator themselves: one inside field 3 would move every later
// field up by one when the text is split again.
QString compose(const QStringList& values) {
    QString stored;
    for (int n = 1; n <= kFieldCount; ++n) {
        const QString fixed = fixedField(n);
        // A null text marks a field as not fixed. value() gives an empty text past the end of a
        // short list, so 24 fields come out however many were passed.
        stored += fixed.isNull() ? values.value(n - 1) : fixed;
        stored += kSeparator;
    }
    return stored;
}

std::optional<QStringList> write(Database& db, const QStringList& values, bool* updated) {
    if (updated) *updated = false;
    const QString stored = compose(values);
    bool ok = db.execute(QStringLiteral("update xt set XX1 = ? where BH = ?"), {stored, kSettingsCode});
    if (ok && db.changes() == 0) {
        // The settings row is missing: nothing was written, so do not let
        // the caller believe it was.
        db.setLastError(QStringLiteral("no xt row has BH '9998'"));
        ok = false;
    }
    if (!ok) {
        reportDatabaseError(db, QStringLiteral("xt"), QStringLiteral("数据更新出错啦！"));
        return std::nullopt;
    }
    // Set before the split is checked, so a caller can tell a stored text that gave too few fields
    // from an update that failed; both return nullopt.
    if (updated) *updated = true;
    QStringList fields = text::split(stored, kSeparator);
    if (fields.size() > kFieldCount - 1) return fields;
    return std::nullopt;
}

}  // namespace settings
