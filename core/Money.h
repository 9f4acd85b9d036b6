#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// An amount of money in whole cents. Registers keep amounts as REAL columns; the double they
// hold is turned into cents, and back, only where a stay is read from or written to a register.
class Money {
  public:
    constexpr Money() = default;

    static constexpr Money FromCents(std::int64_t cents) {
        Money amount;
        amount.cents_ = cents;
        return amount;
    }

    // The amount a register holds as a REAL, to the nearest cent as a register writes it
    // ("%.2f": correctly rounded, halfway to the even cent); none for a value that is no finite
    // number or is beyond kLargestStored euros, whose cents could not be added up exactly.
    static std::optional<Money> FromStored(double stored);

    // The largest amount, in euros, a register's value may hold to be read as cents.
    static constexpr double kLargestStored = 1e15;

    constexpr std::int64_t Cents() const { return cents_; }

    // The double a register's REAL column and every figure before cents held for this amount:
    // the nearest double to the cents over a hundred.
    double Stored() const { return static_cast<double>(cents_) / 100.0; }

    constexpr Money& operator+=(Money other) {
        cents_ += other.cents_;
        return *this;
    }
    constexpr Money& operator-=(Money other) {
        cents_ -= other.cents_;
        return *this;
    }
    friend constexpr Money operator+(Money a, Money b) { return a += b; }
    friend constexpr Money operator-(Money a, Money b) { return a -= b; }
    friend constexpr bool operator==(Money, Money) = default;
    friend constexpr auto operator<=>(Money, Money) = default;

    // The longest text of an amount: a sign, nineteen digits, the separator and two decimals.
    static constexpr std::size_t kTextMax = 24;

    // "-1234.05": two decimals, no grouping, the given separator whatever the process's locale.
    // Writes at `out`, which has room for kTextMax characters; returns the end of what it wrote.
    char* Write(char* out, char decimalSeparator = '.') const;
    void AppendTo(std::string& out, char decimalSeparator = '.') const;
    std::string Text(char decimalSeparator = '.') const;

  private:
    std::int64_t cents_ = 0;
};
