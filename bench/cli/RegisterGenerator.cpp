/*
 * Makes reproducible stays from a splitmix64 stream and writes them into a register. Each Next
 * call draws name, reference, category, persons, nights and arrival in a fixed order, so one seed
 * always gives the same sequence. It then validates the draw and fills the amounts from
 * ComputeTaxQuote. WriteGeneratedRegister creates the base table and inserts inside one
 * BEGIN/COMMIT. GeneratedBenchRegister writes a register once per process into a temporary folder
 * and hands back its path.
 */
#include "bench/cli/RegisterGenerator.h"

#include "core/Categories.h"
#include "core/StayValidation.h"
#include "core/TaxQuote.h"
#include "register/file/RegisterDatabase.h"
#include "register/file/RegisterStatements.h"

#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <cstdlib>

namespace {

using namespace Qt::Literals::StringLiterals;

const QStringList kGivenNames = {
    u"María"_s,   u"José"_s,      u"Antonio"_s, u"Carmen"_s, u"Íñigo"_s,    u"Begoña"_s,
    u"Joan"_s,    u"Margalida"_s, u"Bàrbara"_s, u"Jaume"_s,  u"Núria"_s,    u"Ángel"_s,
    u"Lucía"_s,   u"Sergio"_s,    u"Inés"_s,    u"Raúl"_s,   u"John"_s,     u"Sarah"_s,
    u"Siobhán"_s, u"Klaus"_s,     u"Jürgen"_s,  u"Anaïs"_s,  u"François"_s, u"Giulia"_s,
    u"Søren"_s,   u"Åsa"_s,       u"Zoë"_s,     u"Björn"_s,  u"Emma"_s,     u"Liam"_s,
};
const QStringList kSurnames = {
    u"García"_s,   u"Peña"_s,   u"Muñoz"_s,        u"Núñez"_s,    u"Fernández"_s, u"Ibáñez"_s,
    u"Castañer"_s, u"Vidal"_s,  u"Ferrer"_s,       u"Martínez"_s, u"Sánchez"_s,   u"Pons"_s,
    u"Rosselló"_s, u"Mas"_s,    u"Smith"_s,        u"O'Brien"_s,  u"O'Connor"_s,  u"D'Angelo"_s,
    u"N'Diaye"_s,  u"Müller"_s, u"Schäfer"_s,      u"Lefèvre"_s,  u"Dupont"_s,    u"Rossi"_s,
    u"Jensen"_s,   u"Öberg"_s,  u"van der Berg"_s, u"Brown"_s,    u"Wilson"_s,    u"Costa"_s,
};
// Guests whose names Windows-1252 cannot hold; the register keeps them as UTF-8.
const QStringList kWideNames = {
    u"Łukasz Wójcik"_s,  u"Agnieszka Łęcka"_s,    u"Jiří Dvořák"_s, u"Ayşe Şahin"_s,
    u"Дмитрий Иванов"_s, u"Ελένη Παπαδοπούλου"_s, u"王芳"_s,        u"Nguyễn Văn An"_s,
};

const CalendarDate kFirstArrival = MakeDate(2016, 7, 1);
constexpr int kArrivalDays = 3652; // ten years

} // namespace

std::uint64_t RegisterGenerator::Random() {
    // splitmix64: the same numbers on every platform and library.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int RegisterGenerator::Below(int bound) {
    // Takes the 64-bit draw modulo bound, which must be positive; Below(1000) gives 0 to 999.
    return static_cast<int>(Random() % static_cast<std::uint64_t>(bound));
}

