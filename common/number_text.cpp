#include "common/number_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "common/cp1252.h"
#include "common/float_chars.h"

namespace fa3 {

bool ContainsForbidden(std::string_view text, std::string_view set) {
  size_t pos = 0;
  while (pos < text.size()) {
    const char32_t c = NextCodePoint(text, pos);
    size_t sp = 0;
    while (sp < set.size())
      if (NextCodePoint(set, sp) == c) return true;
  }
  return false;
}

namespace {

// A text that can only be a German number with digit grouping: after blanks
// and a sign, groups of three digits behind points ("1.000", a first group of
// one to three digits not beginning with 0) with a decimal comma after them,
// or with two points or more, and nothing after the number that would go on
// with it. Returns the number as the program writes it ("1000.50"), with the
// blanks, sign and rest of the text kept.
std::optional<std::string> UngroupedGermanNumber(std::string_view t) {
  size_t p = 0;
  while (p < t.size() && (t[p] == ' ' || (t[p] >= '\t' && t[p] <= '\r'))) ++p;
  if (p < t.size() && (t[p] == '+' || t[p] == '-')) ++p;
  const size_t start = p;
  auto digits = [&] {
    const size_t from = p;
    while (p < t.size() && t[p] >= '0' && t[p] <= '9') ++p;
    return p - from;
  };
  const size_t lead = digits();
  if (lead < 1 || lead > 3 || t[start] == '0') return std::nullopt;
  int points = 0;
  while (p < t.size() && t[p] == '.') {
    ++p;
    if (digits() != 3) return std::nullopt;
    ++points;
  }
  const bool comma = p < t.size() && t[p] == ',';
  if (comma) {
    ++p;
    digits();
  }
  if (points == 0 || (!comma && points < 2)) return std::nullopt;
  if (p < t.size() && (t[p] == '.' || t[p] == ',' || t[p] == 'e' || t[p] == 'E')) return std::nullopt;
  std::string out(t.substr(0, start));
  for (size_t k = start; k < p; ++k)
    if (t[k] != '.') out += t[k] == ',' ? '.' : t[k];
  out += t.substr(p);
  return out;
}

}  // namespace

std::string CommaToPoint(std::string_view text) {
  if (auto plain = UngroupedGermanNumber(text)) return *plain;
  std::string out(text);
  if (const auto p = out.find(','); p != std::string::npos) out[p] = '.';
  return out;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Skips white space and an optional sign; returns whether it was negative.
bool SkipToNumber(std::string_view t, size_t& p) {
  while (p < t.size() && IsBlank(t[p])) ++p;
  bool negative = false;
  if (p < t.size() && (t[p] == '+' || t[p] == '-')) negative = t[p++] == '-';
  return negative;
}

// Whether a number too large or too small for a double lies below one:
// "0.000…01" and "5e-400" do, "1e400" does not. The decimal exponent of the
// first significant digit decides, with the written exponent added.
bool IsBelowOne(std::string_view number) {
  const auto epos = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, epos);
  const auto point = std::min(mantissa.find('.'), mantissa.size());
  const auto first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return true;
  int64_t exponent = first < point ? static_cast<int64_t>(point - first) - 1 : -static_cast<int64_t>(first - point);
  if (epos != std::string_view::npos) {
    size_t e = epos + 1;
    const bool negative = number[e] == '-';
    if (number[e] == '+' || number[e] == '-') ++e;
    int64_t written = 0;
    for (; e < number.size(); ++e) written = std::min<int64_t>(written * 10 + (number[e] - '0'), int64_t{1} << 40);
    exponent += negative ? -written : written;
  }
  return exponent < 0;
}

// Where the lenient conversion finds its digits: after white space and a
// sign, digits with at most one full stop among them.
struct DecimalPrefix {
  bool negative = false;
  size_t start = 0, end = 0, digits = 0;
};

DecimalPrefix ScanDecimal(std::string_view t) {
  DecimalPrefix d;
  size_t p = 0;
  d.negative = SkipToNumber(t, p);
  d.start = p;
  while (p < t.size() && IsDigit(t[p])) ++p, ++d.digits;
  if (p < t.size() && t[p] == '.') {
    ++p;
    while (p < t.size() && IsDigit(t[p])) ++p, ++d.digits;
  }
  d.end = p;
  return d;
}

}  // namespace

