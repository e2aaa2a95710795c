#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fa3 {

// A currency the converter knows: its code, the name the lists show and how
// much of it one euro is (the fixed, irrevocable rate of its change-over).
struct FixedRate {
  const char* code;
  const char* name;  // "Deutsche Mark"
  double perEuro;    // 1.95583
};

// The euro first, then the old currencies in the order users know from the
// converter's lists.
std::span<const FixedRate> FixedRates();

// A converted amount: the euro amount in between, rounded to three places,
// and the amount in the target currency, rounded to two.
struct Conversion {
  double euro = 0.0;
  double target = 0.0;
};

// Between two old currencies the way always leads through the euro
// (triangulation): the amount over the source rate rounded to three places,
// times the target rate rounded to two. Halves round up.
Conversion ConvertCurrency(double amount, double fromPerEuro, double toPerEuro);

// The amount as a user types it: blanks anywhere are ignored; with a comma,
// the comma is the decimal mark and full stops group the thousands
// ("1.250,50"), without one a full stop is the decimal mark. Only digits and
// one decimal mark make an amount; anything else is none.
std::optional<double> ReadAmount(std::string_view text);

// "1.234,57": the figure with a decimal comma and thousands grouped by full
// stops, to the given places.
std::string GermanAmount(double value, int places);

}  // namespace fa3
