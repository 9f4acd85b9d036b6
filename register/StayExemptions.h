#pragma once

#include "register/FailureReporter.h"
#include "register/RecordId.h"
#include "register/RegisterRow.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>

// The reasons a person staying is exempt from the tax, in the order they are shown.
enum class ExemptReason : int {
    Under16,      // persons under 16 years of age
    Health,       // a stay for health reasons: the patient and their companions
    Programme,    // a stay subsidised by a social programme of an EU public administration
    ForceMajeure, // a stay caused by force majeure
};
inline constexpr int kExemptReasonCount = 4;
inline constexpr std::array<ExemptReason, kExemptReasonCount> kExemptReasons{
    ExemptReason::Under16, ExemptReason::Health, ExemptReason::Programme,
    ExemptReason::ForceMajeure};

inline constexpr std::int32_t kMostExemptPersons = 99;
inline constexpr qsizetype kLongestExemptionNote = 200;

// The exempt persons of one stay, by reason, and the text that supports them (a certificate's
// number, a programme's name). A stay nobody is exempt in has all counts 0 and no note.
struct StayExemptions {
    std::array<std::int32_t, kExemptReasonCount> counts{};
    QString note;

    std::int32_t Count(ExemptReason reason) const {
        return counts[static_cast<std::size_t>(reason)];
    }
    void SetCount(ExemptReason reason, std::int32_t count) {
        counts[static_cast<std::size_t>(reason)] = count;
    }
    // Every exempt person, whatever the reason.
    std::int64_t Persons() const;
    // Whether anybody is exempt or a note was written: only then is anything stored.
    bool Any() const { return Persons() > 0 || !note.isEmpty(); }

    bool operator==(const StayExemptions&) const = default;
};

// The exemptions of the stays that have any, by the stay's id.
using ExemptionsById = std::map<RecordId, StayExemptions>;

// The reason's short name on the command line: "menores", "salud", "programa", "fuerza-mayor".
QString ExemptReasonName(ExemptReason reason);
// The reason as the form, the receipt and the figures write it after a count: "menores de 16
// años", "por motivos de salud", "de un programa social", "por fuerza mayor".
QString ExemptReasonText(ExemptReason reason);

// One line for the entry form: "2 menores de 16 años, 1 por motivos de salud"; empty when
// nobody is exempt.
QString ExemptionsSummary(const StayExemptions& exemptions);

// Who pays and who does not, as the form and the exemptions dialog say it beside "Personas",
// which counts the paying persons only: "pagan 4, exentos 2 menores de 16 años", "paga 1";
// `paying` empty when "Personas" holds no number yet.
QString PayingAndExemptLine(std::optional<std::int64_t> paying, const StayExemptions& exemptions);

// Why the exemptions cannot be stored: a count outside 0 to 99, a note longer than 200
// characters or holding control characters. None when they can.
std::optional<QString> ExemptionsFault(const StayExemptions& exemptions);

// Reads the command line's "menores=2,salud=1": each reason by its short name, at most once,
// with a count of 0 to 99. `fault` gets the reason when the text cannot be read.
std::optional<StayExemptions> ParseExemptCounts(QStringView text, QString& fault);

// The exemptions in a row of a table of them: the counts by reason from column `first` on, then
// the note; a count that is NULL reads as 0. None, with the clerk's reason in `fault`, when a
// count is no whole number from 0 to 99 (a table damaged or written by hand), `id` naming
// the stay in the reason.
std::optional<StayExemptions> ReadExemptionsRow(const RegisterRow& row, int first, RecordId id,
                                                QString& fault);

// A row handler reading rows of exemptions (the stay's id, then the counts and the note) into
// `take`; the first row it cannot read leaves its reason in `fault`, and the rows after it are
// passed over.
RowHandler ExemptionsReader(QString& fault, std::function<void(RecordId, StayExemptions)> take);
// Whether every row was read; else false, with the reason told.
bool EveryExemptionsRowRead(const QString& fault, const FailureReporter& report);

// What is wrong with a table of exemptions whose columns are `columns`, as the clerk is told:
// the columns of `expected` it lacks, the table being in `place` ("registro", "servidor").
// Empty when it lacks none.
QString ExemptionTableProblem(const QStringList& columns, std::span<const char* const> expected,
                              QStringView place);
// The same for faults already found ("le falta nota", "la columna salud es de tipo numeric y
// debe ser integer"): empty when there are none.
QString ExemptionTableProblem(const QStringList& faults, QStringView place);
