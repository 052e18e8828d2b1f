#pragma once

#include "record/sheet.h"

#include <QTest>

// Lets QCOMPARE print cells as (column, row).
Q_DECLARE_METATYPE(vimtally::CellPos)

namespace QTest {
template <> inline char* toString(const vimtally::CellPos& cell) {
    return qstrdup(QByteArray("(") + QByteArray::number(cell.col) + ", " +
                   QByteArray::number(cell.row) + ")");
}
} // namespace QTest
