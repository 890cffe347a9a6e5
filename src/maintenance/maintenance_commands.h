#pragma once
// Registers the maintenance and reference commands with the main window's
// command registry: backup, restore, compaction, upgrade, the repair tips
// pages and the about window.
void registerMaintenanceCommands();
