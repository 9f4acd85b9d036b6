// Writes a register of generated stays for benchmarks and trials:
//   make_register OUTPUT.nxd [COUNT=1000000] [SEED=1]
#include "bench/cli/RegisterGenerator.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <charconv>
#include <cstdio>
#include <cstring>

// Accepts only a string that is a number from end to end. "12x" fails because stop is not at end,
// "" fails because stop equals text, and a value beyond Number's range fails with an error code.
template <typename Number> bool ReadNumber(const char* text, Number& value) {
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    return error == std::errc{} && stop == end && stop != text;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Takes one to three arguments after the program name. A usage error exits with 2; a failure
    // while writing exits with 1.
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "Uso: make_register SALIDA.nxd [ESTANCIAS=1000000] [SEMILLA=1]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    std::int64_t count = 1000000;
    std::uint64_t seed = 1;
    // Each value is parsed only if it was given, so missing ones keep the defaults. A negative
    // count is rejected after parsing.
    if ((argc > 2 && !ReadNumber(argv[2], count)) || (argc > 3 && !ReadNumber(argv[3], seed)) ||
        count < 0) {
        std::fprintf(stderr, "make_register: ESTANCIAS y SEMILLA son números\n");
        return 2;
    }
    // Refuses an existing file, so generated stays are never added to a register that is already
    // there.
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "make_register: %s ya existe\n", argv[1]);
        return 1;
    }
    QString error;
    if (!WriteGeneratedRegister(path, count, seed, error)) {
        std::fprintf(stderr, "make_register: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
