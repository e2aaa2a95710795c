// The euro converter's arithmetic: fixed rates, triangulation, the rounding
// the converter has always used.
#include "calc/tools/converter_engine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/number_text.h"

namespace fa3 {
namespace {

// Converts amounts between the euro and old currencies at fixed rates. A typed text becomes a
// plain number in ReadAmount, ConvertCurrency takes it through a rounded euro amount, and
// GermanAmount turns a result into display text. The functions keep no state; they share only this
// constant table, whose order also gives callers their index for each currency, with the euro at
// 0.
constexpr std::array<FixedRate, 21> kRates = {{
    {"EUR", "Euro", 1.0},
    {"DEM", "Deutsche Mark", 1.95583},
    {"ATS", "Österreichische Schilling", 13.7603},
    {"BEF", "Belgische Franken", 40.3399},
    {"LUF", "Luxemburgische Franken", 40.3399},
    {"NLG", "Niederländische Gulden", 2.20371},
    {"FRF", "Französische Franken", 6.55957},
    {"ITL", "Italienische Lire", 1936.27},
    {"ESP", "Spanische Peseten", 166.386},
    {"PTE", "Portugiesische Escudos", 200.482},
    {"FIM", "Finnmark", 5.94573},
    {"IEP", "Irische Pfund", 0.787564},
    {"GRD", "Griechische Drachmen", 340.75},
    {"SIT", "Slowenische Tolar", 239.64},
    {"CYP", "Zypern-Pfund", 0.585274},
    {"MTL", "Maltesische Lira", 0.4293},
    {"SKK", "Slowakische Kronen", 30.126},
    {"EEK", "Estnische Kronen", 15.6466},
    {"LVL", "Lettische Lats", 0.702804},
    {"LTL", "Litauische Litas", 3.4528},
    {"HRK", "Kroatische Kuna", 7.5345},
}};

// Half rounds up (2.5 to 3), exactly: x - floor(x) is exact for a double.
double RoundHalfUp(double x) {
  // Infinities and NaN pass through unchanged. For finite negatives a half also goes upwards: -2.5
  // has floor -3 and difference 0.5, giving -2.
  if (!std::isfinite(x)) return x;
  double whole = std::floor(x);
  if (x - whole >= 0.5) whole += 1.0;
  return whole;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::span<const FixedRate> FixedRates() { return kRates; }

Conversion ConvertCurrency(double amount, double fromPerEuro, double toPerEuro) {
  Conversion c;
  // The target is computed from the rounded euro amount, not the raw quotient: 100 DEM give 51.129
  // euro, and times 13.7603 that is 703.55 ATS.
  c.euro = RoundHalfUp(amount / fromPerEuro * 1000) / 1000;
  c.target = RoundHalfUp(c.euro * toPerEuro * 100) / 100;
  return c;
}

std::optional<double> ReadAmount(std::string_view text) {
  // The amount must fill the text: blanks around it, nothing else.
  const NumberReading reading = ReadNumberText(text, NumberKind::Amount);
  if (reading.malformed) return std::nullopt;
  std::string_view plain = reading.converted;
  while (!plain.empty() && IsBlank(plain.front())) plain.remove_prefix(1);
  while (!plain.empty() && IsBlank(plain.back())) plain.remove_suffix(1);
  // The digit test is needed because all_of accepts an empty text and would also let a lone "."
  // through. A sign or an exponent is refused, so no negative amount gets past here.
  if (std::none_of(plain.begin(), plain.end(), IsDigit) ||
      !std::all_of(plain.begin(), plain.end(), [](char c) { return IsDigit(c) || c == '.'; }))
    return std::nullopt;
  return LenientDecimal(plain);
}

std::string GermanAmount(double value, int places) {
  const std::string shown = AmountText("%." + std::to_string(places) + "f", value);
  // Infinity and NaN have no digits to group, so their text is returned as formatted.
  return std::isfinite(value) ? GermanFigures(shown) : shown;
}

}  // namespace fa3
