#include "common/number_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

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

// A number's parts as typed: what stands before it (blanks, sign), its
// digits as the program writes them, and what follows.
struct ScannedNumber {
  std::string_view lead, rest;
  std::string number;
  bool found = false;      // there are digits
  bool malformed = false;  // neither the German nor the plain form
};

// The length of a blank that may group digits at q: a space, a no-break
// space or a narrow no-break space; 0 for anything else.
size_t GroupingBlankAt(std::string_view t, size_t q) {
  if (q < t.size() && t[q] == ' ') return 1;
  if (t.substr(q, 2) == "\xC2\xA0") return 2;
  if (t.substr(q, 3) == "\xE2\x80\xAF") return 3;
  return 0;
}

struct Separator {
  char kind;  // '.', ',' or ' ' for any grouping blank
  size_t pos;
};

// The digits of the groups with the separators read as the kind says; empty
// when they form no number.
std::optional<std::string> Classify(const std::vector<std::string_view>& groups, const std::vector<Separator>& seps,
                                    NumberKind kind, bool exponentFollows) {
  const std::string_view head = groups.front();
  const bool groupedHead = !head.empty() && head.size() <= 3 && head[0] != '0';
  const size_t n = seps.size();
  if (n == 0) return std::string(head);
  if (n == 1) {
    const std::string_view tail = groups[1];
    const bool thousands = groupedHead && tail.size() == 3 && !exponentFollows;
    switch (seps[0].kind) {
      case ',':
        return std::string(head) + "." + std::string(tail);
      case '.':
        if (kind == NumberKind::Amount && thousands) return std::string(head) + std::string(tail);
        return std::string(head) + "." + std::string(tail);
      default:
        if (thousands) return std::string(head) + std::string(tail);
        return std::nullopt;
    }
  }
  const bool fraction = seps.back().kind == ',';
  const size_t grouping = fraction ? n - 1 : n;
  if (!groupedHead || exponentFollows) return std::nullopt;
  std::string out(head);
  for (size_t k = 0; k < grouping; ++k) {
    if (seps[k].kind == ',' || seps[k].kind != seps[0].kind || groups[k + 1].size() != 3) return std::nullopt;
    out += groups[k + 1];
  }
  if (fraction) {
    out += '.';
    out += groups.back();
  }
  return out;
}

ScannedNumber ScanNumber(std::string_view t, NumberKind kind) {
  ScannedNumber s;
  size_t p = 0;
  while (p < t.size() && (t[p] == ' ' || (t[p] >= '\t' && t[p] <= '\r'))) ++p;
  if (p < t.size() && (t[p] == '+' || t[p] == '-')) ++p;
  const size_t start = p;
  auto isDigit = [&](size_t q) { return q < t.size() && t[q] >= '0' && t[q] <= '9'; };
  auto digits = [&] {
    const size_t from = p;
    while (isDigit(p)) ++p;
    return t.substr(from, p - from);
  };
  std::vector<std::string_view> groups{digits()};
  std::vector<Separator> seps;
  while (p < t.size()) {
    const bool point = t[p] == '.' || t[p] == ',';
    const size_t blank = point ? 0 : GroupingBlankAt(t, p);
    if (point && (isDigit(p + 1) || !groups.back().empty())) {
      // A point or comma at the end ("5,", "1.000,") closes the number.
      seps.push_back({t[p], p});
      ++p;
    } else if (blank && isDigit(p + blank) && !groups.back().empty()) {
      seps.push_back({' ', p});
      p += blank;
    } else {
      break;
    }
    groups.push_back(digits());
    if (groups.back().empty()) break;
  }
  s.found = std::any_of(groups.begin(), groups.end(), [](std::string_view g) { return !g.empty(); });
  if (!s.found) return s;
  size_t end = p;
  auto exponentAt = [&](size_t q) { return q < t.size() && (t[q] == 'e' || t[q] == 'E'); };
  std::optional<std::string> number = Classify(groups, seps, kind, exponentAt(end));
  // Blanks that group nothing end the number before them (" 5 7" is 5 and a blank).
  const auto firstBlank = std::find_if(seps.begin(), seps.end(), [](const Separator& x) { return x.kind == ' '; });
  if (!number && firstBlank != seps.end()) {
    const size_t kept = static_cast<size_t>(firstBlank - seps.begin());
    end = firstBlank->pos;
    groups.resize(kept + 1);
    seps.resize(kept);
    number = Classify(groups, seps, kind, false);
  }
  if (!number || (end < t.size() && (t[end] == '.' || t[end] == ','))) {
    s.malformed = true;
    return s;
  }
  s.lead = t.substr(0, start);
  s.number = std::move(*number);
  s.rest = t.substr(end);
  return s;
}

}  // namespace

