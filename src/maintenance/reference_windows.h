#pragma once
// The two reference windows: RepairTipsWindow (repair web sites and the
// resistor colour code) and AboutWindow (version, build and the maker's
// addresses).
#include <QString>
#include <QStringList>

#include "platform/window.h"

class AdvancedTabControl;
class Canvas;
class DataSource;
class DataTable;
class Database;
class HyperlinkBox;
class Label;
class ListView;

class RepairTipsWindow : public Window {
    Q_OBJECT
public:
    RepairTipsWindow();

    AdvancedTabControl* 选择夹1;
    ListView* 超级列表框1;
    HyperlinkBox* 超级链接框1;
    Label* 标签1;
    DataTable* 表格1;
    DataSource* 数据源1;

protected:
    void onCreated() override;
};

class AboutWindow : public Window {
    Q_OBJECT
public:
    AboutWindow();

    Canvas* 画板1;
    Label* 标签4;
    Label* 标签9;
    Label* 标签6;
    HyperlinkBox* 超级链接框1;
    Label* 标签7;
    HyperlinkBox* 超级链接框2;
    Label* 透明标签1;
    Label* 标签8;

protected:
    void onCreated() override;
};

// The windows, modal and without an owner. The tips window opens on the page
// AppState.tipsPage names ("网站": the web sites; anything else: the colour code).
void openRepairTipsWindow();
void openAboutWindow();

// RepairTipsWindow's handlers.
void fillRepairSiteList(RepairTipsWindow* w);
void fillColourCodeTable(RepairTipsWindow* w);
void openRepairSite(RepairTipsWindow* w);

namespace maintenance {

// The eleven entries, each "name-address", in list order.
QStringList repairSiteEntries();

// One written cell of the colour-code table (rows and columns from 1).
struct ColourCodeCell {
    int row;
    int column;
    QString text;
};
// The written cells in the order they are written.
QList<ColourCodeCell> colourCodeCells();

// "1.41" + " Bulid  " + the version row's bulid; each part empty without a
// version row (xt row with BH '9999').
QString aboutVersionLine(Database& db);

}  // namespace maintenance
