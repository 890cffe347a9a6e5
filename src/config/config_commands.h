#pragma once
// Registers the configuration windows with the main window's commands:
// "系统设置" (also asked for by the record editor's save), "列调整" and
// "显示项目调整".
void registerConfigCommands();
