#pragma once
// The program-wide state: the one connection, the settings list, the shared
// record set, the ini path, the main window's search and paging state, the
// record editor's field controls and the values windows hand each other.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "data/database.h"

struct AppState {
    std::unique_ptr<Database> database;
    std::unique_ptr<RecordSet> sharedQuery;
    std::unique_ptr<TableCursor> tableCursor;
    // The settings fields; field n (counting from 1) is settings[n - 1].
    QStringList settings;
    QString iniPath;
    int currentLibraryId = 0;
    QString recordTable;
    BoundCondition searchClause;
    int pageOffset = 0;
    QStringList gridFields;
    QStringList listFields;
    QList<QPointer<QWidget>> fieldLabels;
    QList<QPointer<QWidget>> fieldEditors;

    // Values handed between windows.
    QString editLibraryId;
    QString editRecordId;
    QString editTable;
    QString pickedName;
    QString catalogEntryId;
    QString catalogKind;
    QString columnViewKey;
    QString columnLibraryId;
    QString columnViewMarker;
    QString drawingPath;
    QString tipsPage;

    // Settings field n (from 1); "" when the list is shorter.
    QString setting(int n) const { return n >= 1 && n <= settings.size() ? settings[n - 1] : QString(); }
    Database& db() { return *database; }
};

AppState& appState();

// Makes the empty settings list, the connection object (not open), the table
// cursor, the shared record set and the empty lists.
void initializeAppState();
// Frees every text and list and destroys the three database objects (closing
// the connection when it is open). Tolerates fields never set; runs once.
void releaseAppState();
