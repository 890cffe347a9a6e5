/*
 * Binds three Command values to the functions that open these windows, so a caller needs the
 * command and not the window's header.
 */
#include "config/config_commands.h"

#include "app/commands.h"
#include "config/column_layout_window.h"
#include "config/settings_window.h"

void registerConfigCommands() {
    commands::set(Command::Settings, std::function<void()>(openSettingsWindow));
    commands::set(Command::GridColumnLayout, std::function<void()>(openGridColumnLayout));
    commands::set(Command::DetailColumnLayout, std::function<void()>(openDetailColumnLayout));
}