bool HasLenientNumber(std::string_view text) { return ScanDecimal(text).digits > 0; }

double LenientDecimal(std::string_view t) {
  const DecimalPrefix d = ScanDecimal(t);
  const bool negative = d.negative;
  const size_t start = d.start;
  size_t p = d.end;
  if (d.digits == 0) return 0.0;
  if (p < t.size() && (t[p] == 'e' || t[p] == 'E')) {
    size_t e = p + 1;
    if (e < t.size() && (t[e] == '+' || t[e] == '-')) ++e;
    if (e < t.size() && IsDigit(t[e])) {
      while (e < t.size() && IsDigit(t[e])) ++e;
      p = e;
    }
  }
  double value = 0.0;
  const auto [end, ec] = DoubleFromChars(t.data() + start, t.data() + p, value);
  if (ec == std::errc::result_out_of_range) {
    // Huge numbers saturate, tiny ones vanish; no inf or nan leaves here.
    value = IsBelowOne(t.substr(start, p - start)) ? 0.0 : std::numeric_limits<double>::max();
  }
  (void)end;
  return negative ? -value : value;
}

int32_t LenientWhole(std::string_view t) {
  size_t p = 0;
  const bool negative = SkipToNumber(t, p);
  int64_t value = 0;
  bool any = false;
  while (p < t.size() && IsDigit(t[p])) {
    any = true;
    if (value <= int64_t{1} << 32) value = value * 10 + (t[p] - '0');
    ++p;
  }
  if (!any) return 0;
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

double ToDecimal(std::string_view text) { return LenientDecimal(CommaToPoint(text)); }
int32_t ToWhole(std::string_view text) { return LenientWhole(CommaToPoint(text)); }

std::string FormatResult(std::string_view format, double value) {
  const auto pct = format.find('%');
  if (pct == std::string_view::npos) return std::string(format);
  size_t p = pct + 1;
  bool zeroPad = false, leftAlign = false;
  while (p < format.size() && (format[p] == '0' || format[p] == '-')) {
    (format[p] == '0' ? zeroPad : leftAlign) = true;
    ++p;
  }
  int width = 0;
  while (p < format.size() && IsDigit(format[p])) width = width * 10 + (format[p++] - '0');
  int precision = 6;
  if (p < format.size() && format[p] == '.') {
    ++p;
    precision = 0;
    while (p < format.size() && IsDigit(format[p])) precision = precision * 10 + (format[p++] - '0');
  }
  const char conv = p < format.size() ? format[p] : 'f';

  char buf[400];
  std::to_chars_result r{};
  if (conv == 'd') {
    // A whole-number field shows the value cut toward zero, saturated.
    const double clamped = std::isnan(value) ? 0.0 : std::trunc(value);
    const auto whole = static_cast<int64_t>(std::fmin(std::fmax(clamped, -9.2e18), 9.2e18));
    r = std::to_chars(buf, buf + sizeof buf, whole);
  } else {
    r = FixedChars(buf, buf + sizeof buf, value, precision);
    if (r.ec != std::errc()) r = ScientificChars(buf, buf + sizeof buf, value, precision);
  }
  std::string number(buf, r.ptr);
  if (static_cast<int>(number.size()) < width) {
    const size_t fill = static_cast<size_t>(width) - number.size();
    if (leftAlign)
      number.append(fill, ' ');
    else if (zeroPad && std::isfinite(value))
      number.insert(number[0] == '-' ? 1 : 0, fill, '0');
    else
      number.insert(0, fill, ' ');
  }
  std::string out(format.substr(0, pct));
  out += number;
  if (p < format.size()) out += format.substr(p + 1);
  return out;
}

std::string AmountText(std::string_view format, double value) {
  return std::isfinite(value) ? FormatResult(format, value) : kNotComputable;
}

}  // namespace fa3
