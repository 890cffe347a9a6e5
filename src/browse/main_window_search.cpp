// The main window's library tabs and search.
#include "browse/main_window.h"

#include <QCheckBox>
#include <QPointer>
#include <QRadioButton>

#include "app/app_state.h"
#include "app/widget_routines.h"
#include "app/ini_keys.h"
#include "browse/main_window_logic.h"
#include "data/definitions.h"
#include "data/routines.h"
#include "data/subtables.h"
#include "platform/app_services.h"
#include "platform/text.h"

namespace {

const QString kAllFields = QStringLiteral("所有字段");

}  // namespace

// A search lets events run, so a tab change can arrive in the middle of one. It is then only
// noted, and runQueued picks it up when the current pass ends.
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

// Runs one pass and then further passes until no request is waiting. Requests are flags, not a
// list: three Enter presses during one search lead to a single further search. While searching_ is
// set, the page buttons do nothing either.
void MainWindow::runQueued(bool tabChange) {
    QPointer<MainWindow> self(this);
    searching_ = true;
    for (;;) {
        if (tabChange)
            selectLibraryTabNow();
        else
            runSearchNow();
        // Closed while the search let events run: nothing of it is left.
        if (!self || !isLoaded()) return;
        // A tab change searches too, so it supersedes a queued plain search.
        if (tabChangeQueued_)
            tabChange = true;
        else if (searchQueued_)
            tabChange = false;
        else
            break;
        // Both flags are cleared before the next pass starts, so a request made during that pass
        // is seen as a new one.
        tabChangeQueued_ = false;
        searchQueued_ = false;
    }
    searching_ = false;
}

void MainWindow::selectLibraryTabNow() {
    AppState& s = appState();
    const int previous = s.currentLibraryId;
    s.currentLibraryId = 高级选择夹_库->pageNumber(高级选择夹_库->currentPage());
    // The rows listed so far are the previous library's: they go now, so that
    // none is left for the record commands when a step below fails.
    if (s.currentLibraryId != previous) clearListedRows();
    const QString id = QString::number(s.currentLibraryId);

    fillComboFromTable(s.db(), *s.sharedQuery, QStringLiteral("dylm"), 组合框2, QStringLiteral("SZMC"),
                       definition_condition::withToken(id, id, false));
    组合框2->insertItemWithData(0, kAllFields, 0);
    if (!letEventsRun()) return;
    组合框2->setCurrentIndex(0);

    // A remembered field that names no item any more leaves "所有字段" current.
    const QString remembered = settings::readIni(settings::IniKey::SearchField, id);
    const int index = 组合框2->findItem(remembered);
    if (index >= 0) 组合框2->setCurrentIndex(index);

    settings::writeIniInt(settings::IniKey::LibraryTab, 高级选择夹_库->currentPage());
    runSearchNow();
}

void MainWindow::runSearchNow() {
    QPointer<MainWindow> self(this);
    searchListed_ = false;
    searchAndList();
    if (!self || !isLoaded()) return;
    // A search that ended before its first page leaves a condition (or none)
    // and columns that are not those of the rows shown.
    if (!searchListed_) stopPaging();
}

void MainWindow::searchAndList() {
    AppState& s = appState();
    s.searchClause = BoundCondition();
    const QString id = QString::number(s.currentLibraryId);

    BoundCondition columnsQuery = definition_condition::withToken(id, id, false);
    const int index = 组合框2->currentIndex();
    if (index > 0) {
        columnsQuery.text += QStringLiteral(" and ID = ?");
        columnsQuery.values << QString::number(组合框2->itemDataInt(index));
    }
    const std::optional<QList<ColumnDefinition>> searchable = loadColumnDefinitions(s.db(), columnsQuery);
    if (!searchable) {
        reportDatabaseError(s.db(), QStringLiteral("dylm"));
        return;
    }
    // Column names from the definitions go into the statement: only names of
    // the record table's own columns are taken.
    QString unknown;
    const std::optional<QStringList> searchColumns =
        checkedRecordColumns(s.db(), s.recordTable, *searchable, &unknown);
    if (!searchColumns) {
        if (unknown.isEmpty())
            reportDatabaseError(s.db(), s.recordTable);
        else
            dialog::messageBox(databaseErrorText(QStringLiteral("dylm"), QString(),
                                                 QStringLiteral("no such column: ") + unknown));
        return;
    }
    const QStringList& columns = *searchColumns;

    const bool descending = settings::readIniFlag(settings::IniKey::DescendingOrder);
    s.searchClause = buildSearchCondition(columns, 编辑框_搜索->text(), 选择框_回收站->isChecked(),
                                          s.currentLibraryId, descending);

    if (!loadLibraryColumns(s.currentLibraryId, this, 高级表格1, &s.listFields, QStringLiteral("NO"), id))
        return;
    const BoundCondition clause = s.searchClause;
    QPointer<MainWindow> self(this);
    searchListed_ = true;
    loadResultPage(0, clause);
    if (!self || !isLoaded()) return;
    applyGridFont();
    updateRecordCommands(0, 0, 0);
}

int MainWindow::loadLibraryColumns(int library, QWidget* window, Grid* grid, QStringList* outFields,
                                   const QString& firstCaption, const QString& viewKey) {
    AppState& s = appState();
    // By the tab's number, not its caption: a caption keeps the name that the
    // library had at start, until the next start shows a renamed one.
    const QString libraryId =
        queryOneValue(s.db(), QStringLiteral("klb"), QStringLiteral("ID"),
                      BoundCondition(QStringLiteral("ID = ?"), {QString::number(library)}));
    if (!text::greaterThanZero(text::toNumber(libraryId))) {
        dialog::messageBox(QStringLiteral("数据库查询失败！"));
        return 0;
    }

    const std::optional<QList<ColumnDefinition>> definitions =
        loadColumnDefinitions(s.db(), definition_condition::withToken(libraryId, viewKey, true));
    if (!definitions) {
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
    for (const ColumnDefinition& definition : *definitions) {
        captions << definition.caption;
        widths << text::toInt(definition.width);
        fields << definition.column;
    }
    captions << QStringLiteral("ID");
    widths << 0;
    fields << QStringLiteral("ID");

    s.gridFields = fields;
    if (outFields) *outFields = s.gridFields;
    setUpGridColumns(window, grid, 22, 1, widths, captions, false);
    if (!letEventsRun()) return 0;
    return 1;
}

void MainWindow::searchOnEnter(int key) {
    if (key == 13) runSearch();
}

// runSearchNow reads the check box itself, so a fresh search is all that is needed.
void MainWindow::toggleRecycleBin() { runSearch(); }

void MainWindow::showSystemData() { showRecordTable(QStringLiteral("qvsj")); }

void MainWindow::showUserData() { showRecordTable(QStringLiteral("qvsj_yh")); }

void MainWindow::showRecordTable(const QString& table) {
    // Both radios are remembered, as they now stand.
    settings::writeIniFlag(settings::IniKey::SystemData, 单选框_系统库->isChecked());
    settings::writeIniFlag(settings::IniKey::UserData, 单选框_用户库->isChecked());
    // The rows listed so far are of the other table.
    if (table != appState().recordTable) clearListedRows();
    appState().recordTable = table;
    runSearch();
}

// Stored under the library's id, so each library keeps its own field; selectLibraryTabNow reads it
// back under the same key.
void MainWindow::rememberSearchField() {
    AppState& s = appState();
    settings::writeIni(settings::IniKey::SearchField, 组合框2->currentText(),
                       QString::number(s.currentLibraryId));
}

