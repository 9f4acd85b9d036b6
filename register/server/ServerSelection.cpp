#include "register/server/ServerSelection.h"

#include "register/NameMatch.h"

#include <chrono>

namespace {

QByteArray DateValue(CalendarDate date) {
    return QByteArray::fromStdString(FormatIsoDate(date));
}

} // namespace

void AppendStaySelection(ServerStatement& statement, const StayFilter& filter,
                         std::string_view base) {
    if (filter.everyStay) {
        return;
    }
    std::string& sql = statement.sql;
    const auto column = [&sql, base](std::string_view name) {
        sql.append(base).append(".").append(name);
    };
    const auto parameter = [&statement, &sql](QByteArray value, std::string_view type) {
        statement.values.push_back(std::move(value));
        sql.append("$").append(std::to_string(statement.values.size())).append(type);
    };
    // The server's dates begin long before year 1, but it reads no year 0 written as
    // "0000-01-01": a range that opens before year 1 is open below.
    constexpr std::chrono::year kFirstYear{1};
    sql.append(" WHERE ");
    if (filter.to.year() < kFirstYear) {
        sql.append("false");
    } else if (filter.from.year() < kFirstYear) {
        column("llegada");
        sql.append(" <= ");
        parameter(DateValue(filter.to), "::date");
    } else {
        column("llegada");
        sql.append(" BETWEEN ");
        parameter(DateValue(filter.from), "::date");
        sql.append(" AND ");
        parameter(DateValue(filter.to), "::date");
    }
    if (!filter.name.isEmpty()) {
        // ASCII capitals made small on both sides, as the file register's LIKE compares them;
        // ILIKE would also take Ñ for ñ.
        sql.append(" AND translate(");
        column("nombre");
        sql.append(", 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz') LIKE ");
        parameter(FoldAsciiCapitals(NameFilterPattern(filter.name).toUtf8()), "");
        sql.append(" ESCAPE ''");
    }
}
