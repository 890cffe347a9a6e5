#pragma once
// Registers every window's commands with the main window's command registry
// (app/commands.h) and the main window with the login. Called once at start-up.
void registerProgramCommands();
