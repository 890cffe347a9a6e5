#pragma once
// The process entry and the hook through which the main window plugs into
// the login.
#include <functional>

class Window;

// Made by the login once it completes; the main window registers itself here.
void setMainWindowFactory(std::function<Window*()> factory);
std::function<Window*()> mainWindowFactory();

// Names the program "Quillmark", builds the program state, opens the login
// window and runs the message loop. Returns the exit code (0).
int runProgram();

// Ends the program from inside a handler: the message loop stops and
// runProgram returns code, after the remaining windows are destroyed and the
// program state is released.
void endProgram(int code);
// Tests: while a hook is set, endProgram calls it instead of stopping the
// message loop. An empty function removes the hook.
void setEndProgramHook(std::function<void(int code)> hook);

class QString;
// The maker's web address: sys.ini [网站] 地址 (settings::IniKey::MakerWebAddress),
// "" when absent (an empty address opens nothing). Works before the login has
// set AppState.iniPath.
QString makerWebAddress();
