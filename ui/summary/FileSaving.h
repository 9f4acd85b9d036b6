#pragma once

#include <QString>

#include <functional>
#include <string_view>

class PrintPage;
class QWidget;

// Saving a file the clerk chose, whole or not at all: what is written goes to a temporary file
// beside the chosen one (QSaveFile), which takes the chosen name only once written whole. A
// failure (a folder gone, no permission, a full disk) leaves the name as it was, and a warning
// box owned by `owner` says which file and why. True when the file was saved. A new file is
// readable by its owner only (PrivateFiles.h); a file replaced keeps its mode.

bool SaveBytesToFile(QWidget* owner, const QString& path, std::string_view bytes);

// A printout into a PDF file of A4 pages: `print` lays it out on the open job and closes it.
bool SavePdfToFile(QWidget* owner, const QString& path, const QString& documentName,
                   const std::function<void(PrintPage&)>& print);
