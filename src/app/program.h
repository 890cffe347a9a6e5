#pragma once
// The process entry and the hook through which the main window plugs into
// the login.
#include <functional>

class Window;

// Made by the login once it completes; the main window registers itself here.
void setMainWindowFactory(std::function<Window*()> factory);
std::function<Window*()> mainWindowFactory();

// Builds the program state, opens the login window and runs the message loop.
// Returns the exit code (0).
int runProgram();

class QString;
// The maker's web address: sys.ini [网站] 地址 in the run directory, "" when
// absent (an empty address opens nothing).
QString makerWebAddress();
