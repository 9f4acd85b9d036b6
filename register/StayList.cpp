/*
 * Keeps a list of stays compactly: each row is a fixed Row holding the id, both dates packed as
 * eight-digit numbers, pax as 32 bits and the four amounts as cents, while ref, nombre and every
 * value that does not fit its usual form go into one shared byte string at the row's bytesStart.
 * The bits of keptAsText say which columns are kept as text and which amounts are kept as whole
 * doubles, and every reader (CellText, AmountOf, KeptText, RowValues, the sums) tests those bits
 * before trusting a packed field. Append builds rows from register rows and keeps three flags
 * about all rows added, which Clear resets. Display texts of dates and amounts are cached in small
 * hashed tables.
 */
#include "register/StayList.h"

#include "register/DisplayConversions.h"
#include "register/RegisterText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// Indexed by column, in the order the statements select them; Exentos has no entry and is answered
// apart.
constexpr std::array<QStringView, StayList::kColumnCount> kHeadings = {
    u"id", u"ref", u"nombre", u"llegada", u"salida", u"pax", u"precio", u"bruto", u"iva", u"total",
};

// Precio, bruto, iva and total are the last four columns; cents[] and the whole-amount bits are
// indexed by column minus this.
constexpr int kFirstAmount = StayList::Precio;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits of a YYYY-MM-DD text as one number (20160701), or false for any other text. Any
// digits will do: the text is rebuilt from them, whether or not it names a real day.
bool PackDate(std::string_view text, std::uint32_t& packed) {
    // "2016-07-01" packs to 20160701; "2016-7-01" fails the length, and any sign or letter fails
    // the digit test, possibly after some digits were already written into `packed`.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    packed = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 4 || i == 7) {
            continue;
        }
        if (!IsDigit(text[i])) {
            return false;
        }
        packed = packed * 10 + static_cast<std::uint32_t>(text[i] - '0');
    }
    return true;
}

// Writes digits from the right, so 20160701 gives "2016-07-01"; only eight digits fit, the most
// PackDate can produce, so packing and unpacking round-trip.
QString UnpackDate(std::uint32_t packed) {
    QChar text[10];
    for (int i = 9; i >= 0; --i) {
        if (i == 4 || i == 7) {
            text[i] = u'-';
            continue;
        }
        text[i] = QChar(u'0' + packed % 10);
        packed /= 10;
    }
    return QString(text, 10);
}

// A list of a million stays fills a hundred megabytes at once: in pages of two megabytes
// instead of four kilobytes the system is asked for each five hundred times less often. Only
// the pages filled count as the program's memory, either way.
void AskForLargePages([[maybe_unused]] void* start, [[maybe_unused]] std::size_t bytes) {
#ifdef __linux__
    // Two megabytes; a region under two large pages is left alone. The range is narrowed inward to
    // whole large pages: 8 MB starting at 0x1234000 is advised from 0x1400000 to 0x1A00000, six
    // megabytes.
    constexpr std::uintptr_t kLargePage = 2u << 20;
    if (bytes < 2 * kLargePage) {
        return;
    }
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t alignedFirst = (first + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t alignedEnd = (first + bytes) & ~(kLargePage - 1);
    if (alignedEnd > alignedFirst) {
        // Advice only: where it is refused the pages are simply small ones.
        madvise(reinterpret_cast<void*>(alignedFirst), alignedEnd - alignedFirst, MADV_HUGEPAGE);
    }
#endif
}

// One bit per column; the amounts kept whole use higher bits from kWholeAmountBits on.
bool IsKept(std::uint16_t keptAsText, int column) {
    return (keptAsText >> column) & 1u;
}

// The cents of an amount when they give back exactly the same double.
bool ToCents(double value, std::int32_t& cents) {
    // The range test is written negated so NaN, which fails every comparison, is refused too.
    // 12.34 gives 1234, whose division by 100 has the same bits; 0.125 rounds to 13 cents, which
    // gives back 0.13, and -0.0 gives back +0.0, so both are kept whole.
    const double scaled = value * 100.0;
    if (!(scaled > -2147483648.0 && scaled < 2147483647.0)) {
        return false;
    }
    const auto whole = static_cast<std::int32_t>(std::llround(scaled));
    if (std::bit_cast<std::uint64_t>(static_cast<double>(whole) / 100.0) !=
        std::bit_cast<std::uint64_t>(value)) {
        return false;
    }
    cents = whole;
    return true;
}

// Sizes in seven-bit groups, low first: one byte for a size under 128.
void AppendSize(std::string& bytes, std::size_t size) {
    // 300 becomes 0xAC then 0x02: the low seven bits with the high bit set, meaning more follows,
    // then the rest.
    while (size >= 0x80) {
        bytes.push_back(static_cast<char>((size & 0x7f) | 0x80));
        size >>= 7;
    }
    bytes.push_back(static_cast<char>(size));
}

// Advances `at` past the size and relies on the bytes having been written by AppendSize, since no
// end is checked.
std::size_t ReadSize(const char*& at) {
    std::size_t size = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*at++);
        size |= static_cast<std::size_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) {
            return size;
        }
    }
}

} // namespace

