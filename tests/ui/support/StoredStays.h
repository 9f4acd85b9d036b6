#pragma once

#include "register/RecordId.h"
#include "register/StayRecord.h"
#include "register/file/FileStayRegister.h"
#include "tests/support/QStringPrint.h"
#include "tests/support/ScriptedDialogOps.h"
#include "tests/support/TempDir.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <string>

// A stay with the given texts, dates, persons and figures.
StayRecord Stay(const QString& ref, const QString& nombre, CalendarDate llegada,
                CalendarDate salida, std::int32_t pax = 2, double bruto = 12.5, double iva = 1.25,
                double total = 13.75);

// A fresh register "datos.nxd" in a temporary working directory, opened with table base, and
// scripted dialog operations.
class StoredStaysTest : public ::testing::Test {
  protected:
    void SetUp() override;

    // Stores the stay and gives its id.
    RecordId Store(const StayRecord& stay);
    // Runs SQL of the test's own; a failure fails the test.
    void Sql(const std::string& sql);
    // The values of one stored stay as the register delivers them ("<NULL>" for NULL), in the
    // order of the selected columns; empty when the stay is not stored.
    QStringList Stored(RecordId id, const std::string& columns = "ref,nombre");
    int StoredCount();

    ScopedTestDirectory dir_;
    FileStayRegister register_;
    RegisterDatabase& db_ = register_.Connection();
    ScriptedDialogOps ops_;
};
