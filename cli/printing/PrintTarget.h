#pragma once

#include "printing/PrintPage.h"
#include "register/PrivateFiles.h"

#include <QString>

#include <memory>
#include <optional>

class CommandInput;

// Where a command's printout goes: the default printer, or with --pdf a PDF file of A4 pages.
// Unlike the desktop program, a printout that goes nowhere is reported: no default printer,
// a file that cannot be written, a file left unfinished.
class PrintTarget {
  public:
    // The PDF file --pdf names, checked by its option; without it, the printer.
    explicit PrintTarget(const CommandInput& input);
    ~PrintTarget(); // leaves nothing of a PDF file it started and did not finish
    PrintTarget(const PrintTarget&) = delete;
    PrintTarget& operator=(const PrintTarget&) = delete;

    bool IsPdf() const { return pdfPath_.has_value(); }

    // Starts the document with its first page. False with the reason when there is no default
    // printer or the PDF file cannot be written; `what` names the printout in the message
    // ("el recibo").
    bool Open(const QString& documentName, const QString& what, QString& failure);
    // The open job; the printouts end it themselves.
    PrintPage& Page() { return *page_; }
    // After the printout: for a PDF file, whether it was written whole; else it is removed.
    bool Finish(QString& failure);

  private:
    void Discard();

    std::optional<QString> pdfPath_;
    WholeFileWriter file_; // the PDF file, named once written whole
    std::unique_ptr<PrintPage> page_;
};