// Exentos is tested first, being outside the range of kHeadings; any other column out of range
// gets an empty view.
QStringView StayList::ColumnHeading(int column) {
    if (column == Exentos) {
        return u"Exentos";
    }
    return column >= 0 && column < kColumnCount ? kHeadings[static_cast<std::size_t>(column)]
                                                : QStringView();
}

// Null means nobody exempt: no map, an id that cannot be read, an id missing from the map, or an
// entry with no count and no note.
const StayExemptions* StayList::ExemptionsOf(std::size_t row) const {
    if (exemptions_ == nullptr || exemptions_->empty()) {
        return nullptr;
    }
    const std::optional<RecordId> id = IdOf(row);
    if (!id) {
        return nullptr;
    }
    const auto found = exemptions_->find(*id);
    return found != exemptions_->end() && found->second.Any() ? &found->second : nullptr;
}

// A row with fewer columns than a stay reads its missing ones as Null, so they are kept as text.
// The bytes of a row are laid out as the sizes of ref and nombre, the amounts kept whole, ref,
// nombre, then each kept column's 32-bit size and text in column order: BytesOf, KeptText and
// ByteCount walk this same layout.
void StayList::Append(const RegisterRow& row) {
    const int columns = row.columnCount();
    const auto typeOf = [&](int column) {
        return column < columns ? row.type(column) : RegisterValueType::Null;
    };
    const auto bytesOf = [&](int column) {
        return column < columns ? row.bytes(column) : std::string_view();
    };

    Row stored{};
    // Values of no usual form, in column order; each column is read once, so the texts stay
    // valid until the row is stored.
    std::array<std::string_view, kColumnCount> kept;

    // An id that is not an integer keeps its raw bytes, and IdOf parses it back when asked.
    if (typeOf(Id) == RegisterValueType::Integer) {
        stored.id = row.integer(Id);
    } else {
        stored.keptAsText |= 1u << Id;
        kept[Id] = bytesOf(Id);
    }
    // Anything but a text of ten characters in the YYYY-MM-DD form, NULL included, keeps its
    // bytes; only a kept arrival clears everyArrivalUsual_, a kept departure does not.
    for (const int column : {Llegada, Salida}) {
        std::uint32_t& date = column == Llegada ? stored.llegada : stored.salida;
        const bool isText = typeOf(column) == RegisterValueType::Text;
        const std::string_view text = bytesOf(column);
        if (!isText || !PackDate(text, date)) {
            stored.keptAsText |= 1u << column;
            kept[static_cast<std::size_t>(column)] = text;
            everyArrivalUsual_ = everyArrivalUsual_ && column != Llegada;
        }
    }
    everyNameText_ = everyNameText_ && typeOf(Nombre) == RegisterValueType::Text;
    // A pax that is not an integer becomes the largest 64-bit value, so it fails the 32-bit range
    // test below and is kept as text like a pax too large.
    const std::int64_t pax = typeOf(Pax) == RegisterValueType::Integer
                                 ? row.integer(Pax)
                                 : std::numeric_limits<std::int64_t>::max();
    if (pax >= std::numeric_limits<std::int32_t>::min() &&
        pax <= std::numeric_limits<std::int32_t>::max()) {
        stored.pax = static_cast<std::int32_t>(pax);
    } else {
        stored.keptAsText |= 1u << Pax;
        kept[Pax] = bytesOf(Pax);
    }
    // A real amount whose cents round-trip is stored in cents; a real that does not sets its
    // whole-amount bit and its double goes into the bytes; anything not real sets the column's bit
    // and keeps its bytes. There are four amounts, so four slots are enough.
    std::array<double, 4> wholeAmounts{};
    std::size_t wholeCount = 0;
    for (int column = kFirstAmount; column < kColumnCount; ++column) {
        if (typeOf(column) == RegisterValueType::Real) {
            const double amount = row.real(column);
            if (!ToCents(amount, stored.cents[column - kFirstAmount])) {
                stored.keptAsText |= 1u << (kWholeAmountBits + column - kFirstAmount);
                wholeAmounts[wholeCount++] = amount;
            }
        } else {
            stored.keptAsText |= 1u << column;
            kept[static_cast<std::size_t>(column)] = bytesOf(column);
        }
    }

    // Ref and nombre always go into the bytes, whatever type the register gave them.
    const std::string_view ref = bytesOf(Ref);
    const std::string_view nombre = bytesOf(Nombre);
    stored.bytesStart = bytes_.size();
    AppendSize(bytes_, ref.size());
    AppendSize(bytes_, nombre.size());
    bytes_.append(reinterpret_cast<const char*>(wholeAmounts.data()), wholeCount * sizeof(double));
    bytes_.append(ref);
    bytes_.append(nombre);
    for (int column = 0; column < kColumnCount; ++column) {
        if (IsKept(stored.keptAsText, column)) {
            const std::string_view text = kept[static_cast<std::size_t>(column)];
            const auto size = static_cast<std::uint32_t>(text.size());
            bytes_.append(reinterpret_cast<const char*>(&size), sizeof size);
            bytes_.append(text);
        }
    }
    // The flag stays set only while ids strictly increase and none is text; once cleared only the
    // sorts can set it again.
    if (inIdOrder_ &&
        (IsKept(stored.keptAsText, Id) || (!rows_.empty() && stored.id <= rows_.back().id))) {
        inIdOrder_ = false;
    }
    rows_.push_back(stored);
}

