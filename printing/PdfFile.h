#pragma once

#include <QString>

// True when the file is a PDF written to its end: it closes with the end-of-file marker, which
// a file cut short by a full disk lacks.
bool PdfFileIsWhole(const QString& path);
