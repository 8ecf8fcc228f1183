/*
 * Maps a navigation key to the highlight's new row, kept within 0 to rows - 1. Any other key, or
 * an empty list, gives -1.
 */
#include "windows/glossary/qt/dialog_table_keys.h"

#include <QKeyEvent>

#include <algorithm>

namespace qx {

int Dialog_List_Key_Row(int key, int row, int rows, int page_rows)
{
    if (rows <= 0)
        return -1;
    // A page_rows of zero or less still pages by one row.
    const int page = std::max(1, page_rows);
    switch (key) {
    case Qt::Key_PageUp: return std::max(0, row - page);
    case Qt::Key_PageDown: return std::min(rows - 1, row + page);
    case Qt::Key_Home: return 0;
    case Qt::Key_End: return rows - 1;
    case Qt::Key_Up: return std::max(0, row - 1);
    case Qt::Key_Down: return std::min(rows - 1, row + 1);
    default: return -1;
    }
}

}  // namespace qx
