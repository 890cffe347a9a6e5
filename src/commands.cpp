/*
 * Gives the program its main window factory and registers the commands of the editor, config,
 * catalog and maintenance folders, all from one call.
 */
#include "commands.h"

#include "app/program.h"
#include "browse/main_window.h"
#include "editor/editor_commands.h"
#include "config/config_commands.h"
#include "catalog/catalog_windows.h"
#include "maintenance/maintenance_commands.h"

// One line per window folder.
void registerProgramCommands() {
    setMainWindowFactory([] { return new MainWindow; });
    registerEditorCommands();
    registerConfigCommands();
    registerCatalogCommands();
    registerMaintenanceCommands();
}
