#pragma once
// Pieces shared by the main window's source files (frame, search, paging,
// detail pane); not part of the window's interface.
#include <QString>

namespace main_window_detail {

// The LIKE pattern that finds a view token in a comma-wrapped XS list.
inline QString viewPattern(const QString& token) {
    return QStringLiteral("%,") + token + QStringLiteral(",%");
}

}  // namespace main_window_detail
