#pragma once

#include <QByteArray>
#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <string>
#include <string_view>

// Stops the run with a report when a property does not hold; libFuzzer keeps the input as a
// crash. `detail` is only built when the check fails.
#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            FuzzFailed(__FILE__, __LINE__, #condition, (detail));                                  \
        }                                                                                          \
    } while (false)

[[noreturn]] void FuzzFailed(const char* file, int line, const char* condition,
                             const std::string& detail);

// Readable forms of values for failure reports: printable ASCII as it is, anything else escaped
// (\xHH for bytes, \uHHHH for UTF-16 code units).
std::string Show(std::string_view bytes);
std::string Show(const QByteArray& bytes);
std::string Show(const QString& text);

// A text as a clerk might type or paste it, from at most `maxBytes` of the input. The first
// byte picks how the following ones are read:
//   Latin-1: one character per byte (ASCII, C1 controls, Latin-1 letters);
//   UTF-8: Qt's decoding, malformed sequences becoming U+FFFD;
//   UTF-16: pairs of bytes as code units, so unpaired surrogates and NULs occur;
//   palette: each byte picks one of a few characters the register's codec tells apart,
//            including those whose Windows-1252 bytes look like UTF-8 and a surrogate pair.
QString ConsumeText(FuzzedDataProvider& data, std::size_t maxBytes);

// `text` with each unpaired surrogate replaced by U+FFFD: what any encoding can carry of it.
QString WithoutUnpairedSurrogates(const QString& text);
