/*
 * Opens the catalog's list, picker and editor windows and registers the first two as commands. The
 * picker and editor get their kind or mode as a tag before load, and no pointer to a window is
 * kept.
 */
#include <QApplication>

#include "app/commands.h"
#include "catalog/catalog_windows.h"

void openCatalogList() {
    auto* window = new CatalogListWindow;
    window->load(nullptr, true);
}

void openCatalogPicker(const QString& kind) {
    auto* window = new CatalogPickerWindow;
    window->setTag(kind);
    window->load(QApplication::activeWindow(), true);
}

void openCatalogEditor(const QString& mode) {
    auto* window = new CatalogEditorWindow;
    window->setTag(mode);
    window->load(QApplication::activeWindow(), true);
}

void registerCatalogCommands() {
    commands::set(Command::CatalogList, [] { openCatalogList(); });
    commands::set(Command::CatalogPicker, [](const QString& kind) { openCatalogPicker(kind); });
}
