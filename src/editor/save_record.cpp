// 保存: the drawing files settled into the drawing folder, the record written
// in one transaction, the main grid's row refreshed, the editor closed.
#include <QHash>

#include <optional>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/settings_list.h"
#include "browse/main_window.h"
#include "data/definitions.h"
#include "data/routines.h"
#include "editor/record_editor_window.h"
#include "editor/record_packing.h"
#include "platform/file_find.h"
#include "platform/files.h"

namespace {

const QString kAdding = QStringLiteral("新增");
const QString kFolderQuestion = QStringLiteral(
    "没有正确设置图纸存放位置，会造成不必要的图纸丢失，请在〔系统设置〕里正确设置！\r\n\r\n   是否现在设置？");
const QString kOutsideQuestion = QStringLiteral("选择的图纸不在设置的存放位置！\r\n\r\n   是否现在复制到：");
const QString kTargetExists = QStringLiteral("文件已存在！");
const QString kCopyFailed = QStringLiteral("复制文件失败！");
const QString kUpdateFailed = QStringLiteral("文本中不能 ' 这个符号！");

const QString kWriteFailed = QStringLiteral("数据更新出错啦！");
const QString kRecordGone = QStringLiteral("这条记录已不存在，没有保存！");

// The record column (dylm.LM) of each definition ID, in the order given, read
// in one statement: "" for an ID without a definition; nullopt when dylm
// cannot be read.
std::optional<QStringList> columnsOfDefinitions(Database& db, const QStringList& definitionIds) {
    if (definitionIds.isEmpty()) return QStringList();
    QStringList placeholders;
    QVariantList values;
    for (const QString& id : definitionIds) {
        placeholders << QStringLiteral("?");
        values << id;
    }
    const auto definitions = loadColumnDefinitions(
        db, BoundCondition(QStringLiteral("ID in (") + placeholders.join(QStringLiteral(", ")) +
                               QStringLiteral(")"),
                           values));
    if (!definitions) return std::nullopt;
    QHash<QString, QString> columnById;
    for (const ColumnDefinition& d : *definitions) columnById.insert(QString::number(d.id), d.column);
    QStringList columns;
    for (const QString& id : definitionIds) columns << columnById.value(id);
    return columns;
}

}  // namespace

// The order matters: the mark check changes nothing, so it comes first, and the files are settled
// before the write because a copied file's new path has to be in the grid when writeRecord packs
// it. A step that returns false leaves the editor open with the user's input.
void RecordEditorWindow::saveRecord() {
    if (!checkPackedMarks()) return;
    if (!settleDrawingFiles()) return;
    if (!writeRecord()) return;

    AppState& s = appState();
    MainWindow* main = MainWindow::openWindow();
    // For an added record, editRecordId already holds the new row's ID here, because writeRecord
    // stores it before returning true.
    if (main && s.editTable == s.recordTable) main->refreshRecordRow(s.editRecordId, tag());
    destroyWindow();
}

bool RecordEditorWindow::checkPackedMarks() {
    struct Table {
        int page;
        Grid* grid;
    };
    for (const Table t : {Table{1, 高级表格_引脚}, Table{2, 高级表格_文件}}) {
        // A locked page is skipped because writeRecord leaves its column out under the same test.
        if (高级选择夹1->isPageLocked(t.page) != 0) continue;
        const auto cell = record_editor::findPackedMark(t.grid);
        if (!cell) continue;
        dialog::messageBox(QStringLiteral("表格中不能含有 ┲ 或 ┱ 符号！\r\n\r\n请修改〔%1〕第 %2 行“%3”中的这个符号。")
                               .arg(高级选择夹1->pageCaption(t.page).trimmed())
                               .arg(cell->row)
                               .arg(t.grid->cellText(0, cell->column)),
                           dialog::Buttons::Ok);
        高级选择夹1->setCurrentPage(t.page);
        t.grid->setCurrentCell(cell->row, cell->column);
        return false;
    }
    return true;
}

