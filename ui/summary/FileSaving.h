#pragma once

#include <QString>

#include <functional>
#include <string_view>

class PrintPage;
class QWidget;

// Saving a file the clerk chose, whole or not at all: what is written goes to a new file of the
// owner's only beside the chosen one, which takes the chosen name only once written whole
// (WholeFileWriter, PrivateFiles.h). A failure (a folder gone, a folder others may write to, no
// permission, a full disk) leaves the name as it was, and a warning box owned by `owner` says
// which file and why. True when the file was saved. A file replaced gives the new one its mode;
// a symbolic link under the name is replaced, never written through.

bool SaveBytesToFile(QWidget* owner, const QString& path, std::string_view bytes);

// A printout into a PDF file of A4 pages: `print` lays it out on the open job and closes it.
bool SavePdfToFile(QWidget* owner, const QString& path, const QString& documentName,
                   const std::function<void(PrintPage&)>& print);
