// The register's statements on a real in-memory database, with any text a clerk can type as
// reference, name and name filter. A model of table `base` follows every statement: what is
// saved reads back as typed, every stored byte of every other row stays as it was, and the
// range selections match the rows the model says, changing nothing.
#include "tests/fuzz/FuzzSupport.h"

#include "register/RegisterText.h"
#include "register/file/RegisterDatabase.h"
#include "register/file/RegisterStatements.h"
#include "tests/support/MoneyValues.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Seed arrivals and every picked day are offsets from this day; PickDay also reaches ten days
// before it.
const CalendarDate kFirstDay = MakeDate(2016, 7, 1);

// The column's storage type is compared along with its bytes, so the same bytes under another type
// still fail the check.
struct StoredValue {
    RegisterValueType type;
    std::string bytes;
    bool operator==(const StoredValue&) const = default;
};
using StoredRow = std::vector<StoredValue>;

// Qualified because this Show hides the global overloads inside the unnamed namespace, and
// argument lookup on std::string would not find them.
std::string Show(const StoredRow& row) {
    std::string out;
    for (const StoredValue& value : row) {
        out += (out.empty() ? "" : ",") + ::Show(value.bytes);
    }
    return "(" + out + ")";
}

// One stay as the model expects it: the texts as typed and the stored value of each column.
struct ModelStay {
    RecordId id;
    QString ref;
    QString nombre;
    CalendarDate llegada;
    std::int32_t pax;
    // Ten values in the column order SelectAllStays delivers: id, ref, nombre, llegada, salida,
    // pax, precio, bruto, iva, total; indexes 1 and 2 are the ones UpdateNames replaces.
    StoredRow stored;
};

// The expected bytes come from EncodeRegisterText, so every table check holds the database to that
// encoder's output.
StoredValue StoredText(const QString& text) {
    const QByteArray bytes = EncodeRegisterText(text);
    return {RegisterValueType::Text, bytes.toStdString()};
}

// Pairs an in-memory RegisterDatabase with stays_, which mirrors table base row by row in table
// order. Each public action runs its statement, updates the mirror the same way, and then compares
// the whole table with it.
class RegisterModel {
  public:
    RegisterModel() {
        FUZZ_CHECK(db_.Open(QStringLiteral(":memory:")), db_.LastOpenError().toStdString());
        Run(CreateBaseTable());
        // The seed rows bring an apostrophe, a percent sign, an empty ref and non-ASCII letters
        // before any fuzzed insert, with arrivals 0, 40 and 400 days after kFirstDay.
        Insert(QStringLiteral("A-12"), QStringLiteral("Peña"), kFirstDay, 2);
        Insert(QStringLiteral("O'B"), QStringLiteral("O'Brien 100%"), AddDays(kFirstDay, 40), 1);
        Insert(QString(), QStringLiteral("Łukasz Núñez"), AddDays(kFirstDay, 400), 999);
    }

    void Insert(const QString& ref, const QString& nombre, CalendarDate llegada, std::int32_t pax) {
        const StayRecord stay{.ref = ref,
                              .nombre = nombre,
                              .llegada = llegada,
                              .salida = AddDays(llegada, 3),
                              .pax = pax,
                              .precio = 2.0f,
                              .bruto = Euros(16.0),
                              .iva = Euros(1.6),
                              .total = Euros(17.6)};
        // The model expects the table to give a new row the id after the last one the model holds,
        // or 1 when it holds none; for example, after rows 1 to 4 lose id 4, the next row is
        // expected as id 4.
        const RecordId id = stays_.empty() ? 1 : stays_.back().id + 1;
        const std::string report = "InsertStay(" + Show(ref) + ", " + Show(nombre) + ")";
        Run(InsertStay(stay));
        const auto text = [](const std::string& bytes) {
            return StoredValue{RegisterValueType::Text, bytes};
        };
        // Real columns are expected as SQLite's own text of those doubles, for example "16.0", not
        // as the C library's "%g".
        stays_.push_back({id,
                          ref,
                          nombre,
                          llegada,
                          pax,
                          {{RegisterValueType::Integer, std::to_string(id)},
                           StoredText(ref),
                           StoredText(nombre),
                           text(FormatIsoDate(stay.llegada)),
                           text(FormatIsoDate(stay.salida)),
                           {RegisterValueType::Integer, std::to_string(pax)},
                           {RegisterValueType::Real, "2.0"},
                           {RegisterValueType::Real, "16.0"},
                           {RegisterValueType::Real, "1.6"},
                           {RegisterValueType::Real, "17.6"}}});
        CheckTable(report);
        CheckReadBack(stays_.back(), report);
    }

