// The main window's library tabs and search.
#include "browse/main_window.h"

#include <QCheckBox>
#include <QRadioButton>

#include "app/app_state.h"
#include "browse/main_window_internal.h"
#include "browse/main_window_logic.h"
#include "data/routines.h"
#include "data/subtables.h"
#include "platform/app_services.h"
#include "platform/ini.h"
#include "platform/text.h"

using main_window_detail::viewPattern;

namespace {

const QString kAllFields = QStringLiteral("所有字段");

}  // namespace

void MainWindow::selectLibraryTab() {
    if (searching_) {
        tabChangeQueued_ = true;
        return;
    }
    runQueued(true);
}

void MainWindow::runSearch() {
    if (searching_) {
        searchQueued_ = true;
        return;
    }
    runQueued(false);
}

void MainWindow::runQueued(bool tabChange) {
    searching_ = true;
    for (;;) {
        if (tabChange)
            selectLibraryTabNow();
        else
            runSearchNow();
        // A tab change searches too, so it supersedes a queued plain search.
        if (tabChangeQueued_)
            tabChange = true;
        else if (searchQueued_)
            tabChange = false;
        else
            break;
        tabChangeQueued_ = false;
        searchQueued_ = false;
    }
    searching_ = false;
}

void MainWindow::selectLibraryTabNow() {
    AppState& s = appState();
    s.currentLibraryId = 高级选择夹_库->pageNumber(高级选择夹_库->currentPage());
    const QString id = QString::number(s.currentLibraryId);

    fillComboFromTable(s.db(), *s.sharedQuery, QStringLiteral("dylm"), 组合框2, QStringLiteral("SZMC"),
                       BoundCondition(QStringLiteral("KID = ? and XS like ?"), {id, viewPattern(id)}));
    组合框2->insertItemWithData(0, kAllFields, 0);
    app::processEvents();
    组合框2->setCurrentIndex(0);

    // A remembered field that names no item any more leaves "所有字段" current.
    const QString remembered = ini::readValue(s.iniPath, id, QStringLiteral("搜索字段"), kAllFields);
    const int index = 组合框2->findItem(remembered);
    if (index >= 0) 组合框2->setCurrentIndex(index);

    ini::writeValue(s.iniPath, QStringLiteral("库"), QStringLiteral("名称"),
                    QString::number(高级选择夹_库->currentPage()));
    runSearchNow();
}

void MainWindow::runSearchNow() {
    AppState& s = appState();
    s.searchClause = BoundCondition();
    const QString id = QString::number(s.currentLibraryId);

    BoundCondition columnsQuery(QStringLiteral("select * from dylm where KID = ? and XS like ?"),
                                {id, viewPattern(id)});
    const int index = 组合框2->currentIndex();
    if (index > 0) {
        columnsQuery.text += QStringLiteral(" and ID = ?");
        columnsQuery.values << QString::number(组合框2->itemDataInt(index));
    }
    QStringList columns;
    {
        RecordSet searchable;
        if (!searchable.open(columnsQuery.text, columnsQuery.values, s.db())) {
            reportDatabaseError(s.db(), QStringLiteral("dylm"));
            return;
        }
        while (searchable.nextRow()) columns << searchable.readText(QStringLiteral("LM"));
        searchable.close();
    }

    const bool descending = text::isTrue(
        ini::readValue(s.iniPath, QStringLiteral("其它"), QStringLiteral("排序(倒序)")));
    s.searchClause = buildSearchCondition(columns, 编辑框_搜索->text(), 选择框_回收站->isChecked(),
                                          s.currentLibraryId, descending);

    if (!loadLibraryColumns(高级选择夹_库->pageCaption(高级选择夹_库->currentPage()), this, 高级表格1,
                            &s.listFields, QStringLiteral("NO"), id))
        return;
    const BoundCondition clause = s.searchClause;
    loadResultPage(0, clause);
    applyGridFont();
    updateRecordCommands(0, 0, 0);
}

int MainWindow::loadLibraryColumns(const QString& libraryName, QWidget* window, Grid* grid,
                                   QStringList* outFields, const QString& firstCaption,
                                   const QString& viewKey) {
    AppState& s = appState();
    const QString libraryId =
        queryOneValue(s.db(), QStringLiteral("klb"), QStringLiteral("ID"),
                      BoundCondition(QStringLiteral("MC = ?"), {text::removeAllSpaces(libraryName)}));
    if (!text::greaterThanZero(text::toNumber(libraryId))) {
        dialog::messageBox(QStringLiteral("数据库查询失败！"));
        return 0;
    }

    RecordSet& definitions = *s.sharedQuery;
    if (!definitions.open(
            QStringLiteral("select * from dylm where KID = ? and XS like ? order by PX"),
            QVariantList{libraryId, viewPattern(viewKey)}, s.db())) {
        reportDatabaseError(s.db(), QStringLiteral("dylm"));
        return 0;
    }
    QStringList captions;
    QList<int> widths;
    QStringList fields;
    if (!firstCaption.isNull()) {
        captions << firstCaption;
        widths << 50;
        fields << QStringLiteral("ID");
    }
    while (definitions.nextRow()) {
        captions << definitions.readText(QStringLiteral("SZMC"));
        widths << text::toInt(definitions.readText(QStringLiteral("LK")));
        fields << definitions.readText(QStringLiteral("LM"));
    }
    definitions.close();
    captions << QStringLiteral("ID");
    widths << 0;
    fields << QStringLiteral("ID");

    s.gridFields = fields;
    if (outFields) *outFields = s.gridFields;
    setUpGridColumns(window, grid, 22, 1, widths, captions, false);
    app::processEvents();
    return 1;
}

void MainWindow::searchOnEnter(int key) {
    if (key == 13) runSearch();
}

void MainWindow::toggleRecycleBin() { runSearch(); }

void MainWindow::showSystemData() {
    AppState& s = appState();
    ini::writeValue(s.iniPath, QStringLiteral("选项"), QStringLiteral("系统库"),
                    text::fromFlag(单选框_系统库->isChecked()));
    ini::writeValue(s.iniPath, QStringLiteral("选项"), QStringLiteral("用户库"),
                    text::fromFlag(单选框_用户库->isChecked()));
    s.recordTable = QStringLiteral("qvsj");
    runSearch();
}

void MainWindow::showUserData() {
    AppState& s = appState();
    ini::writeValue(s.iniPath, QStringLiteral("选项"), QStringLiteral("用户库"),
                    text::fromFlag(单选框_用户库->isChecked()));
    ini::writeValue(s.iniPath, QStringLiteral("选项"), QStringLiteral("系统库"),
                    text::fromFlag(单选框_系统库->isChecked()));
    s.recordTable = QStringLiteral("qvsj_yh");
    runSearch();
}

void MainWindow::rememberSearchField() {
    AppState& s = appState();
    ini::writeValue(s.iniPath, QString::number(s.currentLibraryId), QStringLiteral("搜索字段"),
                    组合框2->currentText());
}

