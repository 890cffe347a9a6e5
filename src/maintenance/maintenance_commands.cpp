/*
 * Fills the command registry with one lambda for each maintenance and reference command. The
 * lambdas look things up when the command runs, not at registration, so the upgrade window's owner
 * is whichever window is active at that moment.
 */
#include "maintenance/maintenance_commands.h"

#include <QApplication>

#include "app/app_state.h"
#include "app/commands.h"
#include "maintenance/database_file.h"
#include "maintenance/reference_windows.h"
#include "maintenance/upgrade_window.h"

void registerMaintenanceCommands() {
    commands::set(Command::BackUpDatabase, std::function<void()>([] { maintenance::backUpDatabase(); }));
    commands::set(Command::RestoreDatabase, std::function<void()>([] { maintenance::restoreDatabase(); }));
    commands::set(Command::CompactDatabase, std::function<void()>([] { maintenance::compactDatabase(); }));
    commands::set(Command::Upgrade, std::function<void()>([] { openUpgradeWindow(QApplication::activeWindow()); }));
    commands::set(Command::RepairWebSites, std::function<void()>([] {
                      // Set before the window opens, because RepairTipsWindow::onCreated reads
                      // tipsPage to choose its page and caption.
                      appState().tipsPage = QStringLiteral("网站");
                      openRepairTipsWindow();
                  }));
    commands::set(Command::ColourCode, std::function<void()>([] {
                      appState().tipsPage = QStringLiteral("色环电阻阻值");
                      openRepairTipsWindow();
                  }));
    commands::set(Command::About, std::function<void()>([] { openAboutWindow(); }));
}
