#include "app/app_state.h"

AppState& appState() {
    static AppState state;
    return state;
}

void initializeAppState() {
    AppState& s = appState();
    s.settings.clear();
    s.database = std::make_unique<Database>();
    s.tableCursor = std::make_unique<TableCursor>();
    s.listFields.clear();
    s.sharedQuery = std::make_unique<RecordSet>();
    s.gridFields.clear();
    s.fieldLabels.clear();
    s.fieldEditors.clear();
}

void releaseAppState() {
    AppState& s = appState();
    // The record sets hold no statement of the connection, but they go
    // first all the same; destroying the Database closes the file if it is
    // still open, and a connection never opened is simply dropped.
    s.sharedQuery.reset();
    s.tableCursor.reset();
    s.database.reset();
    // Every other field back to its empty start; running this again is harmless.
    s = AppState();
}
