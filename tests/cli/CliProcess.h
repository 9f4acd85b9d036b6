#pragma once

#include <QByteArray>
#include <QMap>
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

// Environment variables set for a run; an empty value removes the variable.
using CliEnvironment = QMap<QString, QString>;

CliResult RunCli(const QStringList& arguments, const QString& configHome,
                 const QByteArray& input = {}, const CliEnvironment& environment = {},
                 const QString& program = QStringLiteral(TASVEL_CLI_PATH));
