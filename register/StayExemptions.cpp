/*
 * Turns a stay's exemption counts and note into the texts the clerk sees, checks them before they
 * are stored, parses the command line's list of "name=count" parts and reads rows of an exemptions
 * table back into them. Reading goes through a chain: SelectedExemptions hands the handler made by
 * ExemptionsReader to a selection, the handler calls ReadExemptionsRow for each row and stops
 * taking rows after the first fault, and EveryExemptionsRowRead reports that fault once. The one
 * piece of shared state is the fault string, owned by the caller and captured by reference, so it
 * must outlive the handler.
 */
#include "register/StayExemptions.h"

#include <QStringList>

#include <algorithm>

namespace {

// The order of every loop over the reasons here; ReadExemptionsRow also takes a reason's enum
// value as its column offset, so this order, the enum's and kExemptCountColumns' must agree.
constexpr const auto& kReasons = kExemptReasons;

// Category Other_Control covers tab, newline and carriage return, but U+2028 and U+2029 are not in
// it and still break a line, so they are tested on their own.
bool HasControlCharacter(QStringView text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            return true;
        }
    }
    return false;
}

} // namespace

// The separator goes before every column but the first, told apart by the list still being empty:
// the defaults give "menores,salud,programa,fuerza_mayor,nota".
std::string ExemptionColumnList(std::string_view prefix, std::string_view separator) {
    std::string list;
    for (const std::string_view column : kExemptionColumns) {
        list.append(list.empty() ? "" : separator).append(prefix).append(column);
    }
    return list;
}

// Summed into 64 bits, so four 32-bit counts cannot overflow even before ExemptionsFault has
// checked them.
std::int64_t StayExemptions::Persons() const {
    std::int64_t persons = 0;
    for (const std::int32_t count : counts) {
        persons += count;
    }
    return persons;
}

// ParseExemptCounts finds a reason by comparing against these names, so a name changed here
// changes what the command line accepts; a value outside the enum gets an empty text.
QString ExemptReasonName(ExemptReason reason) {
    switch (reason) {
    case ExemptReason::Under16:
        return QStringLiteral("menores");
    case ExemptReason::Health:
        return QStringLiteral("salud");
    case ExemptReason::Programme:
        return QStringLiteral("programa");
    case ExemptReason::ForceMajeure:
        return QStringLiteral("fuerza-mayor");
    }
    return {};
}

QString ExemptReasonText(ExemptReason reason) {
    switch (reason) {
    case ExemptReason::Under16:
        return QStringLiteral("menores de 16 años");
    case ExemptReason::Health:
        return QStringLiteral("por motivos de salud");
    case ExemptReason::Programme:
        return QStringLiteral("de un programa social");
    case ExemptReason::ForceMajeure:
        return QStringLiteral("por fuerza mayor");
    }
    return {};
}

