#pragma once

#include "register/StayRecord.h"

#include <QString>

#include <cstdint>

// Realistic stays for large test registers: Spanish and foreign guests (names with ñ, accents
// and apostrophes, a few that Windows-1252 cannot hold), arrivals over ten years from 1 July
// 2016, every category, mostly 1 to 12 persons and 1 to 30 nights, figures from
// ComputeTaxQuote. The same seed gives the same stays.
class RegisterGenerator {
  public:
    explicit RegisterGenerator(std::uint64_t seed) : state_(seed) {}

    StayRecord Next();

  private:
    std::uint64_t Random();
    // 0 to bound - 1.
    int Below(int bound);

    std::uint64_t state_;
    std::int64_t count_ = 0;
};

// Writes `count` generated stays into a new register at `path`, in one transaction. False with
// SQLite's text in `error` on failure.
bool WriteGeneratedRegister(const QString& path, std::int64_t count, std::uint64_t seed,
                            QString& error);

// A register of `count` generated stays (seed 1) in a temporary folder, written on the first
// call and reused by the later ones of the process; the process ends when it cannot be written.
const QString& GeneratedBenchRegister(std::int64_t count);