// The handler holds `this`, so the list must not move or be destroyed while the handler is in use.
RowHandler StayList::Filler() {
    return [this](const RegisterRow& row) { Append(row); };
}

// Adds to what is already held; large pages are advised over the whole capacity, not only over the
// new part.
void StayList::Reserve(std::size_t rows, std::size_t textBytes) {
    rows_.reserve(rows_.size() + rows);
    bytes_.reserve(bytes_.size() + textBytes);
    AskForLargePages(rows_.data(), rows_.capacity() * sizeof(Row));
    AskForLargePages(bytes_.data(), bytes_.capacity());
}

// Capacity, the text caches and the exemptions are kept: the caches are keyed by a date's digits
// or an amount's bits, so their texts still fit any later row.
void StayList::Clear() {
    rows_.clear();
    bytes_.clear();
    inIdOrder_ = true;
    everyArrivalUsual_ = true;
    everyNameText_ = true;
}

// Integer ids come first in ascending order and text ids last, keeping their own order by
// stability; the flag is set again only when no id is text.
void StayList::SortById() {
    if (inIdOrder_) {
        return;
    }
    std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
        const bool aText = IsKept(a.keptAsText, Id);
        const bool bText = IsKept(b.keptAsText, Id);
        return aText != bText ? bText : !aText && a.id < b.id;
    });
    inIdOrder_ = std::none_of(rows_.begin(), rows_.end(),
                              [](const Row& row) { return IsKept(row.keptAsText, Id); });
}

