/*
 * Turns a sub-table grid into marked text, finds cells that would break that text, and works out
 * drawing-folder paths. The functions keep no state, but a save depends on their order. It looks
 * for marks first, then settles the file paths, and packs the grids last so that replaced paths
 * are included.
 */
#include "editor/record_packing.h"

#include <QDir>

#include "data/subtables.h"
#include "platform/grid.h"
#include "platform/text.h"

namespace record_editor {

QString packSubTable(const Grid* grid) {
    if (!grid) return QString();
    QString packedText;
    for (int r = 1; r < grid->rowCount(); ++r) {
        QString row;
        QString joined;
        for (int c = 1; c < grid->columnCount(); ++c) {
            const QString cell = grid->cellText(r, c);
            row += packed::kCellMark + cell;
            joined += cell;
        }
        // A row is judged by its joined cells, so a single space is enough to keep it. Cells "1"
        // and "VCC" give "┲┱1┱VCC".
        if (joined.isEmpty()) continue;
        packedText += packed::kRowMark + row;
    }
    return packedText;
}

QString subTableTextToSave(const Grid* grid, const std::optional<FilledSubTable>& filled) {
    const QString packedNow = packSubTable(grid);
    // The comparison is with the snapshot, not the stored text: "┲┱1" shown with two stored
    // columns packs as "┲┱1┱" both times, so "┲┱1" is written back.
    if (filled && packedNow == filled->packedWhenFilled) return filled->stored;
    return packedNow;
}

std::optional<GridCell> findPackedMark(const Grid* grid) {
    if (!grid) return std::nullopt;
    for (int r = 1; r < grid->rowCount(); ++r)
        for (int c = 1; c < grid->columnCount(); ++c) {
            const QString cell = grid->cellText(r, c);
            if (cell.contains(packed::kRowMark) || cell.contains(packed::kCellMark)) return GridCell{r, c};
        }
    return std::nullopt;
}

QString pathSeparator() { return QString(QDir::separator()); }

QString drawingFolderText(const QString& setting) {
    if (setting.isEmpty() || setting.endsWith(pathSeparator())) return setting;
    return setting + pathSeparator();
}

QString drawingFolderLookupPath(const QString& setting) {
    // A lone separator is kept, since dropping it would leave an empty path.
    if (!setting.endsWith(pathSeparator()) || setting.size() == 1) return setting;
    const QString folder = setting.chopped(1);
    // "C:\" names a root whose lookup needs the separator.
    return folder.endsWith(QLatin1Char(':')) ? setting : folder;
}

bool liesOutsideFolder(const QString& path, const QString& folder) {
    if (text::removeAllSpaces(path).isEmpty()) return false;
    // The folder needs its final separator: "D:\tu\" does not match "D:\tu2\a.png", but "D:\tu"
    // would.
    return !path.startsWith(folder, Qt::CaseSensitive);
}

QString drawingFileName(const QString& path) {
    const int last = path.lastIndexOf(pathSeparator());
    return last < 0 ? path : path.mid(last + 1);
}

}  // namespace record_editor
