#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// A fault of the register file "datos.nxd" in the working directory, which a test brings about
// and ends while a program works on the file. Faults of the process (a file-size limit) reach
// the processes it starts afterwards too.
class RegisterFault {
  public:
    virtual ~RegisterFault() = default;
    // Runs once the register exists with its stays, before the program opens it; the reason
    // when the fault cannot be made here. May move the register and the working directory.
    virtual std::optional<std::string> Prepare(const QString& directory) = 0;
    virtual void Engage() = 0;
    virtual void Release() = 0;
    // SQLite's text for a statement that fails under the fault.
    virtual QString Message() const = 0;
    // Whether reading fails too, not only writing.
    virtual bool BlocksReading() const { return false; }
    // Whether a write succeeds again once the fault is over, on the connection already open.
    virtual bool RetrySucceeds() const { return true; }
};

struct RegisterFaultCase {
    const char* name;
    std::function<std::unique_ptr<RegisterFault>()> make;
};

inline void PrintTo(const RegisterFaultCase& fault, std::ostream* out) {
    *out << fault.name;
}

// Another program writing, another program holding the file exclusively, a full disk, a
// file-size limit, a read-only file system.
const std::vector<RegisterFaultCase>& RegisterFaultCases();
