#include "register/StayRegister.h"

#include "register/DisplayConversions.h"
#include "register/FileStayRegister.h"
#include "register/ServerStayRegister.h"

QString StoredStay::CellText(StayColumns::Column column) const {
    if (column < 0 || column >= StayColumns::kCount) {
        return {};
    }
    const QString& text = Text(column);
    switch (column) {
    case StayColumns::Llegada:
    case StayColumns::Salida:
        return DisplayDate(text);
    case StayColumns::Precio:
    case StayColumns::Bruto:
    case StayColumns::Iva:
    case StayColumns::Total:
        return DisplayAmount(text);
    default:
        return text;
    }
}

StoredRangeEnd SummaryOpeningDate(StayRegister& stays, RangeEnd end,
                                  const FailureReporter& report) {
    StoredRangeEnd opening = stays.ReadRangeEnd(end, report);
    if (opening.date &&
        (*opening.date < QDate(1752, 9, 14) || *opening.date > QDate(9999, 12, 31))) {
        opening.date.reset();
    }
    return opening;
}

std::unique_ptr<StayRegister> MakeStayRegister(const QString& location) {
    if (IsServerLocation(location)) {
        return std::make_unique<ServerStayRegister>();
    }
    return std::make_unique<FileStayRegister>();
}