bool RecordEditorWindow::settleDrawingFiles() {
    AppState& s = appState();
    const QString setting = s.setting(settings::kDrawingFolder);
    // Without a usable folder there is nothing to compare paths with. Answering yes opens the
    // settings and ends this save, so the user has to press 保存 again; any other answer saves the
    // paths as they stand.
    if (file::findFirst(record_editor::drawingFolderLookupPath(setting), file::kFolderAttribute).isEmpty()) {
        if (dialog::messageBox(kFolderQuestion, dialog::Buttons::YesNo) == dialog::Button::Yes) {
            commands::run(Command::Settings);
            return false;
        }
        return true;  // no file path is examined
    }
    const QString folder = record_editor::drawingFolderText(setting);
    Grid* grid = 高级表格_文件;
    for (int r = 1; r < grid->rowCount(); ++r) {
        const QString path = grid->cellText(r, 2);
        if (!record_editor::liesOutsideFolder(path, folder)) continue;
        // Declining keeps the outside path for this row and goes on to the next one.
        if (dialog::messageBox(kOutsideQuestion + folder, dialog::Buttons::YesNo) != dialog::Button::Yes) continue;
        // With folder "D:\pic\", the file "E:\new\a.jpg" becomes "D:\pic\a.jpg"; its own
        // subfolders are dropped, so equal names from different places collide and are caught
        // below.
        const QString target = folder + record_editor::drawingFileName(path);
        if (file::exists(target)) {
            dialog::messageBox(kTargetExists, dialog::Buttons::Ok);
            return false;
        }
        // The copy reports an existing target by itself too, which covers a file that appears
        // after the check above.
        switch (file::copyToNewFile(path, target)) {
        case file::CopyResult::Copied:
            // The cell now starts with the folder, so if a later row or the write ends the save,
            // the next press does not ask about this file again.
            grid->setCell(r, 2, grid::Text, target);
            break;
        case file::CopyResult::TargetExists:
            dialog::messageBox(kTargetExists, dialog::Buttons::Ok);
            return false;
        case file::CopyResult::Failed:
            dialog::messageBox(kCopyFailed, dialog::Buttons::Ok);
            return false;
        }
    }
    return true;
}

bool RecordEditorWindow::writeRecord() {
    AppState& s = appState();
    Database& db = s.db();
    const QString table = s.editTable;

    // The assignments, in order. Column names come from the definitions and
    // go into the statement only when the record table has such a column.
    QStringList definitionIds;
    QVariantList values;
    for (int i = 0; i < s.fieldLabels.size() && i < s.fieldEditors.size(); ++i) {
        definitionIds << control::tag(s.fieldLabels[i]);
        const auto* box = qobject_cast<const TextBox*>(s.fieldEditors[i].data());
        values << (box ? box->text() : QString());
    }
    // One read for every field row: a file that cannot be read gives one box
    // and one wait, not one of each per field.
    const std::optional<QStringList> fieldColumns = columnsOfDefinitions(db, definitionIds);
    if (!fieldColumns) {
        reportDatabaseError(db, QStringLiteral("dylm"), QStringLiteral("数据查询失败！"));
        return false;
    }
    QStringList columns = *fieldColumns;
    // A modified record stays in the library it has, whichever library the
    // editor was opened for; a new one (a copy too) goes into the editor's.
    if (tag() == kAdding) {
        columns << QStringLiteral("KID");
        values << s.editLibraryId;
    }
    columns << QStringLiteral("SC");
    values << QString();
    if (高级选择夹1->isPageLocked(1) == 0) {
        columns << QStringLiteral("YJ");
        values << record_editor::subTableTextToSave(高级表格_引脚, filledPins_);
    }
    if (高级选择夹1->isPageLocked(2) == 0) {
        columns << QStringLiteral("WJM");
        values << record_editor::subTableTextToSave(高级表格_文件, filledFiles_);
    }
    columns << QStringLiteral("BZ");
    values << 编辑框2->text();

    // The insert and the update are one write: whatever ends it early, a
    // failed commit included, rolls it back, so nothing of this save stays
    // (a new record's bare row goes too, and the next press of 保存 starts
    // again from the insert) and the connection is left outside any
    // transaction. Each failure rolls back before its box is shown.
    Transaction write(db);
    if (!write.begun()) {
        reportDatabaseError(db, table, kWriteFailed);
        return false;
    }
    QString recordId = s.editRecordId;
    if (tag() == kAdding) {
        if (!db.execute(QStringLiteral("insert into ") + table + QStringLiteral(" ('XH') values ('')"))) {
            write.rollBack();
            reportDatabaseError(db, table);
            return false;
        }
        recordId = QString::number(db.lastInsertId());
    }

    bool updated = false;
    const auto known = recordTableColumns(db, table);
    QString unknown;
    for (const QString& c : columns)
        if (!known || !known->contains(c)) {
            unknown = c;
            break;
        }
    if (!known) {
        // The table's columns could not be read; its error text stands.
    } else if (!unknown.isEmpty() || columns.isEmpty()) {
        db.setLastError(QStringLiteral("no such column: ") + unknown);
    } else {
        QString sql = QStringLiteral("update ") + table + QStringLiteral(" set ");
        for (int i = 0; i < columns.size(); ++i)
            sql += (i ? QStringLiteral(", ") : QString()) + columns[i] + QStringLiteral(" = ?");
        sql += QStringLiteral(" where ID = ?");
        QVariantList bound = values;
        bound << recordId;
        updated = db.execute(sql, bound);
    }
    if (!updated) {
        write.rollBack();
        reportDatabaseError(db, table, kUpdateFailed);
        return false;
    }
    if (db.changes() == 0) {
        // The record was removed meanwhile (by another program): nothing was
        // saved, and the editor keeps what was typed.
        write.rollBack();
        dialog::messageBox(kRecordGone, dialog::Buttons::Ok);
        return false;
    }
    if (!write.commit()) {
        reportDatabaseError(db, table, kWriteFailed);
        return false;
    }
    s.editRecordId = recordId;
    return true;
}
