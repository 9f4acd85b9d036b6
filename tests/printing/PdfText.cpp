/*
 * Runs poppler's pdftotext as a child process and returns what it prints: the text laid out as on
 * the page, or words with their bounding boxes parsed from its -bbox HTML. Both paths share
 * RunPdfToText, which yields nothing on a timeout, a crash or a nonzero exit. FindWord searches
 * the list that PdfWords builds.
 */
#include "tests/printing/PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

std::optional<QString> RunPdfToText(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    // The process gets up to 60 seconds; one that hangs is treated as a failed read.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString DecodeEntities(QString text) {
    // &amp; is decoded last, so "&amp;lt;" becomes "&lt;" and not "<": each entity is decoded only
    // once.
    return text.replace("&lt;", "<")
        .replace("&gt;", ">")
        .replace("&quot;", "\"")
        .replace("&#39;", "'")
        .replace("&amp;", "&");
}

} // namespace

bool HavePdfToText() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

std::optional<QString> PdfToText(const QString& pdfPath) {
    // The "-" output name sends the text to standard output, where RunPdfToText reads it. -layout
    // keeps each row's columns on one line.
    return RunPdfToText({QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                         pdfPath, QStringLiteral("-")});
}

std::vector<PdfWord> PdfWords(const QString& pdfPath) {
    std::vector<PdfWord> words;
    const std::optional<QString> html =
        RunPdfToText({QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                      pdfPath, QStringLiteral("-")});
    if (!html) {
        return words;
    }
    // Each match is either a page opening or one word element, so the two are read in document
    // order.
    static const QRegularExpression token(QStringLiteral(
        R"re(<page\b|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    // The counter starts at 0 and rises at each <page>, so words are numbered from 1: a word
    // before the second <page> gets 1.
    int page = 0;
    for (const QRegularExpressionMatch& m : token.globalMatch(*html)) {
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        const double xMin = m.captured(1).toDouble();
        const double yMin = m.captured(2).toDouble();
        words.push_back({DecodeEntities(m.captured(5)),
                         QRectF(QPointF(xMin, yMin),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                         page});
    }
    return words;
}

const PdfWord* FindWord(const std::vector<PdfWord>& words, const QString& text) {
    for (const PdfWord& word : words) {
        if (word.text == text) {
            return &word;
        }
    }
    return nullptr;
}
