#pragma once

#include "core/Dates.h"
#include "register/RecordId.h"
#include "register/RegisterRow.h"
#include "register/StayColumns.h"
#include "register/StayExemptions.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The stays of a summary list, kept compactly so a register of a million stays fits in memory,
// with the cell texts of the list made only when asked for. Rows come from a statement that
// selects id,ref,nombre,llegada,salida,pax,precio,bruto,iva,total (SelectAllStays,
// SelectStaysBetween), in the order the statement yields them.
//
// Each value is kept in its usual form (id and pax as integers, dates as their digits, amounts
// as doubles, names as their stored bytes); any other value (NULL, odd text, a number in a date
// column) is kept as the text the register delivers for it, so every cell shows what the value
// as returned would show.
class StayList {
  public:
    using Column = StayColumns::Column;
    using enum StayColumns::Column;
    static constexpr int kColumnCount = StayColumns::kCount;

    // The list as shown adds, after the stored columns, the exempt persons of each stay.
    static constexpr int Exentos = kColumnCount;
    static constexpr int kShownColumnCount = kColumnCount + 1;

    // The heading of a column: "id", "ref", "nombre", ..., "total", "Exentos".
    static QStringView ColumnHeading(int column);

    // The exemptions of the stays, by id, shared by the parts of one read; a stay not among
    // them has none.
    void SetExemptions(std::shared_ptr<const ExemptionsById> exemptions) {
        exemptions_ = std::move(exemptions);
    }
    // The exemptions of a row; null when it has none.
    const StayExemptions* ExemptionsOf(std::size_t row) const;

    // Appends the row; values beyond the tenth are ignored, missing ones count as NULL.
    void Append(const RegisterRow& row);
    // A row handler appending each row to this list.
    RowHandler Filler();

    std::size_t RowCount() const { return rows_.size(); }
    void Clear();
    // Room for about that many more rows and bytes of their texts, so a long read does not
    // copy the list again and again as it grows.
    void Reserve(std::size_t rows, std::size_t textBytes);

    // True while every row's id is a number larger than the one before, as a read of the whole
    // table yields them.
    bool InIdOrder() const { return inIdOrder_; }
    // Puts the rows in ascending id, as a read of the whole table would have yielded them: a
    // statement served through an index yields them in its own order. Ids kept as text go
    // last, in the order they came.
    void SortById();
    // SortById for rows nearly in id order already, as a server's table read straight through
    // gives them: the few rows out of place are taken out, sorted and merged back, needing
    // memory only for them. For ids that are distinct numbers; any other id gets SortById.
    void SortNearlyOrderedById();

    // The text the summary list shows in a cell: id, ref, nombre and pax as returned, the dates
    // through DisplayDate, the amounts through DisplayAmount. Not for use from two threads at
    // once (texts made are remembered).
    QString CellText(std::size_t row, int column) const;
    // A row's values as kept, for a writer that makes the cells' texts itself instead of a
    // QString a cell. The columns whose bit is set in `unusual` (values kept as text, amounts of
    // no exact cents) show only through CellText; the others show their value: id and pax as
    // decimal numbers, dates from their digits, amounts from their cents with two decimals,
    // ref and nombre as their stored bytes decoded.
    struct KeptRow {
        std::int64_t id;
        std::uint32_t llegada; // the digits of YYYY-MM-DD: 20160701
        std::uint32_t salida;
        std::int32_t pax;
        std::int32_t cents[4]; // precio, bruto, iva, total
        std::uint16_t unusual; // one bit per column
        std::string_view ref;
        std::string_view nombre;
    };
    KeptRow KeptRowOf(std::size_t row) const;
    // The id of a row: the stored number, or an id kept as text read as ParseRecordId reads it.
    std::optional<RecordId> IdOf(std::size_t row) const;

    // The values of a row that sums and night counts need. A date or persons value of no usual
    // form is missing; an amount kept as text counts as the number it begins with (none: 0),
    // as SQLite's sums take it.
    struct Values {
        std::optional<CalendarDate> llegada;
        std::optional<CalendarDate> salida;
        std::optional<std::int32_t> pax;
        double precio = 0;
        double bruto = 0;
        double iva = 0;
        double total = 0;
        const StayExemptions* exemptions = nullptr; // null when the stay has none
    };
    Values RowValues(std::size_t row) const;

