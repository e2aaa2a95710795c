/*
 * Compares the writers and the reader in portable with std::to_chars and std::from_chars, which
 * serve as the reference, so no table of expected figures is kept. Values() supplies the doubles
 * for the three tests. The two writing tests compare the text produced; the reading test first
 * turns the doubles into text with the library, adds hand-picked odd strings, and compares error
 * code, characters consumed and resulting bits.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/float_chars.h"

// The portable route (the browser build's) must give the standard library's
// characters for every double: a figure differs between the builds by nothing.
namespace fa3 {
namespace {

using Writer = std::to_chars_result (*)(char*, char*, double);

// A failed conversion becomes "error", which no written number equals, so library and portable
// code must fail on the same values. The text ends at r.ptr because to_chars writes no terminating
// zero.
std::string Text(std::to_chars_result r, char* buf) {
  return r.ec == std::errc() ? std::string(buf, r.ptr) : "error";
}

// Bit patterns of every range, money amounts, powers of two and ten, the ends.
std::vector<double> Values() {
  std::vector<double> values = {0.0, -0.0, 1.0, 0.1, 0.3, 1510.42, 184426.27, 7.01, 1e21, 1e22, 123456789012345680000.0,
                                9007199254740993.0, 1e-6, 9.999999e-7, 5e-324, 2.2250738585072014e-308,
                                std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::epsilon()};
  // From 2^-1074, the smallest subnormal, to 2^1023, the largest power of two a double holds.
  for (int e = -1074; e <= 1023; ++e) values.push_back(std::ldexp(1.0, e));
  for (int e = -323; e <= 308; ++e) values.push_back(std::pow(10.0, e));
  // The fixed seed brings a failing value back on the next run.
  std::mt19937_64 random(20261217);
  for (int k = 0; k < 25000; ++k) {
    // Random bits fill sign, exponent and fraction alike, so the values spread over the whole
    // range of magnitudes. An exponent of all ones gives infinity or NaN, which is left out below.
    uint64_t bits = random();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
    // Amounts in whole cents below 1e9: a remainder of 123456 becomes 1234.56.
    values.push_back(static_cast<double>(static_cast<int64_t>(random() % 100000000000)) / 100.0);
    values.push_back(static_cast<double>(random() % 1000000) / 1000000.0 * std::pow(10.0, static_cast<int>(random() % 40) - 20));
  }
  return values;
}

TEST(FloatChars, PortableShortestAndFixedAgreeWithTheLibrary) {
  // Fixed notation needs the room: the largest double has 309 digits before the point, the
  // smallest over 320 places after it.
  char a[2000], b[2000];
  struct Pair {
    const char* name;
    Writer library, portable;
  };
  // The lambdas settle the overload and the format argument, so that the library calls fit the
  // same Writer pointer type as the portable functions.
  const Pair pairs[] = {{"shortest", +[](char* f, char* l, double v) { return std::to_chars(f, l, v); }, portable::ShortestChars},
                        {"fixed", +[](char* f, char* l, double v) { return std::to_chars(f, l, v, std::chars_format::fixed); },
                         portable::FixedShortestChars}};
  for (const double v : Values()) {
    for (const auto& p : pairs) {
      const std::string expected = Text(p.library(a, a + sizeof a, v), a);
      const std::string got = Text(p.portable(b, b + sizeof b, v), b);
      ASSERT_EQ(got, expected) << p.name << " of " << std::hexfloat << v;
    }
  }
}

TEST(FloatChars, PortablePrecisionFormatsAgreeWithTheLibrary) {
  // The longest text here is fixed with 17 places: a sign, 309 digits, the point and 17 more, 328
  // characters.
  char a[400], b[400];
  const std::vector<double> values = Values();
  // Every seventh value, roughly 11,000 of them, goes through five precisions in two formats.
  // Precision 0 is the case without a decimal point.
  for (size_t k = 0; k < values.size(); k += 7)
    for (const int precision : {0, 2, 4, 6, 17}) {
      const double v = values[k];
      const auto ra = std::to_chars(a, a + sizeof a, v, std::chars_format::fixed, precision);
      const auto rb = portable::FixedChars(b, b + sizeof b, v, precision);
      ASSERT_EQ(Text(rb, b), Text(ra, a)) << "fixed " << precision << " of " << std::hexfloat << v;
      const auto sa = std::to_chars(a, a + sizeof a, v, std::chars_format::scientific, precision);
      const auto sb = portable::ScientificChars(b, b + sizeof b, v, precision);
      ASSERT_EQ(Text(sb, b), Text(sa, a)) << "scientific " << precision << " of " << std::hexfloat << v;
    }
}

TEST(FloatChars, PortableReadingAgreesWithTheLibrary) {
  // from_chars takes neither a leading plus nor a blank, and an incomplete exponent is left
  // unread: "1e+" is 1 with one character consumed. 2e-324 and 3e-324 lie on either side of half
  // the smallest double, about 2.47e-324.
  std::vector<std::string> texts = {"0", "-0", "1510.42", "184426.27", ".5", "5.", "1e5", "1E+05", "1e", "1e+", "2.5e-3x",
                                    "-", "", ".", "+1", " 1", "abc", "1e400", "-1e400", "1e-400", "4e-324", "2e-324",
                                    "3e-324", "1e-310", "inf", "-Infinity", "nan", "nan(123)", "infx", "0x10", "1..2",
                                    "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497791.9999999999999999999999999999999999999999999999999999999999999999999999",
                                    "0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000002470328229206232720882538124324"};
  std::mt19937_64 random(17);
  char buf[64];
  for (const double v : Values()) {
    // Three texts for each value make about 233,000, so this limit does not cut the present set
    // short.
    if (texts.size() > 300000) break;
    texts.emplace_back(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    // Twenty places give 21 significant digits, more than the 17 that identify a double, so the
    // reader has to round. The text needs at most 28 of the 64 characters.
    texts.emplace_back(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 20).ptr);
    // Digits beyond what a double holds: halfway cases must round alike.
    texts.push_back(std::to_string(random() % 1000000000000) + "." + std::to_string(random()) + "5");
  }
  for (const auto& t : texts) {
    // from_chars leaves its target alone on failure, so both start from the same 42 and the
    // comparison below also covers rejected texts.
    double a = 42, b = 42;
    const auto ra = std::from_chars(t.data(), t.data() + t.size(), a);
    const auto rb = portable::DoubleFromChars(t.data(), t.data() + t.size(), b);
    ASSERT_EQ(rb.ec, ra.ec) << t;
    ASSERT_EQ(rb.ptr - t.data(), ra.ptr - t.data()) << t;
    // memcmp tells -0 from 0, which == would not. NaN has many bit patterns, so there only the
    // fact of being NaN is compared.
    if (std::isnan(a))
      ASSERT_TRUE(std::isnan(b)) << t;
    else
      ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << t << " " << a << " " << b;
  }
}

}  // namespace
}  // namespace fa3