    // The id may be one the table does not hold; then the model changes nothing, and CheckTable
    // proves that no row was touched.
    void UpdateNames(const QString& ref, const QString& nombre, RecordId id) {
        const std::string report =
            "UpdateStayNames(" + Show(ref) + ", " + Show(nombre) + ", " + std::to_string(id) + ")";
        Run(UpdateStayNames(ref, nombre, id));
        if (ModelStay* stay = Find(id)) {
            stay->ref = ref;
            stay->nombre = nombre;
            stay->stored[1] = StoredText(ref);
            stay->stored[2] = StoredText(nombre);
            CheckReadBack(*stay, report);
        }
        CheckTable(report);
    }

    // An id that is not in the model removes nothing, and the table must then be unchanged.
    void Delete(RecordId id) {
        Run(DeleteStay(id));
        std::erase_if(stays_, [id](const ModelStay& stay) { return stay.id == id; });
        CheckTable("DeleteStay(" + std::to_string(id) + ")");
    }

    // Both range selections with the same bounds and filter: the rows the model matches, and
    // their count and persons as totals.
    void Select(CalendarDate from, CalendarDate to, const QString& filter) {
        // Both bounds are inclusive and expected ids follow model order, so SelectStaysBetween
        // must return rows in table order; when from is after to, no row is expected.
        const std::string report =
            "range " + FormatIsoDate(from) + " to " + FormatIsoDate(to) + " filter " + Show(filter);
        std::vector<RecordId> expected;
        std::int64_t persons = 0;
        for (const ModelStay& stay : stays_) {
            if (stay.llegada >= from && stay.llegada <= to && NameMatches(filter, stay.nombre)) {
                expected.push_back(stay.id);
                persons += stay.pax;
            }
        }
        std::vector<RecordId> found;
        Run(SelectStaysBetween(from, to, filter),
            [&](const RegisterRow& row) { found.push_back(row.integer(0)); });
        FUZZ_CHECK(found == expected, report + ": " + std::to_string(found.size()) +
                                          " rows, expected " + std::to_string(expected.size()));
        QStringList totals;
        Run(SelectTotalsBetween(from, to, filter), [&](const RegisterRow& row) {
            for (int i = 0; i < row.columnCount(); ++i) {
                totals << (row.isNull(i) ? QStringLiteral("NULL") : row.text(i));
            }
        });
        // The expected totals are the count, the pax sum (NULL when no row matches), and 16.0
        // times the count with one decimal; for example, three rows give "3", their persons and
        // "48.0". Only the first three columns are compared.
        const QStringList expectedTotals = {
            QString::number(expected.size()),
            expected.empty() ? QStringLiteral("NULL") : QString::number(persons),
            QString::number(16.0 * static_cast<double>(expected.size()), 'f', 1)};
        FUZZ_CHECK(totals.mid(0, 3) == expectedTotals,
                   report + ": totals " + Show(totals.join(u',')));
        CheckTable(report);
    }

    const std::vector<ModelStay>& Stays() const { return stays_; }

