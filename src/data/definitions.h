#pragma once
// Typed rows of the tables that describe the data: libraries (klb), column
// definitions (dylm) and catalog items (dqxh), with their loaders. A loader
// runs "select * from <table>" + the condition it is given (conditions carry
// bound values and their own ORDER BY, or none where no order is wanted) and
// returns nullopt when the statement fails; the caller reports the failure
// (reportDatabaseError) with its own context, as each window does.
#include <QList>
#include <QString>
#include <optional>

#include "data/database.h"

// A row of klb.
struct Library {
    int id = 0;
    QString name;      // MC
    QString kmc;       // KMC: "-1" marks the overview library
    QString shown;     // XT: "1" = shown as a tab
    QString order;     // PX as text
    bool isOverview() const { return kmc == QStringLiteral("-1"); }
};

// A row of dylm.
struct ColumnDefinition {
    int id = 0;
    QString libraryId;      // KID
    QString column;         // LM: the record column
    QString builtInCaption; // MC
    QString caption;        // SZMC
    QString viewTokens;     // XS: tokens framed by commas
    QString marks;          // LPZ: "*" grid/editor, "@" detail pane
    QString width;          // LK
    QString order;          // PX as text
    QString boxHeight;      // DYXS
    // XS holds "," + token + ",".
    bool hasToken(const QString& token) const;
};

// Catalog kinds (dqxh.LBBM).
namespace catalog_kind {
inline const QString kBrand = QStringLiteral("1001");
inline const QString kCategory = QStringLiteral("1002");
inline const QString kModel = QStringLiteral("1003");
}  // namespace catalog_kind

// A row of dqxh.
struct CatalogItem {
    int id = 0;
    QString kind;      // LBBM
    QString name;      // MC
    QString mnemonic;  // SPYM
    QString remark;    // BZ
    QString order;     // PX as text ("" when never moved)
    QString deleted;   // SC
    QString brand;     // PP
    QString category;  // LB
};

// The LIKE pattern that finds a view token in XS: "%," + token + ",%".
QString viewTokenPattern(const QString& token);

// Conditions the windows share (text with "?" per value, values bound).
namespace definition_condition {
// KID = library and XS holds token; ordered by PX when ordered is true.
BoundCondition withToken(const QString& libraryId, const QString& token, bool ordered);
// The record editor's fields: KID = library, XS holds the library's own
// token, LPZ holds the grid mark "*", LM neither "KID" nor "BZ"; by PX.
BoundCondition editorFields(const QString& libraryId);
}  // namespace definition_condition

std::optional<QList<Library>> loadLibraries(Database& db, const BoundCondition& condition);
std::optional<QList<ColumnDefinition>> loadColumnDefinitions(Database& db, const BoundCondition& condition);
std::optional<QList<CatalogItem>> loadCatalogItems(Database& db, const BoundCondition& condition);

// Every column of one record table, as the table itself declares them
// (PRAGMA table_info); nullopt when the table cannot be read. A column name
// from dylm.LM goes into SQL only when it is one of these.
std::optional<QStringList> recordTableColumns(Database& db, const QString& table);

// The record columns (LM) of definitions in their order, when each is a
// column of recordTable (exact spelling). Otherwise nullopt, with *unknown
// set to the first name that is not one ("" when the table's columns could
// not be read).
std::optional<QStringList> checkedRecordColumns(Database& db, const QString& recordTable,
                                                const QList<ColumnDefinition>& definitions,
                                                QString* unknown = nullptr);