namespace {

// Only nonzero counts get a part, so all zeros give an empty text: counts {2, 1, 0, 0} with
// ExemptReasonText give "2 menores de 16 años, 1 por motivos de salud".
QString SummaryWith(const StayExemptions& exemptions, QString (*reasonText)(ExemptReason)) {
    QStringList parts;
    for (const ExemptReason reason : kReasons) {
        if (const std::int32_t count = exemptions.Count(reason); count != 0) {
            parts << QString::number(count) + u' ' + reasonText(reason);
        }
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString ExemptionsSummary(const StayExemptions& exemptions) {
    return SummaryWith(exemptions, ExemptReasonText);
}

// Without a number the first clause is a whole sentence, so the exempt part follows a semicolon
// instead of a comma; a note with no exempt person adds nothing, since only Persons() is tested.
QString PayingAndExemptLine(std::optional<std::int64_t> paying, const StayExemptions& exemptions) {
    QString line = !paying        ? QStringLiteral("«Personas» cuenta solo las que pagan")
                   : *paying == 1 ? QStringLiteral("paga 1")
                                  : QStringLiteral("pagan %1").arg(*paying);
    if (exemptions.Persons() > 0) {
        line += (paying ? QStringLiteral(", exentos ") : QStringLiteral("; exentos ")) +
                ExemptionsSummary(exemptions);
    }
    return line;
}

// The first count out of range, in reason order, is the one reported; the note's length is counted
// in UTF-16 units, as QString::size gives it.
std::optional<QString> ExemptionsFault(const StayExemptions& exemptions) {
    for (const ExemptReason reason : kReasons) {
        const std::int32_t count = exemptions.Count(reason);
        if (count < 0 || count > kMostExemptPersons) {
            return QStringLiteral("El número de exentos %1 debe estar entre 0 y %2.")
                .arg(ExemptReasonText(reason))
                .arg(kMostExemptPersons);
        }
    }
    if (exemptions.note.size() > kLongestExemptionNote) {
        return QStringLiteral("El texto de los exentos tiene más de %1 caracteres.")
            .arg(kLongestExemptionNote);
    }
    if (HasControlCharacter(exemptions.note)) {
        return QStringLiteral("El texto de los exentos no puede llevar saltos de línea, "
                              "tabuladores ni otros caracteres de control.");
    }
    return std::nullopt;
}

// Empty text splits into one empty part, which matches no reason and is refused; reasons not named
// stay at 0; names match in any case. A part without "=" has no digits and fails the number check,
// and "+3" passes toInt but not the digits-only test.
std::optional<StayExemptions> ParseExemptCounts(QStringView text, QString& fault) {
    StayExemptions exemptions;
    std::array<bool, kExemptReasonCount> given{};
    // Written out for the fault text; it must follow ExemptReasonName.
    const QString names = QStringLiteral("menores, salud, programa, fuerza-mayor");
    for (const QStringView part : text.split(u',')) {
        const qsizetype equals = part.indexOf(u'=');
        const QStringView name = equals < 0 ? part.trimmed() : part.left(equals).trimmed();
        const auto reason = std::find_if(kReasons.begin(), kReasons.end(), [&](ExemptReason r) {
            return name.compare(ExemptReasonName(r), Qt::CaseInsensitive) == 0;
        });
        if (reason == kReasons.end()) {
            fault = QStringLiteral("motivo de exención desconocido: \"%1\" (son %2)")
                        .arg(name.toString(), names);
            return std::nullopt;
        }
        const auto index = static_cast<std::size_t>(*reason);
        // Marked before the count is read, so "salud=x,salud=1" fails on the count, not on the
        // repetition.
        if (given[index]) {
            fault = QStringLiteral("el motivo de exención %1 está repetido")
                        .arg(ExemptReasonName(*reason));
            return std::nullopt;
        }
        given[index] = true;
        bool isNumber = false;
        const QStringView digits = equals < 0 ? QStringView() : part.mid(equals + 1).trimmed();
        const int count = digits.toInt(&isNumber);
        if (!isNumber || count < 0 || count > kMostExemptPersons ||
            !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); })) {
            fault = QStringLiteral("el número de exentos de %1 debe ser un número de 0 a %2: "
                                   "\"%3\"")
                        .arg(ExemptReasonName(*reason))
                        .arg(kMostExemptPersons)
                        .arg(part.toString());
            return std::nullopt;
        }
        exemptions.SetCount(*reason, count);
    }
    return exemptions;
}