  private:
    // Any statement error aborts, with the statement's SQL text reported as the failed condition.
    void Run(const Statement& statement, const RowHandler& handler = {}) {
        db_.Execute(statement, handler, [&](const QString& message) {
            FuzzFailed(__FILE__, __LINE__, statement.sql.c_str(), message.toStdString());
        });
    }

    // The pointer stays valid only until stays_ is next changed.
    ModelStay* Find(RecordId id) {
        const auto found = std::find_if(stays_.begin(), stays_.end(),
                                        [id](const ModelStay& stay) { return stay.id == id; });
        return found == stays_.end() ? nullptr : &*found;
    }

    // Every stored value of every row, the row's own type kept: nothing the model does not
    // expect has changed.
    void CheckTable(const std::string& after) {
        // Rows are compared by position, so a reordered table fails just as a changed value does.
        std::vector<StoredRow> rows;
        Run(SelectAllStays(), [&](const RegisterRow& row) {
            StoredRow values;
            for (int i = 0; i < row.columnCount(); ++i) {
                const RegisterValueType type = row.type(i);
                values.push_back({type, std::string(row.bytes(i))});
            }
            rows.push_back(values);
        });
        FUZZ_CHECK(rows.size() == stays_.size(),
                   "after " + after + ": " + std::to_string(rows.size()) + " rows, expected " +
                       std::to_string(stays_.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            FUZZ_CHECK(rows[i] == stays_[i].stored, "after " + after + ": row " + Show(rows[i]) +
                                                        ", expected " + Show(stays_[i].stored));
        }
    }

    // The record editor's reading of a stay gives the texts as typed.
    void CheckReadBack(const ModelStay& stay, const std::string& after) {
        // Columns 1 and 2 of SelectStay are ref and nombre; more than one row for an id fails, as
        // does none.
        QStringList texts;
        int rows = 0;
        Run(SelectStay(stay.id), [&](const RegisterRow& row) {
            ++rows;
            texts = {row.text(1), row.text(2)};
        });
        FUZZ_CHECK(rows == 1, "after " + after + ": SelectStay gave " + std::to_string(rows));
        const QStringList typed = {WithoutUnpairedSurrogates(stay.ref),
                                   WithoutUnpairedSurrogates(stay.nombre)};
        FUZZ_CHECK(texts == typed, "after " + after + ": read back " + Show(texts.join(u'|')));
    }

    // The characters of what `text` stores, each unpaired surrogate being U+FFFD.
    static std::u32string CodePoints(const QString& text) {
        std::u32string codePoints;
        const QString carried = WithoutUnpairedSurrogates(text);
        for (qsizetype i = 0; i < carried.size(); ++i) {
            if (carried[i].isHighSurrogate()) {
                codePoints += QChar::surrogateToUcs4(carried[i], carried[i + 1]);
                ++i;
            } else {
                codePoints += carried[i].unicode();
            }
        }
        return codePoints;
    }

    // "%filter%" matched by the textbook table: "%" any run, "_" one character, ASCII letters
    // regardless of case.
    static bool NameMatches(const QString& filter, const QString& nombre) {
        // Only A to Z are folded, so Ñ and ñ do not match each other.
        const auto fold = [](char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; };
        // The filter's own "%" and "_" act as wildcards here as well; an empty filter gives "%%",
        // which matches every name.
        const std::u32string pattern = CodePoints(u'%' + filter + u'%');
        const std::u32string text = CodePoints(nombre);
        // matches[j]: the pattern so far matches the first j characters of the text.
        std::vector<char> matches(static_cast<std::size_t>(text.size()) + 1, 0);
        // With an empty prefix of the pattern, only the empty prefix of the text is matched.
        matches[0] = 1;
        for (const char32_t p : pattern) {
            std::vector<char> next(matches.size(), 0);
            for (std::size_t j = 0; j < matches.size(); ++j) {
                if (p == U'%') {
                    // A "%" matches either nothing (matches[j]) or one more character after what
                    // it already covers (next[j - 1]).
                    next[j] = matches[j] || (j > 0 && next[j - 1]);
                } else if (j > 0 && matches[j - 1] && (p == U'_' || fold(p) == fold(text[j - 1]))) {
                    next[j] = 1;
                }
            }
            matches = std::move(next);
        }
        // A match means the whole pattern covers the whole text.
        return matches.back() != 0;
    }

    RegisterDatabase db_;
    std::vector<ModelStay> stays_;
};

// An id to act on: one of the stays, or one the table does not hold.
RecordId PickId(FuzzedDataProvider& data, const RegisterModel& model) {
    // A pick equal to the size gives the id a new row would get next, and one above the size gives
    // -1; neither is in the table.
    const auto& stays = model.Stays();
    const auto pick = data.ConsumeIntegralInRange<std::size_t>(0, stays.size() + 1);
    if (pick < stays.size()) {
        return stays[pick].id;
    }
    return pick == stays.size() ? (stays.empty() ? 1 : stays.back().id + 1) : -1;
}

// A piece of a stored name with the case of some ASCII letters changed, so filters that should
// match are tried as often as any.
QString PartOfAName(FuzzedDataProvider& data, const RegisterModel& model) {
    const auto& stays = model.Stays();
    // With no stays the filter is empty, which matches every row.
    if (stays.empty()) {
        return {};
    }
    const QString& name =
        stays[data.ConsumeIntegralInRange<std::size_t>(0, stays.size() - 1)].nombre;
    // The start and length may both be zero, so the empty filter is tried too.
    const auto start = data.ConsumeIntegralInRange<qsizetype>(0, name.size());
    QString part =
        name.sliced(start, data.ConsumeIntegralInRange<qsizetype>(0, name.size() - start));
    for (QChar& c : part) {
        // Only ASCII letters change case, matching the only folding NameMatches expects.
        if (c.unicode() < 0x80 && c.isLetter() && data.ConsumeBool()) {
            c = c.isUpper() ? c.toLower() : c.toUpper();
        }
    }
    return part;
}

// Days run from ten before kFirstDay to 500 after it.
CalendarDate PickDay(FuzzedDataProvider& data) {
    return AddDays(kFirstDay, data.ConsumeIntegralInRange(-10, 500));
}

} // namespace

