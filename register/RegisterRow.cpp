/*
 * Builds text access on each register's typed row access and supplies a handler that keeps column
 * 0.
 */
#include "register/RegisterRow.h"

#include "register/DisplayConversions.h"
#include "register/RegisterText.h"

bool RegisterRow::isNull(int column) const {
    return type(column) == RegisterValueType::Null;
}

QString RegisterRow::text(int column) const {
    if (type(column) == RegisterValueType::Real) {
        return RealText(real(column));
    }
    return DecodeRegisterText(bytes(column));
}

RowHandler SingleValueReader(QString& value) {
    // The handler holds a reference, so `value` must outlive every call of it.
    return [&value](const RegisterRow& row) { value = row.text(0); };
}