// Columns first to first+3 hold the counts and first+4 the note. A NULL count leaves 0, while a
// real or text count becomes -1 so it fails the range check; the note is taken as text whatever
// its type.
std::optional<StayExemptions> ReadExemptionsRow(const RegisterRow& row, int first, RecordId id,
                                                QString& fault) {
    StayExemptions exemptions;
    for (const ExemptReason reason : kReasons) {
        const int column = first + static_cast<int>(reason);
        const RegisterValueType type = row.type(column);
        if (type == RegisterValueType::Null) {
            continue;
        }
        const std::int64_t count = type == RegisterValueType::Integer ? row.integer(column) : -1;
        if (count < 0 || count > kMostExemptPersons) {
            fault = QStringLiteral("La tabla exentos tiene en la estancia %1 un número de exentos "
                                   "%2 que no es de 0 a %3: \"%4\". No se han leído los exentos; "
                                   "corrija o borre esa fila de la tabla exentos.")
                        .arg(id)
                        .arg(ExemptReasonText(reason))
                        .arg(kMostExemptPersons)
                        .arg(row.text(column));
            return std::nullopt;
        }
        exemptions.SetCount(reason, static_cast<std::int32_t>(count));
    }
    exemptions.note = row.text(first + kExemptReasonCount);
    return exemptions;
}

// The stay's id is read as an integer from column 0 and the exemptions from column 1 on. Once
// `fault` holds text every later row returns at once, so `take` only sees the rows before the
// first bad one.
RowHandler ExemptionsReader(QString& fault, std::function<void(RecordId, StayExemptions)> take) {
    return [&fault, take = std::move(take)](const RegisterRow& row) {
        if (!fault.isEmpty()) {
            return;
        }
        const RecordId id = row.integer(0);
        if (std::optional<StayExemptions> exemptions = ReadExemptionsRow(row, 1, id, fault)) {
            take(id, std::move(*exemptions));
        }
    };
}

// With no reporter the fault is still a failure, only untold.
bool EveryExemptionsRowRead(const QString& fault, const FailureReporter& report) {
    if (fault.isEmpty()) {
        return true;
    }
    if (report) {
        report(fault);
    }
    return false;
}

// A later row with the same id replaces an earlier one. When `select` returns false its own
// failure has already been told, so only a row's fault is reported here.
std::optional<ExemptionsById> SelectedExemptions(const ExemptionRowsSource& select,
                                                 const FailureReporter& report) {
    ExemptionsById exemptions;
    QString fault;
    const bool ran =
        select(ExemptionsReader(fault, [&exemptions](RecordId id, StayExemptions read) {
            exemptions[id] = std::move(read);
        }));
    if (!ran || !EveryExemptionsRowRead(fault, report)) {
        return std::nullopt;
    }
    return exemptions;
}

// Reads every row the selection gives, then looks up `id`; a missing id yields default exemptions,
// all counts 0 and no note.
std::optional<StayExemptions> SelectedExemptionsOf(RecordId id, const ExemptionRowsSource& select,
                                                   const FailureReporter& report) {
    const std::optional<ExemptionsById> read = SelectedExemptions(select, report);
    if (!read) {
        return std::nullopt;
    }
    const auto found = read->find(id);
    return found != read->end() ? found->second : StayExemptions{};
}

// Names are compared exactly, case included; all missing columns become one fault, "le falta
// menores, nota", handed to the other overload for the wording.
QString ExemptionTableProblem(const QStringList& columns,
                              std::span<const std::string_view> expected, QStringView place) {
    QStringList missing;
    for (const std::string_view column : expected) {
        const QString name =
            QString::fromLatin1(column.data(), static_cast<qsizetype>(column.size()));
        if (!columns.contains(name)) {
            missing << name;
        }
    }
    if (missing.isEmpty()) {
        return {};
    }
    return ExemptionTableProblem(
        QStringList{QStringLiteral("le falta ") + missing.join(QStringLiteral(", "))}, place);
}

// Several faults are joined with "; " inside the one sentence.
QString ExemptionTableProblem(const QStringList& faults, QStringView place) {
    if (faults.isEmpty()) {
        return {};
    }
    return QStringLiteral("La tabla exentos del %1 no es como la hace el programa (%2): "
                          "las estancias se leen sin sus exentos y no se pueden guardar exentos.")
        .arg(place, faults.join(QStringLiteral("; ")));
}