NumberReading ReadNumberText(std::string_view text, NumberKind kind) {
  const ScannedNumber s = ScanNumber(text, kind);
  if (!s.found || s.malformed) return {CommaToPoint(text), s.malformed};
  std::string out(s.lead);
  out += s.number;
  out += s.rest;
  return {std::move(out), false};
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

WholeEntry CheckWholeEntry(std::string_view text, NumberKind kind) {
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t at = pos;
    const char32_t c = NextCodePoint(text, pos);
    const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == ',' || GroupingBlankAt(text, at) > 0;
    if (!allowed) return WholeEntry::NotANumber;
  }
  // A whole number that fills the text: nothing after it but blanks.
  enum class Shape { Whole, Fraction, None };
  auto shape = [kind](std::string_view t) {
    const ScannedNumber s = ScanNumber(t, kind);
    if (!s.found) return t.find_first_not_of(" ") == std::string_view::npos ? Shape::Whole : Shape::None;
    if (s.malformed || s.rest.find_first_not_of(" ") != std::string_view::npos) return Shape::None;
    const double value = LenientDecimal(s.number);
    return value == std::trunc(value) ? Shape::Whole : Shape::Fraction;
  };
  const Shape now = shape(text);
  if (now == Shape::Whole) return WholeEntry::Whole;
  // Digits still to come may make it one: "5.5" on its way to "5.500".
  std::string longer(text);
  for (int k = 0; k < 3; ++k) {
    longer += '0';
    if (shape(longer) == Shape::Whole) return WholeEntry::Unfinished;
  }
  return now == Shape::Fraction ? WholeEntry::Fraction : WholeEntry::NotANumber;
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

std::string GermanFigures(std::string_view t) {
  auto isDigit = [&](size_t q) { return q < t.size() && IsDigit(t[q]); };
  auto isWordish = [&](size_t q) {
    if (q >= t.size()) return false;
    const unsigned char c = static_cast<unsigned char>(t[q]);
    return IsDigit(t[q]) || t[q] == '.' || t[q] == ',' || std::isalpha(c) || c >= 0x80;
  };
  std::string out;
  out.reserve(t.size() + t.size() / 3);
  size_t p = 0;
  while (p < t.size()) {
    const bool starts = IsDigit(t[p]) && (p == 0 || !isWordish(p - 1));
    if (!starts) {
      out += t[p++];
      continue;
    }
    size_t q = p;
    while (isDigit(q)) ++q;
    size_t r = q;
    if (r < t.size() && t[r] == '.' && isDigit(r + 1)) {
      ++r;
      while (isDigit(r)) ++r;
    }
    // A point or comma that ends a sentence is no part of the number.
    const bool continues = r < t.size() && ((t[r] != '.' && t[r] != ',') || isDigit(r + 1)) && isWordish(r);
    // A figure the program writes has two decimals or more; a version
    // ("3.1") or a typed rate ("4.5") is left as it is.
    if (r < q + 3 || continues) {
      // No such fraction, or more follows ("18.12.2026", "1.5e3"): as it stands.
      while (isWordish(r)) ++r;
      out += t.substr(p, r - p);
      p = r;
      continue;
    }
    const std::string_view whole = t.substr(p, q - p);
    for (size_t k = 0; k < whole.size(); ++k) {
      if (k > 0 && (whole.size() - k) % 3 == 0) out += '.';
      out += whole[k];
    }
    out += ',';
    out += t.substr(q + 1, r - q - 1);
    p = r;
  }
  return out;
}

std::string AmountText(std::string_view format, double value) {
  return std::isfinite(value) ? FormatResult(format, value) : kNotComputable;
}

}  // namespace fa3
