#include "ui/summary/FileSaving.h"

#include "printing/PdfFile.h"
#include "printing/PrintJob.h"
#include "register/PrivateFiles.h"
#include "ui/platform/DialogOps.h"

#include <QDir>
#include <QFileInfo>

namespace {

void ShowSaveFailure(QWidget* owner, const QString& path, const QString& reason) {
    // The system's words for a folder gone are the least clear to a clerk.
    const QDir folder = QFileInfo(path).absoluteDir();
    QString why = folder.exists() ? reason
                                  : QStringLiteral("La carpeta %1 no existe.")
                                        .arg(QDir::toNativeSeparators(folder.path()));
    if (!why.isEmpty()) {
        why[0] = why[0].toUpper();
    }
    Dialogs().ShowMessageBox(owner,
                             QStringLiteral("No se pudo guardar el archivo %1.\n%2")
                                 .arg(QDir::toNativeSeparators(path), why),
                             {}, BoxStyle::Warning);
}

// Writes what `fill` gives into a new private file that takes the chosen name once whole;
// false with the reason.
bool SaveWhole(const QString& path, const std::function<bool(WholeFileWriter&, QString&)>& fill,
               QString& reason) {
    WholeFileWriter file;
    return file.Begin(path, reason) && fill(file, reason) && file.Commit(reason);
}

bool WriteAll(QIODevice& device, const char* data, qint64 size, QString& reason) {
    while (size > 0) {
        const qint64 written = device.write(data, size);
        if (written <= 0) {
            reason = device.errorString();
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

bool SaveBytesToFile(QWidget* owner, const QString& path, std::string_view bytes) {
    QString reason;
    const bool saved = SaveWhole(
        path,
        [bytes](WholeFileWriter& file, QString& why) {
            return WriteAll(file.File(), bytes.data(), static_cast<qint64>(bytes.size()), why);
        },
        reason);
    if (!saved) {
        ShowSaveFailure(owner, path, reason);
    }
    return saved;
}

bool SavePdfToFile(QWidget* owner, const QString& path, const QString& documentName,
                   const std::function<void(PrintPage&)>& print) {
    QString reason;
    const bool saved = SaveWhole(
        path,
        [&](WholeFileWriter& file, QString& why) {
            // The PDF writer writes to a file name and reports no failure of its own: it draws
            // into the private file, whose folder nobody else may rename files in, and the file
            // is then checked for its end.
            file.File().close();
            PrintJob job;
            const bool opened = job.OpenPdf(documentName, file.TemporaryPath());
            if (opened) {
                print(job);
            }
            job.Close();
            if (!opened || !PdfFileIsWhole(file.TemporaryPath())) {
                why = QStringLiteral("No se pudo componer el PDF.");
                return false;
            }
            return true;
        },
        reason);
    if (!saved) {
        ShowSaveFailure(owner, path, reason);
    }
    return saved;
}
