/*
 * Connects Command::EditRecord to the record editor: the command's mode text becomes the window's
 * tag, and the window is centred and then loaded with the main window as its owner.
 */
#include "editor/editor_commands.h"

#include <QGuiApplication>
#include <QScreen>

#include "app/commands.h"
#include "browse/main_window.h"
#include "editor/record_editor_window.h"

void registerEditorCommands() {
    commands::set(Command::EditRecord, [](const QString& mode) { openRecordEditor(mode); });
}

void openRecordEditor(const QString& mode) {
    auto* editor = new RecordEditorWindow;
    // Set before load, because prepareRecordEditor reads the mode from the tag when the window is
    // created.
    editor->setTag(mode);
    MainWindow* owner = MainWindow::openWindow();
    // Over the middle of the main window, or of the screen without one.
    const QRect area = owner ? owner->frameGeometry()
                             : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                 : QRect(0, 0, 1024, 768));
    editor->move(area.center() - QPoint(editor->width() / 2, editor->height() / 2));
    editor->load(owner, true);
}