// For ids 1 2 9 3 4 5, the 9 is not before its next row 3 and is taken out; 1 2 3 4 5 stay, and
// the merge puts 9 last. For 1 2 0 3, both 2 and 0 are taken out, giving 0 1 2 3 after the merge.
void StayList::SortNearlyOrderedById() {
    if (inIdOrder_) {
        return;
    }
    if (std::any_of(rows_.begin(), rows_.end(),
                    [](const Row& row) { return IsKept(row.keptAsText, Id); })) {
        SortById();
        return;
    }
    // A row stays where it is when it follows the last row kept and precedes the next row: a
    // row far ahead of its place is taken out as surely as one far behind it.
    std::vector<Row> outOfPlace;
    std::size_t kept = 0;
    for (std::size_t position = 0; position < rows_.size(); ++position) {
        const Row& row = rows_[position];
        const bool afterLastKept = kept == 0 || rows_[kept - 1].id < row.id;
        const bool beforeNext = position + 1 == rows_.size() || row.id < rows_[position + 1].id;
        if (afterLastKept && beforeNext) {
            rows_[kept++] = row;
        } else {
            outOfPlace.push_back(row);
        }
    }
    std::sort(outOfPlace.begin(), outOfPlace.end(),
              [](const Row& a, const Row& b) { return a.id < b.id; });
    // Merged from the end, where the rows taken out left room.
    std::size_t write = rows_.size();
    std::size_t fromKept = kept;
    std::size_t fromOut = outOfPlace.size();
    // The write position never falls below the kept rows not yet moved, since the gap between them
    // is the number of rows still out of place; once that reaches zero the kept rows left are
    // already where they belong.
    while (fromOut > 0) {
        if (fromKept > 0 && rows_[fromKept - 1].id > outOfPlace[fromOut - 1].id) {
            rows_[--write] = rows_[--fromKept];
        } else {
            rows_[--write] = outOfPlace[--fromOut];
        }
    }
    // Equal ids leave the flag cleared, as Append does for them.
    inIdOrder_ = std::adjacent_find(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
                     return a.id >= b.id;
                 }) == rows_.end();
}

// The number of amounts kept whole is the count of set whole-amount bits, each taking eight bytes
// before ref.
StayList::RowBytes StayList::BytesOf(const Row& row) const {
    const char* at = bytes_.data() + row.bytesStart;
    const std::size_t refSize = ReadSize(at);
    const std::size_t nombreSize = ReadSize(at);
    RowBytes bytes;
    bytes.wholeAmounts = at;
    at += static_cast<std::size_t>(
              std::popcount(static_cast<unsigned>(row.keptAsText >> kWholeAmountBits))) *
          sizeof(double);
    bytes.ref = {at, refSize};
    bytes.nombre = {at + refSize, nombreSize};
    bytes.kept = at + refSize + nombreSize;
    return bytes;
}

// The doubles kept whole are read by how many whole-amount bits lie below this amount's: with
// precio and iva kept whole, iva reads the second double.
double StayList::AmountOf(const Row& row, int column) const {
    const int amount = column - kFirstAmount;
    if (!IsKept(row.keptAsText, kWholeAmountBits + amount)) {
        return static_cast<double>(row.cents[amount]) / 100.0;
    }
    // The amounts kept whole come in column order.
    const unsigned before = (row.keptAsText >> kWholeAmountBits) & ((1u << amount) - 1);
    double value = 0;
    std::memcpy(&value, BytesOf(row).wholeAmounts + std::popcount(before) * sizeof(double),
                sizeof value);
    return value;
}