StayRecord RegisterGenerator::Next() {
    ++count_;
    StayRecord stay;
    // Out of 1000 draws, 0–7 pick a name from kWideNames, 8–399 a given name with two surnames,
    // and 400–999 a given name with one surname.
    const int kind = Below(1000);
    if (kind < 8) {
        stay.nombre = kWideNames[Below(static_cast<int>(kWideNames.size()))];
    } else {
        stay.nombre = kGivenNames[Below(static_cast<int>(kGivenNames.size()))] + u' ' +
                      kSurnames[Below(static_cast<int>(kSurnames.size()))];
        if (kind < 400) {
            stay.nombre += u' ' + kSurnames[Below(static_cast<int>(kSurnames.size()))];
        }
    }
    // Booking-engine locators, the desk's own numbers, and now and then none at all.
    const int refKind = Below(100);
    if (refKind < 60) {
        // In 60 cases of 100 the reference is BK plus a draw padded to 8 digits, so 42 gives
        // "BK00000042". In 39 it is "R-" plus the stay's running count. In the last one no ref is
        // set.
        stay.ref = u"BK%1"_s.arg(Random() % 100000000, 8, 10, QChar(u'0'));
    } else if (refKind < 99) {
        stay.ref = u"R-%1"_s.arg(count_);
    }

    // Draws each category from 0 to kLastCategory with equal chance, and the price is that
    // category's rate.
    const EstablishmentCategory category = Below(kLastCategory + 1);
    stay.precio = RateForCategory(category)->rate;
    // Mostly couples and families, now and then a group.
    const int personsKind = Below(100);
    // In 97 of 100 cases it draws 1 to 4 persons, plus 0 to 7 more one time in three, so 1 to 11.
    // Otherwise it makes a group of 13 to 60.
    stay.pax = personsKind < 97 ? 1 + Below(4) + (Below(3) == 0 ? Below(8) : 0) : 13 + Below(48);
    // Mostly a week or less, some up to a month, a few long stays.
    const int nightsKind = Below(100);
    // 70 in 100 draw 1–7 nights, 27 draw 8–30, and 3 draw 31–180.
    const int nights =
        nightsKind < 70 ? 1 + Below(7) : (nightsKind < 97 ? 8 + Below(23) : 31 + Below(150));
    // The arrival falls 0 to 3651 days after kFirstArrival.
    stay.llegada = AddDays(kFirstArrival, Below(kArrivalDays));
    stay.salida = AddDays(stay.llegada, nights);

    // Any truthy result from validation ends the process, so no rejected stay is ever written.
    if (ValidateStayInput(stay.precio, stay.pax, stay.llegada, stay.salida)) {
        std::abort(); // the ranges above are all valid input
    }
    const TaxQuote quote = ComputeTaxQuote(stay.llegada, stay.salida, stay.precio, stay.pax);
    stay.bruto = quote.bruto;
    stay.iva = quote.iva;
    stay.total = quote.total;
    return stay;
}

bool WriteGeneratedRegister(const QString& path, std::int64_t count, std::uint64_t seed,
                            QString& error) {
    RegisterDatabase db;
    if (!db.Open(path)) {
        error = db.LastOpenError();
        return false;
    }
    // Every failing statement's message lands in error through this reporter, and the caller then
    // sees false.
    const FailureReporter report = [&error](const QString& message) { error = message; };
    // One transaction for speed; the programs themselves commit every statement on its own.
    if (!db.Execute(CreateBaseTable(), {}, report) || !db.Execute({"BEGIN", {}}, {}, report)) {
        return false;
    }
    RegisterGenerator generator(seed);
    // Returns at the first failed insert without reaching COMMIT.
    for (std::int64_t i = 0; i < count; ++i) {
        if (!db.Execute(InsertStay(generator.Next()), {}, report)) {
            return false;
        }
    }
    return db.Execute({"COMMIT", {}}, {}, report);
}

const QString& GeneratedBenchRegister(std::int64_t count) {
    // Function-local statics: the folder and file are made only on the first call, and later calls
    // ignore their count. QTemporaryDir removes the folder when it is destroyed at process exit.
    static QTemporaryDir directory;
    static const QString path = [count] {
        const QString file = directory.filePath(QStringLiteral("generated.nxd"));
        QString error;
        if (!WriteGeneratedRegister(file, count, 1, error)) {
            std::abort();
        }
        return file;
    }();
    return path;
}
