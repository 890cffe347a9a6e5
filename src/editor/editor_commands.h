#pragma once
// How the main window's record commands reach the record editor.
#include <QString>

// Registers the editor for Command::EditRecord.
void registerEditorCommands();
// Opens the record editor modally in mode "新增", "修改" or "复制", with the
// values the command has written into AppState; returns when it closes.
void openRecordEditor(const QString& mode);
