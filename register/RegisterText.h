#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// The register's text columns hold Windows-1252, one byte per character, as every existing
// register does. A text Windows-1252 cannot hold is stored as UTF-8 instead, and a stored value
// that is valid UTF-8 with at least one multi-byte sequence reads back as UTF-8. Encoding picks
// UTF-8 also when the Windows-1252 bytes would themselves look like such UTF-8 ("Ã±"), so every
// text reads back exactly as it was written. Embedded NUL characters are kept.

// The bytes to store for `text`. Unpaired surrogates, which no encoding can carry, become U+FFFD.
QByteArray EncodeRegisterText(QStringView text);

// The text of stored bytes.
QString DecodeRegisterText(const char* bytes, qsizetype size);
inline QString DecodeRegisterText(std::string_view bytes) {
    return DecodeRegisterText(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The UTF-8 of the text of stored bytes, the same bytes QString's UTF-8 of DecodeRegisterText
// gives: the stored bytes themselves when they are ASCII or UTF-8, else `scratch` filled with
// the conversion of their Windows-1252.
std::string_view RegisterTextUtf8(std::string_view bytes, std::string& scratch);

// The same decoding into code points, replacing the contents of `out`.
void DecodeRegisterCodePoints(std::string_view bytes, std::u32string& out);
