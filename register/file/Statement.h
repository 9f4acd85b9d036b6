#pragma once

#include <QByteArray>

#include <string>
#include <vector>

// One SQL statement for the register: its text, with "?" where a clerk's text goes, and the
// stored bytes of those texts in order. Clerk text is never part of `sql`. Numbers computed
// here, bound exactly as they are, take the "?" after the texts' ones, in order.
struct Statement {
    std::string sql;
    std::vector<QByteArray> parameters;
    std::vector<double> reals = {};
};