// Steps over the size-prefixed texts of every lower kept column; it means something only for a
// column whose bit is set, otherwise it reads whichever text comes next.
std::string_view StayList::KeptText(const Row& row, int column) const {
    const char* at = BytesOf(row).kept;
    for (int c = 0; c < column; ++c) {
        if (IsKept(row.keptAsText, c)) {
            std::uint32_t size = 0;
            std::memcpy(&size, at, sizeof size);
            at += sizeof size + size;
        }
    }
    std::uint32_t size = 0;
    std::memcpy(&size, at, sizeof size);
    return {at + sizeof size, size};
}

// Ref and nombre are always decoded from the bytes; a kept value is shown from its text as stored,
// while packed dates and amounts go through the caches.
QString StayList::CellText(std::size_t position, int column) const {
    const Row& row = rows_[position];
    if (column == Ref || column == Nombre) {
        const RowBytes bytes = BytesOf(row);
        return DecodeRegisterText(column == Ref ? bytes.ref : bytes.nombre);
    }
    if (column == Exentos) {
        const StayExemptions* exemptions = ExemptionsOf(position);
        return QString::number(exemptions != nullptr ? exemptions->Persons() : 0);
    }
    if (column < 0 || column >= kColumnCount) {
        return {};
    }
    const bool kept = IsKept(row.keptAsText, column);
    const QString value = kept ? DecodeRegisterText(KeptText(row, column)) : QString();
    switch (column) {
    case Id:
        return kept ? value : QString::number(row.id);
    case Pax:
        return kept ? value : QString::number(row.pax);
    case Llegada:
    case Salida: {
        if (kept) {
            return DisplayDate(value);
        }
        const std::uint32_t date = column == Llegada ? row.llegada : row.salida;
        return Cached(dateTexts_, date, [date] { return DisplayDate(UnpackDate(date)); });
    }
    default: {
        if (kept) {
            return DisplayAmount(value);
        }
        const double amount = AmountOf(row, column);
        return Cached(amountTexts_, std::bit_cast<std::uint64_t>(amount),
                      [amount] { return DisplayAmount(RealText(amount)); });
    }
    }
}

namespace {

// Precio is not summed, so a precio kept as text does not stop the sums; the whole-amount bits are
// not here either, since AmountOf reads those doubles.
constexpr std::uint16_t kSummed = (1u << StayList::Pax) | (1u << StayList::Bruto) |
                                  (1u << StayList::Iva) | (1u << StayList::Total);

} // namespace

// False when a summed value is kept as text, which makes the sums over a list or selection none,
// so the caller must sum another way.
bool StayList::AddToSums(Sums& sums, const Row& row) const {
    if ((row.keptAsText & kSummed) != 0) {
        return false;
    }
    ++sums.rows;
    sums.persons += row.pax;
    sums.bruto += AmountOf(row, Bruto);
    sums.iva += AmountOf(row, Iva);
    sums.total += AmountOf(row, Total);
    return true;
}

// `unusual` gets the column bits plus the whole-amount bits moved onto their amount columns, so an
// amount kept whole is marked like one kept as text; ref and nombre view bytes_ and stay valid
// only while bytes_ does not change.
StayList::KeptRow StayList::KeptRowOf(std::size_t position) const {
    const Row& row = rows_[position];
    const RowBytes bytes = BytesOf(row);
    KeptRow kept{.id = row.id,
                 .llegada = row.llegada,
                 .salida = row.salida,
                 .pax = row.pax,
                 .cents = {row.cents[0], row.cents[1], row.cents[2], row.cents[3]},
                 .unusual = static_cast<std::uint16_t>(row.keptAsText & ((1u << kColumnCount) - 1)),
                 .ref = bytes.ref,
                 .nombre = bytes.nombre};
    // An amount kept whole shows through its text as stored.
    kept.unusual |=
        static_cast<std::uint16_t>((row.keptAsText >> kWholeAmountBits) << kFirstAmount);
    return kept;
}

