// Printing from the windows: what is printed goes to the default printer; without one the clerk
// is told in a box, then on the status bar of the window above, never not at all.
#include "ui/records/ClerkPrinting.h"

#include "tests/support/FakePrintPage.h"
#include "tests/support/QStringPrint.h"
#include "tests/support/ScriptedDialogOps.h"
#include "tests/support/TempDir.h"

#include <QDialog>
#include <QStatusBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const NotPrinted kListing{QStringLiteral("no se imprimió el listado"),
                          QStringLiteral("Con «Guardar PDF…» queda en un archivo PDF.")};
const QString kListingText =
    QStringLiteral("No hay impresora predeterminada: no se imprimió el listado. Con «Guardar "
                   "PDF…» queda en un archivo PDF.");

// A window with a status bar at its bottom, as the main window has.
struct WindowWithStatusBar {
    WindowWithStatusBar() : bar(new QStatusBar(&window)) {
        auto* layout = new QVBoxLayout(&window);
        layout->addStretch();
        layout->addWidget(bar);
    }
    QWidget window;
    QStatusBar* bar;
};

class ClerkPrintingTest : public ::testing::Test {
  protected:
    // One print of the listing that draws a line; true when it was printed.
    bool PrintListing(QWidget* owner) {
        return PrintForClerk(
            owner, QStringLiteral("Listado"),
            [](PrintPage& page) {
                page.DrawText(QStringLiteral("línea"), page.PageRect(), 0);
                page.EndPage();
                page.Close();
            },
            kListing);
    }

    ScopedTestDirectory dir_;
    ScriptedDialogOps ops_;
    FakePrinter printer_;
};

TEST_F(ClerkPrintingTest, WithAPrinterThePrintoutGoesThereAndNothingIsSaid) {
    WindowWithStatusBar shown;
    EXPECT_TRUE(PrintListing(&shown.window));
    ASSERT_EQ(printer_.Printouts().size(), 1u);
    EXPECT_EQ(printer_.Printouts()[0]->documentName, "Listado");
    EXPECT_TRUE(printer_.Printouts()[0]->closed);
    EXPECT_TRUE(ops_.Boxes().empty());
    EXPECT_EQ(shown.bar->currentMessage(), "");
}

// The box comes the first time; the status bar, where one is within reach, keeps the notice and
// takes every later one alone. Without a status bar every notice comes in a box.
TEST_F(ClerkPrintingTest, WithoutAPrinterTheClerkIsToldInABoxFirstThenOnTheStatusBar) {
    struct Owners {
        std::unique_ptr<WindowWithStatusBar> main;
        std::unique_ptr<QWidget> bare;
        std::unique_ptr<QDialog> dialog;
        QWidget* owner = nullptr;
        QStatusBar* bar = nullptr;
    };
    const struct {
        const char* name;
        std::function<void(Owners&)> make;
        int boxes; // of three prints
    } cases[]{
        {"a window with a status bar",
         [](Owners& o) {
             o.main = std::make_unique<WindowWithStatusBar>();
             o.owner = &o.main->window;
             o.bar = o.main->bar;
         },
         1},
        {"a dialog over a window with a status bar",
         [](Owners& o) {
             o.main = std::make_unique<WindowWithStatusBar>();
             o.dialog = std::make_unique<QDialog>(&o.main->window);
             o.owner = o.dialog.get();
             o.bar = o.main->bar;
         },
         1},
        {"a dialog of a dialog over that window",
         [](Owners& o) {
             o.main = std::make_unique<WindowWithStatusBar>();
             auto* middle = new QDialog(&o.main->window);
             o.dialog = std::make_unique<QDialog>(middle);
             o.owner = o.dialog.get();
             o.bar = o.main->bar;
         },
         1},
        {"a window without a status bar",
         [](Owners& o) {
             o.bare = std::make_unique<QWidget>();
             o.owner = o.bare.get();
         },
         3},
        {"no owner", [](Owners&) {}, 3},
    };
    printer_.SetNoDefaultPrinter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Owners owners;
        c.make(owners);
        const std::size_t boxesBefore = ops_.Boxes().size();
        for (int box = 0; box < c.boxes; ++box) {
            ops_.QueueBoxAnswer(BoxAnswer::Ok);
        }
        for (int print = 0; print < 3; ++print) {
            EXPECT_FALSE(PrintListing(owners.owner));
            if (owners.bar != nullptr) {
                EXPECT_EQ(owners.bar->currentMessage(), kListingText);
            }
        }
        ASSERT_EQ(ops_.Boxes().size(), boxesBefore + static_cast<std::size_t>(c.boxes));
        const ScriptedDialogOps::Box& box = ops_.Boxes()[boxesBefore];
        EXPECT_EQ(box.owner, owners.owner);
        EXPECT_EQ(box.text, kListingText);
        EXPECT_EQ(box.caption, "Impresora");
        EXPECT_EQ(box.style, BoxStyle::Warning);
    }
    EXPECT_TRUE(printer_.Printouts().empty());
}

// A printer that comes back prints; the notice of what was not printed stays until another
// replaces it, and a later failure goes to the status bar without a second box.
TEST_F(ClerkPrintingTest, APrinterThatComesBackPrintsAndTheNextFailureIsNotBoxedAgain) {
    WindowWithStatusBar shown;
    printer_.SetNoDefaultPrinter();
    ops_.QueueBoxAnswer(BoxAnswer::Ok);
    EXPECT_FALSE(PrintListing(&shown.window));

    FakePrinter again;
    EXPECT_TRUE(PrintListing(&shown.window));
    EXPECT_EQ(again.Printouts().size(), 1u);
    EXPECT_EQ(shown.bar->currentMessage(), kListingText);

    again.SetNoDefaultPrinter();
    const NotPrinted receipt{QStringLiteral("no se imprimió ") +
                                 ReceiptOfStay(QStringLiteral("A-17"), QStringLiteral("Zid")),
                             QStringLiteral("Imprímalo luego.")};
    EXPECT_FALSE(PrintForClerk(
        &shown.window, QStringLiteral("Factura"),
        [](PrintPage&) { ADD_FAILURE() << "nothing to lay out"; }, receipt));
    EXPECT_EQ(ops_.Boxes().size(), 1u);
    EXPECT_EQ(shown.bar->currentMessage(),
              "No hay impresora predeterminada: no se imprimió el recibo de la estancia A-17 "
              "(Zid). Imprímalo luego.");
}

TEST(ReceiptOfStay, NamesTheStayByWhatItHas) {
    const struct {
        const char* reference;
        const char* name;
        const char* said;
    } cases[]{
        {"A-17", "Zid Vedo", "el recibo de la estancia A-17 (Zid Vedo)"},
        {"A-17", "", "el recibo de la estancia A-17"},
        {"", "María Peña", "el recibo de la estancia de María Peña"},
        {"", "", "el recibo de la estancia"},
        {"%1", "%2 O'Brien", "el recibo de la estancia %1 (%2 O'Brien)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReceiptOfStay(QString::fromUtf8(c.reference), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.said))
            << c.reference << " / " << c.name;
    }
}

} // namespace
