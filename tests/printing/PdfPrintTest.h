#pragma once

#include "core/Clock.h"
#include "tests/printing/PdfText.h"
#include "tests/printing/StoredEstablishment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

// Printing into PDF files read back with pdftotext: at 09:05 on 3 July 2016, for a cruise ship
// whose details hold the letters a PDF must keep (ñ, €), in a temporary directory.
class PdfPrintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HavePdfToText()) {
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        }
        SetClockForTesting([] { return LocalDateTime{MakeDate(2016, 7, 3), 9, 5, 0}; });
        StoredEstablishment{18, "Crucero Niña € 2016", "Moll de Paraires, s/n", "07015 Palma",
                            "A07999999"}
            .Store();
    }
    void TearDown() override { SetClockForTesting({}); }

    ScopedTestDirectory dir;
};
