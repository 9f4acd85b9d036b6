#include "ui/summary/FileSaving.h"

#include "printing/PdfFile.h"
#include "printing/PrintJob.h"
#include "register/PrivateFiles.h"
#include "ui/platform/DialogOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {

void ShowSaveFailure(QWidget* owner, const QString& path, const QString& reason) {
    // The system's words for a folder gone are the least clear to a clerk.
    const QDir folder = QFileInfo(path).absoluteDir();
    const QString why = folder.exists() ? reason
                                        : QStringLiteral("La carpeta %1 no existe.")
                                              .arg(QDir::toNativeSeparators(folder.path()));
    Dialogs().ShowMessageBox(owner,
                             QStringLiteral("No se pudo guardar el archivo %1.\n%2")
                                 .arg(QDir::toNativeSeparators(path), why),
                             {}, BoxStyle::Warning);
}

// Writes what `fill` gives into the file through a QSaveFile; false with the reason.
bool SaveWhole(const QString& path, const std::function<bool(QSaveFile&, QString&)>& fill,
               QString& reason) {
    // A QSaveFile gives a new file the default mode (every user may read it under the usual
    // umask) and a file it replaces that file's mode: so a new file is first made, empty, as its
    // owner's only, for the written one to take its place. An existing file keeps its mode.
    const bool made = !QFileInfo::exists(path) && CreatePrivateFile(path);
    const auto fail = [&](const QString& why) {
        reason = why;
        if (made) {
            QFile::remove(path);
        }
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(file.errorString());
    }
    if (!fill(file, reason)) {
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit()) {
        return fail(file.errorString());
    }
    return true;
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

// The PDF is drawn into a temporary file first: the PDF writer reports no failure of its own.
bool CopyFileInto(const QString& source, QSaveFile& target, QString& reason) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        reason = in.errorString();
        return false;
    }
    constexpr qint64 kChunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            reason = in.errorString();
            return false;
        }
        if (!WriteAll(target, chunk.constData(), chunk.size(), reason)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool SaveBytesToFile(QWidget* owner, const QString& path, std::string_view bytes) {
    QString reason;
    const bool saved = SaveWhole(
        path,
        [bytes](QSaveFile& file, QString& why) {
            return WriteAll(file, bytes.data(), static_cast<qint64>(bytes.size()), why);
        },
        reason);
    if (!saved) {
        ShowSaveFailure(owner, path, reason);
    }
    return saved;
}

bool SavePdfToFile(QWidget* owner, const QString& path, const QString& documentName,
                   const std::function<void(PrintPage&)>& print) {
    QTemporaryFile drawn(QDir::temp().filePath(QStringLiteral("tasvel-XXXXXX.pdf")));
    QString reason;
    bool saved = drawn.open();
    if (!saved) {
        reason = drawn.errorString();
    } else {
        drawn.close();
        PrintJob job;
        saved = job.OpenPdf(documentName, drawn.fileName());
        if (saved) {
            print(job);
        }
        job.Close();
        saved = saved && PdfFileIsWhole(drawn.fileName());
        if (!saved) {
            reason = QStringLiteral("No se pudo componer el PDF en %1.")
                         .arg(QDir::toNativeSeparators(QDir::tempPath()));
        }
    }
    saved = saved && SaveWhole(
                         path,
                         [&drawn](QSaveFile& file, QString& why) {
                             return CopyFileInto(drawn.fileName(), file, why);
                         },
                         reason);
    if (!saved) {
        ShowSaveFailure(owner, path, reason);
    }
    return saved;
}
