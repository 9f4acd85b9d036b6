// The default printer disappearing while the window runs: saving goes on, receipts simply stop
// coming out, and nothing is shown.
#include "tests/reliability/ReliabilityFixture.h"
#include "ui/records/RecordListActions.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

TEST_F(StaysWindowTest, TheDefaultPrinterVanishingBetweenTwoReceiptsStopsOnlyThePrinting) {
    StoreEstablishment();
    StoreSettings({{"imprimir", 1}});
    Start();
    const auto save = [&](const QString& ref) {
        FillStay(ref, "Ana", "2");
        Calcular();
        Guardar();
    };

    save("P-1");
    ASSERT_EQ(printer_.Printouts().size(), 1u);

    printer_.SetNoDefaultPrinter();
    save("P-2");
    EXPECT_EQ(printer_.OpenRequests(), 2) << "the second receipt was asked for";
    EXPECT_EQ(printer_.Printouts().size(), 1u);
    EXPECT_TRUE(ops_.Boxes().empty());
    EXPECT_EQ(FileRows().size(), 2u);
    EXPECT_EQ(ListRows().size(), 2u);
    EXPECT_EQ(Edit(CTasvelDlg::kReferenceEdit)->text(), "") << "cleared for the next guest";

    // Reprinting from the list neither prints nor shows anything; the window goes on working.
    SelectRow(0);
    ops_.QueueMenuChoice(kMenuImprimir);
    RightClickRow(0);
    EXPECT_EQ(printer_.Printouts().size(), 1u);
    save("P-3");
    EXPECT_EQ(FileRows().size(), 3u);
    EXPECT_TRUE(ops_.Boxes().empty());
}

} // namespace
