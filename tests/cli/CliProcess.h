#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One run of the real tasvel-cli program, in the current working directory, with the per-user
// settings read from `configHome` (XDG_CONFIG_HOME).
struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray outBytes; // stdout exactly as written
};

CliResult RunCli(const QStringList& arguments, const QString& configHome,
                 const QByteArray& input = {});
