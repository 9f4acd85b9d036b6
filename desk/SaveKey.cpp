/*
 * Reuses one key for repeated saves of the same reference and name, and draws a new key when
 * either changes.
 */
#include "desk/SaveKey.h"

void SaveKey::Renew() {
    key_ = QUuid::createUuid();
    sentWith_.reset();
}

QUuid SaveKey::For(const QString& reference, const QString& name) {
    if (sentWith_ && *sentWith_ != std::pair(reference, name)) {
        key_ = QUuid::createUuid();
    }
    sentWith_ = std::pair(reference, name);
    return key_;
}