std::optional<StayList::Sums> StayList::UsualSums() const {
    Sums sums;
    for (const Row& row : rows_) {
        if (!AddToSums(sums, row)) {
            return std::nullopt;
        }
    }
    return sums;
}

std::optional<StayList::Sums> StayList::UsualSumsOf(std::span<const std::size_t> positions) const {
    Sums sums;
    for (const std::size_t position : positions) {
        if (!AddToSums(sums, rows_[position])) {
            return std::nullopt;
        }
    }
    return sums;
}

// None when either bound's ISO text does not pack; both bounds are included. A kept arrival may
// hold digits left by a PackDate that failed partway, so its bit is tested; `nameMatches` gets
// nombre's raw bytes, not decoded text.
std::optional<std::vector<std::size_t>>
StayList::ArrivingBetween(CalendarDate from, CalendarDate to,
                          const std::function<bool(std::string_view)>& nameMatches) const {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    if (!PackDate(FormatIsoDate(from), first) || !PackDate(FormatIsoDate(to), last)) {
        return std::nullopt;
    }
    std::vector<std::size_t> positions;
    for (std::size_t position = 0; position < rows_.size(); ++position) {
        const Row& row = rows_[position];
        // Dates of the usual form compare as their digits do, as the register compares texts.
        if (row.llegada < first || row.llegada > last || IsKept(row.keptAsText, Llegada)) {
            continue;
        }
        if (!nameMatches || nameMatches(BytesOf(row).nombre)) {
            positions.push_back(position);
        }
    }
    return positions;
}

// Stable, so stays arriving on the same day keep the order they had in `positions`.
void StayList::SortByArrival(std::vector<std::size_t>& positions) const {
    std::stable_sort(positions.begin(), positions.end(), [this](std::size_t a, std::size_t b) {
        return rows_[a].llegada < rows_[b].llegada;
    });
}

// Everything from bytesStart to the end of the row's last kept text, the part AppendCopy copies.
std::size_t StayList::ByteCount(const Row& row) const {
    const RowBytes bytes = BytesOf(row);
    const char* end = bytes.kept;
    for (int column = 0; column < kColumnCount; ++column) {
        if (IsKept(row.keptAsText, column)) {
            std::uint32_t size = 0;
            std::memcpy(&size, end, sizeof size);
            end += sizeof size + size;
        }
    }
    return static_cast<std::size_t>(end - (bytes_.data() + row.bytesStart));
}

// The layout is relative to bytesStart, so the bytes are copied unchanged and only that start is
// changed.
void StayList::AppendCopy(const StayList& from, const Row& row) {
    Row copied = row;
    copied.bytesStart = bytes_.size();
    bytes_.append(from.bytes_, row.bytesStart, from.ByteCount(row));
    if (inIdOrder_ &&
        (IsKept(copied.keptAsText, Id) || (!rows_.empty() && copied.id <= rows_.back().id))) {
        inIdOrder_ = false;
    }
    rows_.push_back(copied);
}

// The flags are copied rather than recomputed: a flag true for every row of the list stays true
// for any of them. The bytes are reserved exactly before the copies.
StayList StayList::Selected(std::span<const std::size_t> positions) const {
    StayList selected;
    selected.exemptions_ = exemptions_;
    selected.everyArrivalUsual_ = everyArrivalUsual_;
    selected.everyNameText_ = everyNameText_;
    std::size_t byteCount = 0;
    for (const std::size_t position : positions) {
        byteCount += ByteCount(rows_[position]);
    }
    selected.Reserve(positions.size(), byteCount);
    for (const std::size_t position : positions) {
        selected.AppendCopy(*this, rows_[position]);
    }
    return selected;
}

// None when the list is empty or any departure is kept as text; packed dates order as their
// YYYYMMDD digits do.
std::optional<QString> StayList::LatestUsualDeparture() const {
    std::uint32_t latest = 0;
    for (const Row& row : rows_) {
        if (IsKept(row.keptAsText, Salida)) {
            return std::nullopt;
        }
        latest = std::max(latest, row.salida);
    }
    return rows_.empty() ? std::nullopt : std::optional(UnpackDate(latest));
}

