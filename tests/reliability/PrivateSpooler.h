#pragma once

#include <QProcess>
#include <QString>

#include <optional>
#include <string>

// A CUPS scheduler of the test's own: its own configuration, spool and socket under a temporary
// folder, so the machine's spooler and printers are never touched. Programs reach it through
// CUPS_SERVER. Stopped when destroyed.
class PrivateSpooler {
  public:
    // Why none can be started here (not root, cupsd or lpadmin missing), or nothing.
    static std::optional<std::string> Unavailable();

    // Works in `folder`, which it opens to every user (the scheduler's own user reads from it):
    // a folder of its own, not one inside a private temporary folder.
    explicit PrivateSpooler(const QString& folder);
    ~PrivateSpooler();
    PrivateSpooler(const PrivateSpooler&) = delete;
    PrivateSpooler& operator=(const PrivateSpooler&) = delete;

    // Empty once the scheduler runs; otherwise what went wrong.
    const std::string& Failure() const { return failure_; }
    QString Socket() const { return folder_ + "/cups.sock"; }

    // A queue that writes each job as a PDF file to `pdfPath`, made the default printer; the
    // reason when it cannot be made.
    std::optional<std::string> AddDefaultPdfQueue(const QString& queue, const QString& pdfPath);
    bool RemoveQueue(const QString& queue);
    // Ends the scheduler, as when the spooler service stops.
    void Stop();
    bool Running() const;
    // The scheduler's error log, to explain a job that never came out.
    QString ErrorLog() const;

  private:
    struct ToolRun {
        bool ok;
        QString output;
    };
    ToolRun Tool(const QStringList& arguments) const;
    std::optional<std::string> Admin(const QStringList& arguments) const;

    QString folder_;
    QProcess scheduler_;
    std::string failure_;
};
