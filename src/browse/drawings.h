#pragma once
// The record's drawings: one opens the viewer at once, two or more are listed
// in the drawing list window.
class Grid;
class Window;

// The click of "看图  ": reads the current row's record ID (the grid's hidden
// last column) and shows that record's drawings from AppState.recordTable.
// Nothing happens when there is no current row or no drawing.
void viewRecordDrawings(Window* mainWindow, Grid* recordGrid);