// Each input starts from a fresh model with the three seed rows and takes at most 16 steps,
// stopping early when the bytes run out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    RegisterModel model;
    for (int step = 0; step < 16 && data.remaining_bytes() > 0; ++step) {
        // The choices are 0 insert, 1 rename, 2 select a fuzzed range and filter, 3 select a wide
        // range with part of a stored name, and any other value delete.
        switch (data.ConsumeIntegralInRange(0, 4)) {
        case 0: {
            const QString ref = ConsumeText(data, 64);
            const QString nombre = ConsumeText(data, 64);
            const CalendarDate llegada = PickDay(data);
            model.Insert(ref, nombre, llegada, data.ConsumeIntegralInRange(1, 999));
            break;
        }
        case 1: {
            const RecordId id = PickId(data, model);
            const QString ref = ConsumeText(data, 64);
            model.UpdateNames(ref, ConsumeText(data, 64), id);
            break;
        }
        case 2: {
            const CalendarDate from = PickDay(data);
            // The end may fall up to five days before the start, which must select nothing.
            const CalendarDate to = AddDays(from, data.ConsumeIntegralInRange(-5, 500));
            model.Select(from, to, ConsumeText(data, 32));
            break;
        }
        case 3:
            // The range spans every day PickDay can give and all seed arrivals, so only the filter
            // decides which rows match.
            model.Select(AddDays(kFirstDay, -10), AddDays(kFirstDay, 600),
                         PartOfAName(data, model));
            break;
        default:
            model.Delete(PickId(data, model));
            break;
        }
    }
    return 0;
}
