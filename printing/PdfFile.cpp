/*
 * A file that cannot be opened or is empty fails; otherwise only its last 1024 bytes are searched
 * for the end marker.
 */
#include "printing/PdfFile.h"

#include <QFile>

#include <algorithm>

bool PdfFileIsWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        return false;
    }
    constexpr qint64 kTail = 1024;
    file.seek(std::max<qint64>(0, file.size() - kTail));
    return file.read(kTail).contains("%%EOF");
}
