#pragma once

#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

// The key a quoted stay is saved under. A save whose answer was lost may be sent again under
// the same key, and a register that stored it the first time stores nothing new. Each quote
// is a new stay, and so is the next guest typed over the reference or the name of the one the
// key was first sent with.
class SaveKey {
  public:
    SaveKey() : key_(QUuid::createUuid()) {}

    // A new quote: a new key, not yet sent.
    void Renew();
    // The key to send the stay of `reference` and `name` under.
    QUuid For(const QString& reference, const QString& name);

  private:
    QUuid key_;
    std::optional<std::pair<QString, QString>> sentWith_;
};
