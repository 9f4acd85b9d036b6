// The default printer disappearing while the window runs: saving goes on, receipts stop coming
// out, and the clerk is told once in a box, then on the status bar.
#include "tests/reliability/ReliabilityFixture.h"
#include "ui/records/RecordListActions.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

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
    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    save("P-2");
    EXPECT_EQ(printer_.OpenRequests(), 2) << "the second receipt was asked for";
    EXPECT_EQ(printer_.Printouts().size(), 1u);
    ASSERT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_TRUE(ops_.Boxes()[0].text.contains("P-2 (Ana)"));
    EXPECT_EQ(FileRows().size(), 2u);
    EXPECT_EQ(ListRows().size(), 2u);
    EXPECT_EQ(Edit("referenceEdit")->text(), "") << "cleared for the next guest";

    // Reprinting from the list prints nothing and is said on the status bar; the window goes on
    // working.
    SelectRow(0);
    ops_.QueueMenuChoice(kMenuImprimir);
    RightClickRow(0);
    EXPECT_EQ(printer_.Printouts().size(), 1u);
    EXPECT_TRUE(Window().StatusBar()->currentMessage().contains("P-1 (Ana)"));
    save("P-3");
    EXPECT_EQ(FileRows().size(), 3u);
    EXPECT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_TRUE(Window().StatusBar()->currentMessage().contains("P-3 (Ana)"));
}

} // namespace