    // The number of rows and the sums of their persons and of their bruto, iva and total, each
    // added up in the order the rows are in; none when a row holds one of those four values in
    // no usual form (NULL, text).
    struct Sums {
        std::size_t rows = 0;
        std::int64_t persons = 0;
        double bruto = 0;
        double iva = 0;
        double total = 0;
    };
    std::optional<Sums> UsualSums() const;

    // The greatest departure, as its stored text, when every row holds its departure in the
    // usual form; none otherwise, and none for no rows.
    std::optional<QString> LatestUsualDeparture() const;

    // Removes the rows at the given positions (any order, repeats allowed) in one pass.
    void RemoveRows(std::span<const std::size_t> positions);
    void RemoveRow(std::size_t position) { RemoveRows({&position, 1}); }

    // Bytes held for the rows, their texts included.
    std::size_t MemoryBytes() const;

    // Selecting rows in the list itself, as the register would select them from the stays the
    // list was read from.
    //
    // Whether every row appended holds its arrival as a date of the usual form and its name as
    // a text (not NULL, not a number): only then are the rows a range of arrivals or a name
    // pattern selects found here exactly as the register finds them.
    bool EveryArrivalUsual() const { return everyArrivalUsual_; }
    bool EveryNameText() const { return everyNameText_; }
    // The positions, in list order, of the rows arriving from `from` to `to` (both included)
    // whose stored name bytes `nameMatches` accepts (every name when it is empty). Rows whose
    // arrival is of no usual form are left out. None when a day cannot be written as the
    // register stores dates.
    std::optional<std::vector<std::size_t>>
    ArrivingBetween(CalendarDate from, CalendarDate to,
                    const std::function<bool(std::string_view)>& nameMatches) const;
    // Sorts positions of rows of the usual arrival form by arrival, rows of one day staying in
    // the order they had: the order in which an index of arrivals yields them.
    void SortByArrival(std::vector<std::size_t>& positions) const;
    // UsualSums of the rows at `positions`, added up in that order.
    std::optional<Sums> UsualSumsOf(std::span<const std::size_t> positions) const;
    // A list of the rows at `positions`, in that order, with this list's exemptions.
    StayList Selected(std::span<const std::size_t> positions) const;

  private:
    // 48 bytes a row. An amount is kept in cents when they give back exactly the same double
    // (as the two decimals a register stores do), else whole among the row's bytes.
    struct Row {
        std::uint64_t bytesStart; // of the sizes of ref and nombre, the amounts kept whole,
                                  // ref, nombre, then the values kept as text
        std::int64_t id;
        std::uint32_t llegada; // the digits of YYYY-MM-DD: 20160701
        std::uint32_t salida;
        std::int32_t pax;
        std::int32_t cents[4];    // precio, bruto, iva, total
        std::uint16_t keptAsText; // one bit per column, then one per amount kept whole
    };
    static_assert(sizeof(Row) == 48);
    static constexpr int kWholeAmountBits = kColumnCount;

    // Where a row's bytes lie.
    struct RowBytes {
        std::string_view ref;
        std::string_view nombre;
        const char* wholeAmounts;
        const char* kept;
    };
    RowBytes BytesOf(const Row& row) const;
    // An amount of the usual form (its keptAsText bit is clear).
    double AmountOf(const Row& row, int column) const;

    // The text of a value kept as text (its keptAsText bit is set).
    std::string_view KeptText(const Row& row, int column) const;
    // Adds the row to the sums; false when one of the summed values is of no usual form.
    bool AddToSums(Sums& sums, const Row& row) const;
    // The number of bytes a row holds in bytes_, from its bytesStart.
    std::size_t ByteCount(const Row& row) const;
    // Adds a row of another list with its bytes.
    void AppendCopy(const StayList& from, const Row& row);

    // Display texts made lately, by the bits of the amount or the digits of the date. A
    // register repeats the same amounts and dates endlessly; a text found here is shared
    // instead of being made again.
    struct MadeText {
        std::uint64_t key = 0;
        QString text; // null while the slot is unused
    };
    static constexpr std::size_t kMadeTexts = 4096;
    template <typename Make>
    const QString& Cached(std::vector<MadeText>& made, std::uint64_t key, Make make) const;

    std::vector<Row> rows_;
    std::string bytes_;
    bool inIdOrder_ = true;
    bool everyArrivalUsual_ = true;
    bool everyNameText_ = true;
    mutable std::vector<MadeText> amountTexts_;
    mutable std::vector<MadeText> dateTexts_;
    std::shared_ptr<const ExemptionsById> exemptions_;
};
