#include "register/PrivateFiles.h"

#include <QDir>
#include <QFile>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool CreatePrivateFile(const QString& path) {
#ifdef _WIN32
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
#else
    // O_EXCL: never through a link someone else planted under the name.
    const int descriptor = ::open(QFile::encodeName(path).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0) {
        return false;
    }
    return ::close(descriptor) == 0;
#endif
}

bool MakePrivateFolder(const QString& path) {
#ifdef _WIN32
    return QDir().mkdir(path);
#else
    return ::mkdir(QFile::encodeName(path).constData(), S_IRWXU) == 0;
#endif
}

bool CopyToPrivateFile(const QString& source, const QString& target, QString& failure) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        failure = in.errorString();
        return false;
    }
    if (!CreatePrivateFile(target)) {
        failure = QStringLiteral("no se puede crear %1").arg(QDir::toNativeSeparators(target));
        return false;
    }
    QFile out(target);
    bool copied = out.open(QIODevice::WriteOnly);
    constexpr qint64 kChunk = 1 << 20;
    while (copied && !in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        copied = !(chunk.isEmpty() && in.error() != QFileDevice::NoError) &&
                 out.write(chunk) == chunk.size();
    }
    copied = copied && out.flush();
    if (!copied) {
        failure = out.error() != QFileDevice::NoError ? out.errorString() : in.errorString();
        out.close();
        QFile::remove(target);
    }
    return copied;
}
