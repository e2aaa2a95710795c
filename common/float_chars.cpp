#include "common/float_chars.h"

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// JavaScript's Number.prototype.toExponential() without a digit count gives
// the fewest digits that read back as the value, the nearest of them, ties to
// even: the same choice as std::to_chars. One call in place of a printf and
// strtod for every candidate length.
EM_JS(int, fa3_shortest_exponential, (double value, char* out, int size), {
  return stringToUTF8(value.toExponential(), out, size);
});

// Number.prototype.toFixed() is exact, as printf is, and many times faster
// than the C library's printf here; only an exact tie it rounds away from
// zero where printf rounds to even.
EM_JS(int, fa3_fixed, (double magnitude, int precision, char* out, int size), {
  return stringToUTF8(magnitude.toFixed(precision), out, size);
});
#endif

namespace fa3 {

// libstdc++ has the floating-point overloads; LLVM 14's libc++ does not.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
std::to_chars_result ShortestChars(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}
std::to_chars_result FixedShortestChars(char* first, char* last, double value) {
  return std::to_chars(first, last, value, std::chars_format::fixed);
}
std::to_chars_result FixedChars(char* first, char* last, double value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::fixed, precision);
}
std::to_chars_result ScientificChars(char* first, char* last, double value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::scientific, precision);
}
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
#else
std::to_chars_result ShortestChars(char* first, char* last, double value) {
  return portable::ShortestChars(first, last, value);
}
std::to_chars_result FixedShortestChars(char* first, char* last, double value) {
  return portable::FixedShortestChars(first, last, value);
}
std::to_chars_result FixedChars(char* first, char* last, double value, int precision) {
  return portable::FixedChars(first, last, value, precision);
}
std::to_chars_result ScientificChars(char* first, char* last, double value, int precision) {
  return portable::ScientificChars(first, last, value, precision);
}
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
  return portable::DoubleFromChars(first, last, value);
}
#endif

