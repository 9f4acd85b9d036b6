/*
 * Joins the establishment's five lines with carriage returns, the same line break the listing
 * heading uses.
 */
#include "printing/EstablishmentBlock.h"

QString EstablishmentBlock(const Establishment& establishment) {
    return establishment.category + u'\r' + establishment.name + u'\r' + establishment.address +
           u'\r' + establishment.city + u'\r' + QStringLiteral("NIF: ") + establishment.nif;
}
