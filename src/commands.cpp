#include "commands.h"

#include "app/program.h"
#include "browse/main_window.h"
#include "catalog/catalog_windows.h"

// One line per window folder.
void registerProgramCommands() {
    setMainWindowFactory([] { return new MainWindow; });
    registerCatalogCommands();
}
