#pragma once

#include <QString>

// The establishment as receipts and listings print it: the category's text and the texts the
// clerk typed in the settings. Printing takes it as a value and never reads the settings.
struct Establishment {
    QString category; // empty for a stored category outside the table
    QString name;
    QString address;
    QString city;
    QString nif;
    friend bool operator==(const Establishment&, const Establishment&) = default;
};
