#pragma once

#include "register/FailureReporter.h"
#include "register/RecordId.h"
#include "register/RegisterRow.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

// The columns a table of exemptions keeps one stay's in, in both registers: a count for each
// reason, in the order of kExemptReasons, then the supporting note.
inline constexpr std::array<std::string_view, kExemptReasonCount> kExemptCountColumns{
    "menores", "salud", "programa", "fuerza_mayor"};
inline constexpr std::string_view kExemptNoteColumn = "nota";
inline constexpr std::array<std::string_view, kExemptReasonCount + 1> kExemptionColumns = [] {
    std::array<std::string_view, kExemptReasonCount + 1> all{};
    std::copy(kExemptCountColumns.begin(), kExemptCountColumns.end(), all.begin());
    all.back() = kExemptNoteColumn;
    return all;
}();

// The count columns and the note column, each after `prefix`, between `separator`s:
// ("e.", ",") gives "e.menores,e.salud,e.programa,e.fuerza_mayor,e.nota".
std::string ExemptionColumnList(std::string_view prefix = {}, std::string_view separator = ",");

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

// Runs a selection of rows of exemptions (the stay's id, then the counts and the note): `select`
// hands each row to the handler it is given and says whether it ran, having told why not. The
// exemptions by the stay's id; none when the selection failed or a row could not be read, the
// row's fault told.
using ExemptionRowsSource = std::function<bool(const RowHandler&)>;
std::optional<ExemptionsById> SelectedExemptions(const ExemptionRowsSource& select,
                                                 const FailureReporter& report);
// The same for the one stay `id`: nobody exempt when it has no row.
std::optional<StayExemptions> SelectedExemptionsOf(RecordId id, const ExemptionRowsSource& select,
                                                   const FailureReporter& report);

// What is wrong with a table of exemptions whose columns are `columns`, as the clerk is told:
// the columns of `expected` it lacks, the table being in `place` ("registro", "servidor").
// Empty when it lacks none.
QString ExemptionTableProblem(const QStringList& columns,
                              std::span<const std::string_view> expected, QStringView place);
// The same for faults already found ("le falta nota", "la columna salud es de tipo numeric y
// debe ser integer"): empty when there are none.
QString ExemptionTableProblem(const QStringList& faults, QStringView place);
