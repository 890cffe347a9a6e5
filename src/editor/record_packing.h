#pragma once
// What saving a record needs beside the window: packing an editor grid into
// its text column, finding a cell that would break the packed form, and the
// drawing-folder rules.
#include <QString>
#include <optional>

class Grid;

namespace record_editor {

// Rows 1 to the last, cells 1 to the last (column 0 is never stored); a row
// whose stored cells are all empty is left out; every other row is "┲"
// followed by "┱" + text for each stored cell. All rows left out: "".
QString packSubTable(const Grid* grid);

// A sub-table grid as the editor filled it from the record: the column's
// stored text and the grid packed right after filling.
struct FilledSubTable {
    QString stored;
    QString packedWhenFilled;
};
// The text a save writes for a grid: the stored text while the grid still
// packs as it did when filled (so that stored text the grid could not show
// whole survives a save that did not touch the grid); otherwise, and for a
// grid not filled from a record, the grid packed.
QString subTableTextToSave(const Grid* grid, const std::optional<FilledSubTable>& filled);

struct GridCell {
    int row = 0;
    int column = 0;
};
// The first stored cell (top to bottom, left to right) whose text holds a
// row or cell mark; such a text would split into extra rows or cells when
// the record is read again.
std::optional<GridCell> findPackedMark(const Grid* grid);

// The platform's path separator.
QString pathSeparator();
// The drawing folder setting as the folder text the save compares and copies
// with: the setting with a final separator (added when it has none); "" for
// an empty setting.
QString drawingFolderText(const QString& setting);
// The path looked up to see whether the folder exists: the setting without
// its final separator, dropped only when there is one (a root stays whole).
QString drawingFolderLookupPath(const QString& setting);
// True when path does not start with folder (exactly, letter case counting)
// and is not blank.
bool liesOutsideFolder(const QString& path, const QString& folder);
// The part of path after its last separator; the whole path without one.
QString drawingFileName(const QString& path);

}  // namespace record_editor
