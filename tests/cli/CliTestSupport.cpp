/*
 * Splits output at line ends, dropping the empty piece after the final one.
 */
#include "tests/cli/CliTestSupport.h"

QStringList OutputLines(const QString& out) {
    QStringList lines = out.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}