namespace portable {
namespace {

// printf and strtod follow LC_NUMERIC; the program's texts always use a full stop.
char LocalePoint() {
  const char* point = std::localeconv()->decimal_point;
  return point && point[0] ? point[0] : '.';
}

std::string Printed(const char* format, int precision, double value) {
  const int n = std::snprintf(nullptr, 0, format, precision, value);
  std::string text(static_cast<size_t>(n), '\0');
  std::snprintf(text.data(), text.size() + 1, format, precision, value);
  const char point = LocalePoint();
  if (point != '.')
    for (char& c : text)
      if (c == point) c = '.';
  return text;
}

std::to_chars_result Put(char* first, char* last, const std::string& text) {
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

double Read(std::string text) {
  const char point = LocalePoint();
  if (point != '.')
    for (char& c : text)
      if (c == '.') c = point;
  return std::strtod(text.c_str(), nullptr);
}

// The fewest digits that read back as `magnitude`, found by printing each
// length and reading it back ("d.ddde+X").
std::string ReadBackShortest(double magnitude) {
  std::string text;
  for (int precision = 0; precision < 17; ++precision) {
    text = Printed("%.*e", precision, magnitude);
    if (Read(text) == magnitude) break;
    // Just above a power of two the doubles lie twice as far apart as just
    // below it: the nearest text may miss while the next one up reads back.
    std::string up = text;
    size_t last = up.find('e');
    bool carry = true;
    while (carry && last-- > 0) {
      if (up[last] == '.') continue;
      carry = up[last] == '9';
      up[last] = carry ? '0' : static_cast<char>(up[last] + 1);
    }
    if (!carry && Read(up) == magnitude) {
      text = up;
      break;
    }
  }
  return text;
}

bool& LibraryRoutesFlag() {
  static bool flag = false;
  return flag;
}

#if defined(__EMSCRIPTEN__)
// |value| to `precision` decimals by toFixed(), or nothing where printf must
// decide: an exact tie, a precision or magnitude outside the exact checks.
bool FixedByScript(double value, int precision, std::string& text) {
  if (precision < 0 || precision > 15) return false;
  const double magnitude = std::fabs(value);
  // Twice the scaled value, and the error of that product: a tie is an odd
  // whole number there, exactly (below 2^53 both tests are exact).
  static constexpr double kTwiceTens[] = {2e0, 2e1, 2e2, 2e3, 2e4, 2e5, 2e6, 2e7, 2e8, 2e9, 2e10, 2e11, 2e12, 2e13, 2e14, 2e15};
  const double twice = kTwiceTens[precision];
  const double scaled = magnitude * twice;
  if (!(scaled < 9007199254740992.0)) return false;
  const double error = std::fma(magnitude, twice, -scaled);
  if (error == 0 && scaled == std::floor(scaled) && (static_cast<long long>(scaled) & 1) == 1) return false;
  char buffer[64];
  fa3_fixed(magnitude, precision, buffer, sizeof buffer);
  text = std::signbit(value) ? "-" : "";
  text += buffer;
  return true;
}
#endif

// The shortest digits that read back as |value| (a finite, non-zero double)
// and the decimal exponent of the first: value = d.ddd × 10^exponent.
void ShortestDigits(double magnitude, std::string& digits, int& exponent) {
  std::string text;
#if defined(__EMSCRIPTEN__)
  if (!LibraryRoutesFlag()) {
    char buffer[64];
    fa3_shortest_exponential(magnitude, buffer, sizeof buffer);
    text = buffer;
  }
#endif
  if (text.empty()) text = ReadBackShortest(magnitude);
  const size_t e = text.find('e');
  digits.clear();
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  exponent = std::atoi(text.c_str() + e + 1);
}

std::string FixedLayout(double magnitude, const std::string& digits, int exponent) {
  const int n = static_cast<int>(digits.size());
  // A whole number: the exact value, the closest text of the same length.
  if (exponent >= n - 1) return Printed("%.*f", 0, magnitude);
  std::string text;
  if (exponent >= 0) {
    const size_t point = static_cast<size_t>(exponent) + 1;
    return text.append(digits, 0, point).append(".").append(digits, point);
  }
  return text.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
}

std::string ScientificLayout(const std::string& digits, int exponent) {
  std::string text = digits.substr(0, 1);
  if (digits.size() > 1) text.append(".").append(digits, 1);
  text += exponent < 0 ? "e-" : "e+";
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return text;
}

std::string Special(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return std::signbit(value) ? "-inf" : "inf";
  return std::signbit(value) ? "-0" : "0";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool Lower(const char* p, const char* last, const char* word) {
  for (; *word; ++p, ++word)
    if (p == last || (*p | 0x20) != *word) return false;
  return true;
}

}  // namespace

void UseLibraryRoutes(bool on) { LibraryRoutesFlag() = on; }

std::to_chars_result ShortestChars(char* first, char* last, double value) {
  if (!std::isfinite(value) || value == 0) return Put(first, last, Special(value));
  std::string digits;
  int exponent = 0;
  ShortestDigits(std::fabs(value), digits, exponent);
  const std::string fixed = FixedLayout(std::fabs(value), digits, exponent);
  const std::string scientific = ScientificLayout(digits, exponent);
  const std::string sign = std::signbit(value) ? "-" : "";
  return Put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

std::to_chars_result FixedShortestChars(char* first, char* last, double value) {
  if (!std::isfinite(value) || value == 0) return Put(first, last, Special(value));
  std::string digits;
  int exponent = 0;
  ShortestDigits(std::fabs(value), digits, exponent);
  std::string text = std::signbit(value) ? "-" : "";
  return Put(first, last, text.append(FixedLayout(std::fabs(value), digits, exponent)));
}

std::to_chars_result FixedChars(char* first, char* last, double value, int precision) {
  if (!std::isfinite(value)) return Put(first, last, Special(value));
#if defined(__EMSCRIPTEN__)
  std::string text;
  if (!LibraryRoutesFlag() && FixedByScript(value, precision, text)) return Put(first, last, text);
#endif
  return Put(first, last, Printed("%.*f", precision, value));
}

std::to_chars_result ScientificChars(char* first, char* last, double value, int precision) {
  if (!std::isfinite(value)) return Put(first, last, Special(value));
  return Put(first, last, Printed("%.*e", precision, value));
}

std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
  // The grammar of from_chars: [-] digits [. digits] [e [+-] digits], or inf, infinity, nan, nan(...).
  const char* p = first;
  bool negative = false;
  if (p != last && *p == '-') negative = true, ++p;
  if (Lower(p, last, "inf")) {
    p += Lower(p, last, "infinity") ? 8 : 3;
    value = negative ? -HUGE_VAL : HUGE_VAL;
    return {p, std::errc()};
  }
  if (Lower(p, last, "nan")) {
    p += 3;
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (IsDigit(*q) || std::isalpha(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    value = negative ? -std::nan("") : std::nan("");
    return {p, std::errc()};
  }
  const char* start = p;
  size_t digits = 0;
  while (p != last && IsDigit(*p)) ++p, ++digits;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && IsDigit(*p)) ++p, ++digits;
  }
  if (digits == 0) return {first, std::errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* e = p + 1;
    if (e != last && (*e == '+' || *e == '-')) ++e;
    if (e != last && IsDigit(*e)) {
      while (e != last && IsDigit(*e)) ++e;
      p = e;
    }
  }
  errno = 0;
  const double read = Read(std::string(start, p));
  if (errno == ERANGE && (read == 0 || std::isinf(read))) return {p, std::errc::result_out_of_range};
  value = negative ? -read : read;
  return {p, std::errc()};
}

}  // namespace portable
}  // namespace fa3
