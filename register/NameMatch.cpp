#include "register/NameMatch.h"

#include "register/RegisterText.h"

#include <algorithm>

namespace {

char32_t FoldAscii(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

char FoldAsciiByte(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether `text` holds `piece` (ASCII, no wildcards), ASCII letters in any case. A stored text's
// ASCII bytes are its ASCII characters, whichever way it is stored: every other character
// is stored in bytes from 0x80 up, in Windows-1252 as in UTF-8, and so never matches one of
// `piece`.
bool ContainsAsciiFolded(std::string_view text, std::string_view piece) {
    if (piece.size() > text.size()) {
        return false;
    }
    const std::size_t last = text.size() - piece.size();
    for (std::size_t start = 0; start <= last; ++start) {
        std::size_t i = 0;
        while (i < piece.size() && FoldAsciiByte(text[start + i]) == FoldAsciiByte(piece[i])) {
            ++i;
        }
        if (i == piece.size()) {
            return true;
        }
    }
    return false;
}

} // namespace

QString NameFilterPattern(QStringView name) {
    QString pattern;
    pattern.reserve(name.size() + 2);
    return pattern.append(u'%').append(name).append(u'%');
}

QByteArray FoldAsciiCapitals(QByteArray bytes) {
    for (char& byte : bytes) {
        byte = FoldAsciiByte(byte);
    }
    return bytes;
}

LikePattern::LikePattern(std::string_view bytes) : bytes_(bytes) {
    DecodeRegisterCodePoints(bytes, codePoints_);
    if (bytes.size() >= 2 && bytes.front() == '%' && bytes.back() == '%' && IsAscii(bytes)) {
        const std::string_view piece = bytes.substr(1, bytes.size() - 2);
        if (piece.find_first_of("%_") == std::string_view::npos) {
            containedAscii_.emplace(piece);
        }
    }
}

LikePattern LikePattern::OfNameFilter(QStringView name) {
    const QByteArray bytes = EncodeRegisterText(NameFilterPattern(name));
    return LikePattern(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool LikePattern::Matches(std::string_view text) const {
    if (containedAscii_) {
        return ContainsAsciiFolded(text, *containedAscii_);
    }
    DecodeRegisterCodePoints(text, decoded_);
    return LikeMatches(codePoints_, decoded_);
}

bool LikeMatches(std::u32string_view pattern, std::u32string_view text) {
    constexpr std::size_t kNone = std::u32string_view::npos;
    std::size_t p = 0, t = 0;
    // Where to resume after the last "%" when a later piece fails to match.
    std::size_t resumePattern = kNone, resumeText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == U'%') {
            resumePattern = ++p;
            resumeText = t;
        } else if (p < pattern.size() &&
                   (pattern[p] == U'_' || FoldAscii(pattern[p]) == FoldAscii(text[t]))) {
            ++p;
            ++t;
        } else if (resumePattern != kNone) {
            p = resumePattern;
            t = ++resumeText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'%') {
        ++p;
    }
    return p == pattern.size();
}
