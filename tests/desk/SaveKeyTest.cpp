#include "desk/SaveKey.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A save sent again keeps its key, so a register that stored it does not store it twice; a new
// quote, or another guest typed over the one the key was sent with, is a new stay.
TEST(SaveKey, IsKeptForTheSameStayAndRenewedForAnother) {
    struct Step {
        bool requote; // "calcular" before this save
        const char* reference;
        const char* name;
        bool sameKeyAsBefore;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"saved again unchanged", {{false, "R1", "Ana", false}, {false, "R1", "Ana", true}}},
        {"another reference", {{false, "R1", "Ana", false}, {false, "R2", "Ana", false}}},
        {"another name", {{false, "R1", "Ana", false}, {false, "R1", "Eva", false}}},
        {"a new quote", {{false, "R1", "Ana", false}, {true, "R1", "Ana", false}}},
        {"back to the first names after another guest",
         {{false, "R1", "Ana", false}, {false, "R2", "Eva", false}, {false, "R1", "Ana", false}}},
        {"the new key is kept in turn",
         {{false, "R1", "Ana", false}, {false, "R2", "Ana", false}, {false, "R2", "Ana", true}}},
        {"a quote not yet sent keeps its key for the first names",
         {{true, "", "", false}, {false, "", "", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveKey key;
        QUuid before;
        for (const Step& step : c.steps) {
            if (step.requote) {
                key.Renew();
            }
            const QUuid sent =
                key.For(QString::fromUtf8(step.reference), QString::fromUtf8(step.name));
            EXPECT_FALSE(sent.isNull());
            if (!before.isNull()) {
                EXPECT_EQ(sent == before, step.sameKeyAsBefore) << step.reference << step.name;
            }
            before = sent;
        }
    }
}

} // namespace
