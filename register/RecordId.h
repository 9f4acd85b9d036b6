#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

// The key of a stay in table `base`.
using RecordId = std::int64_t;

// The id a list shows for a stay: an optional "-" and decimal digits that fit 64 bits, nothing
// else (no spaces, no "+"). Anything else gives no id, so it never reaches a statement.
std::optional<RecordId> ParseRecordId(QStringView text);
