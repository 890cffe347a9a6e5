/*
 * Lets the user pick the name of one catalog entry of the kind given in tag(). The set-up clears
 * AppState.pickedName and fills the grid; each change of the search text fills it again. Accepting
 * a row writes its name to pickedName and closes the window, so the caller reads the result after
 * the modal call returns. The add button opens the catalog editor for the same kind.
 */
#include <QGroupBox>
#include <QPushButton>

#include "app/app_state.h"
#include "app/widget_routines.h"
#include "catalog/catalog_data.h"
#include "catalog/catalog_windows.h"
#include "data/definitions.h"
#include "data/routines.h"
#include "data/subtables.h"
#include "platform/make_control.h"

CatalogPickerWindow::CatalogPickerWindow()
    : Window(0, 0, 483, 520) {
    setCentredOverOwner(true);
    setCaption(QStringLiteral("请选择"));

    按钮_选择 = control::make<QPushButton>(this, "按钮_选择", {16, 6, 55, 20});
    按钮_选择->setText(QStringLiteral("选择"));
    按钮_新增 = control::make<QPushButton>(this, "按钮_新增", {80, 6, 55, 20});
    按钮_新增->setText(QStringLiteral("新增"));
    分组框1 = control::make<QGroupBox>(this, "分组框1", {8, 24, 464, 448});
    标签3 = control::make<Label>(分组框1, "标签3", {24, 16, 48, 24});
    标签3->setText(QStringLiteral("搜索区："));
    名称编辑框 = control::make<EditBox>(分组框1, "名称编辑框", {80, 18, 176, 22});
    按钮_查找 = control::make<QPushButton>(分组框1, "按钮_查找", {264, 18, 53, 23});
    按钮_查找->setText(QStringLiteral("查找"));
    高级表格1 = control::make<Grid>(分组框1, "高级表格1", {8, 48, 448, 392});

    connect(按钮_选择, &QPushButton::clicked, this, [this] { acceptPick(); });
    connect(按钮_新增, &QPushButton::clicked, this, [this] { addCatalogEntryFromPicker(); });
    connect(按钮_查找, &QPushButton::clicked, this, [this] { searchPickList(); });
    connect(名称编辑框, &QLineEdit::textChanged, this, [this] { searchPickList(); });
    connect(高级表格1, &Grid::doubleClicked, this, [this] { acceptPick(); });
}

CatalogPickerWindow::~CatalogPickerWindow() = default;

void CatalogPickerWindow::onCreated() { setUpPickerWindow(); }

void CatalogPickerWindow::setUpPickerWindow() {
    // The third column has width 0 and keeps the entry's ID out of sight.
    setUpGridColumns(this, 高级表格1, 22, 1, {70, 260, 0},
                     {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("ID")}, true);
    // Cleared at the start so that closing the window without a pick leaves an empty name and not
    // the one from an earlier pick.
    appState().pickedName.clear();
    searchPickList();
}

void CatalogPickerWindow::searchPickList() {
    Grid* g = 高级表格1;
    // Only the heading row remains before the query, so an error shows no outdated hits.
    g->setRowCount(1);
    Database& db = appState().db();
    const auto items = loadCatalogItems(db, catalog::pickerCondition(tag(), 名称编辑框->text()));
    if (!items) {
        reportDatabaseError(db, QStringLiteral("dqxh"));
    } else {
        const int last = g->columnCount() - 1;
        int i = 0;
        for (const CatalogItem& item : *items) {
            g->addRow();
            const int row = g->rowCount() - 1;
            // Numbers the hits 1, 2, 3 in the order of the query; this is neither PX nor the ID.
            g->setCell(row, 0, QString::number(++i));
            g->setCell(row, 1, item.name);
            g->setCell(row, last, QString::number(item.id));
        }
    }
    // Applied after each fill, because the rows just added have to be covered too.
    g->setReadOnly(0, 0, g->rowCount(), g->columnCount(), true);
}

void CatalogPickerWindow::acceptPick() {
    const int row = 高级表格1->currentRow();
    // The heading row and a missing current row are no pick, and the window stays open.
    if (row <= 0) return;
    appState().pickedName = 高级表格1->cellText(row, 1);
    destroyWindow();
}

void CatalogPickerWindow::addCatalogEntryFromPicker() {
    // No existing ID may remain here: the editor's duplicate name question leaves out the row with
    // this ID, and a new entry has no row to leave out.
    appState().catalogEntryId.clear();
    appState().catalogKind = tag();
    openCatalogEditor(QStringLiteral("新增"));
}