// A kept id is decoded and parsed from its stored text.
std::optional<RecordId> StayList::IdOf(std::size_t position) const {
    const Row& row = rows_[position];
    if (!IsKept(row.keptAsText, Id)) {
        return row.id;
    }
    return ParseRecordId(DecodeRegisterText(KeptText(row, Id)));
}

// Slots are made on first use; the top bits of the product pick the slot, so with 1024 slots the
// shift is 54 and ten bits remain. A slot never filled has a null text, so it is filled even when
// its key happens to match, and a collision replaces the text already there.
template <typename Make>
const QString& StayList::Cached(std::vector<MadeText>& made, std::uint64_t key, Make make) const {
    if (made.empty()) {
        made.resize(kMadeTexts);
    }
    // Fibonacci hashing spreads both nearby dates and amounts over the slots.
    MadeText& slot = made[(key * 0x9E3779B97F4A7C15ull) >> (64 - std::bit_width(kMadeTexts - 1))];
    if (slot.text.isNull() || slot.key != key) {
        slot.key = key;
        slot.text = make();
    }
    return slot.text;
}

// Positions may come unsorted, repeated or past the end; those past the end are passed over. The
// remaining rows keep their order, and the bytes of removed rows stay in bytes_ until Clear.
void StayList::RemoveRows(std::span<const std::size_t> positions) {
    std::vector<std::size_t> sorted(positions.begin(), positions.end());
    std::sort(sorted.begin(), sorted.end());
    auto next = sorted.begin();
    // Rows before the first removed one stay where they are.
    std::size_t write = sorted.empty() ? rows_.size() : std::min(sorted.front(), rows_.size());
    for (std::size_t read = write; read < rows_.size(); ++read) {
        while (next != sorted.end() && *next < read) {
            ++next;
        }
        if (next != sorted.end() && *next == read) {
            continue;
        }
        rows_[write++] = rows_[read];
    }
    rows_.resize(write);
}

// Counts capacity held rather than what is used, so reserved but unfilled room is included.
std::size_t StayList::MemoryBytes() const {
    return rows_.capacity() * sizeof(Row) + bytes_.capacity() +
           (amountTexts_.capacity() + dateTexts_.capacity()) * sizeof(MadeText);
}

namespace {

// Digits that name no real day, such as 20160231, give none.
std::optional<CalendarDate> UnpackedDate(std::uint32_t packed) {
    const CalendarDate date =
        MakeDate(static_cast<int>(packed / 10000), packed / 100 % 100, packed % 100);
    return date.ok() ? std::optional(date) : std::nullopt;
}

// The number a text begins with, after any spaces; 0 when it begins with none.
double LeadingNumber(std::string_view text) {
    const auto start = text.find_first_not_of(" \t\n\r");
    if (start == std::string_view::npos) {
        return 0;
    }
    text.remove_prefix(start);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

// A date or pax kept as text is left as Values has it; an amount kept as text gives its leading
// number, and one kept whole its exact double.
StayList::Values StayList::RowValues(std::size_t position) const {
    const Row& row = rows_[position];
    Values values;
    if (!IsKept(row.keptAsText, Llegada)) {
        values.llegada = UnpackedDate(row.llegada);
    }
    if (!IsKept(row.keptAsText, Salida)) {
        values.salida = UnpackedDate(row.salida);
    }
    if (!IsKept(row.keptAsText, Pax)) {
        values.pax = row.pax;
    }
    values.exemptions = ExemptionsOf(position);
    double* amounts[] = {&values.precio, &values.bruto, &values.iva, &values.total};
    for (int column = Precio; column <= Total; ++column) {
        *amounts[column - Precio] = IsKept(row.keptAsText, column)
                                        ? LeadingNumber(KeptText(row, column))
                                        : AmountOf(row, column);
    }
    return values;
}
