/*
 * Checks how typed text becomes a number and how a number becomes text again. Most conversions run
 * through tables whose loop streams the row's text into the failure message, so a broken row names
 * itself. The lenient conversions give a value even for unusable text, while ReadNumberText can
 * refuse one as malformed. Converted text is also read a second time and must give the same
 * number. The locale test changes state of the whole process and has to reset it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "common/number_text.h"

namespace fa3 {
namespace {

TEST(ForbiddenSets, LiteralsHaveTheirKnownShape) {
  // 91 characters in set A (J twice, no capital Q), 88 in set B.
  auto count = [](std::string_view s) {
    size_t n = 0;
    // Counts characters, not bytes: a UTF-8 continuation byte has the form 10xxxxxx and is
    // skipped, so the three bytes of "€" (E2 82 AC) count once.
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
  };
  EXPECT_EQ(count(kForbiddenSetA), 91u);
  EXPECT_EQ(count(kForbiddenSetB), 88u);
}

struct CheckCase {
  const char* text;
  bool inA;
  bool inB;
};

TEST(ForbiddenSets, CharactersOfEachSet) {
  // Neither set contains the other: "-" and "e" are in both, a blank and "€" only in A, "Q" and
  // "ß" only in B, a tab in neither. Swapping the sets would fail here.
  const CheckCase cases[] = {
      {"12,5", false, false}, {"1.234,56", false, false}, {"-5", true, true},  {" 5", true, false}, {"1e3", true, true},
      {"12Q", false, true},   {"5ß", false, true},        {"5€", true, false}, {"", false, false},  {"5~", false, true},
      {"5[", false, true},    {"5\t", false, false},      {"5:", true, false}, {"5µ", true, false}, {"Ä", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ContainsForbidden(c.text, kForbiddenSetA), c.inA) << c.text;
    EXPECT_EQ(ContainsForbidden(c.text, kForbiddenSetB), c.inB) << c.text;
  }
}

// Two separate expectations, as whole is not simply decimal cut to an int: "1e3" is 1000.0 but 1,
// because ToWhole ends at the "e".
struct ParseCase {
  const char* text;
  double decimal;
  int whole;
};

TEST(Conversion, LenientAfterFirstComma) {
  // What was read before the first unfitting character counts: "1,5,7" ends at the second comma
  // with 1.5, "1e+" drops the unfinished exponent. With nothing readable, as in "abc" or "inf",
  // the result is 0. Beyond the range of int, ToWhole stops at the limit instead of wrapping.
  const ParseCase cases[] = {
      {"12,5", 12.5, 12},
      {"1.234,56", 1234.56, 1234},  // grouped, see below
      {"1,5,7", 1.5, 1},
      {"-5", -5.0, -5},
      {" 5", 5.0, 5},
      {"1e3", 1000.0, 1},
      {"12Q", 12.0, 12},
      {"5ß", 5.0, 5},
      {"", 0.0, 0},
      {"abc", 0.0, 0},
      {"36.9", 36.9, 36},
      {".5", 0.5, 0},
      {"1e", 1.0, 1},
      {"1e+", 1.0, 1},
      {"2E-2", 0.02, 2},
      {"inf", 0.0, 0},
      {"nan", 0.0, 0},
      {"0x10", 0.0, 0},
      {"+7", 7.0, 7},
      {"250000,50", 250000.5, 250000},
      {"99999999999", 99999999999.0, 2147483647},
      {"-99999999999", -99999999999.0, -2147483647 - 1},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(ToDecimal(c.text), c.decimal) << c.text;
    EXPECT_EQ(ToWhole(c.text), c.whole) << c.text;
  }
  EXPECT_EQ(CommaToPoint("1,5,7"), "1.5,7");
}

// A text that can only be a German number with grouping is read as that
// number; every other text keeps the first-comma reading.
TEST(Conversion, GermanGroupingIsReadAsTheNumberMeant) {
  struct Case {
    const char* text;
    const char* converted;
    double decimal;
  };
  // Points are grouping when one to three digits, not a lone 0, are followed by groups of exactly
  // three, and a comma or a second group removes the doubt. "1.000,50" becomes 1000.50, but
  // "1.000" could be a decimal and stays 1. A group of the wrong length, a second comma or an
  // exponent keeps the points: "1.00,5" turns into "1.00.5" and reads as 1.
  const Case cases[] = {
      {"1.000,50", "1000.50", 1000.5},
      {"1.000.000", "1000000", 1000000},
      {"250.000,00", "250000.00", 250000},
      {"-1.234.567,8", "-1234567.8", -1234567.8},
      {" 12.345,", " 12345.", 12345},
      {"1.000,50 Euro", "1000.50 Euro", 1000.5},
      // Not grouping: read as before.
      {"250000,50", "250000.50", 250000.5},
      {"5.25", "5.25", 5.25},
      {"1.000", "1.000", 1},
      {"1.5,7", "1.5.7", 1.5},
      {"1.00,5", "1.00.5", 1},
      {"1.0000,5", "1.0000.5", 1},
      {"1234.567,8", "1234.567.8", 1234.567},
      {"0.000,5", "0.000.5", 0},
      {"1.000,50,7", "1.000.50,7", 1},
      {"1.000.000.5", "1.000.000.5", 1},
      {"1.000,5e3", "1.000.5e3", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommaToPoint(c.text), c.converted) << c.text;
    EXPECT_DOUBLE_EQ(ToDecimal(c.text), c.decimal) << c.text;
    // The converted text, stored and read again, is the same number.
    EXPECT_DOUBLE_EQ(ToDecimal(CommaToPoint(c.text)), c.decimal) << c.text;
  }
  EXPECT_EQ(ToWhole("1.000.000"), 1000000);
}

TEST(Conversion, OverflowSaturatesInsteadOfInfinity) {
  EXPECT_GT(ToDecimal("1e999"), 1e300);
  // Infinity would pass the comparison above as well.
  EXPECT_TRUE(std::isfinite(ToDecimal("1e999")));
  EXPECT_EQ(ToDecimal("1e-999"), 0.0);
}

TEST(Conversion, NumbersOutOfRangeAreTinyOrHugeByTheirMagnitude) {
  // 400 places leave the range of a double in either direction, so the digits alone cannot decide
  // the result. "0." with these zeros and "1e100" is 1e-401 times 1e100, which is 1e-301 and
  // representable.
  const std::string zeros(400, '0');
  const double huge = std::numeric_limits<double>::max();
  const std::pair<std::string, double> cases[] = {
      {"0," + zeros + "1", 0.0},         // hundreds of zeros after the comma: tiny
      {"-0," + zeros + "1", -0.0},       // also with a sign
      {"," + zeros + "5", 0.0},          // without the leading zero
      {"0." + zeros + "1e100", 1e-301},  // an exponent brings it back into range
      {"0." + zeros + "1e800", huge},    // or lifts it past the largest
      {"1" + zeros, huge},               // hundreds of digits before the point
      {"1" + zeros + "e-350", 1e50},     // back in range through the exponent
      {"10e-400", 0.0},
      {"1e99999999999999999999", huge},  // an exponent past every whole number
      {"1e-99999999999999999999", 0.0},
  };
  for (const auto& [text, value] : cases) {
    const double got = ToDecimal(text);
    // Zero and the largest double must be met exactly, and zero cannot be a divisor. The others
    // need a relative tolerance: next to 1e-301 an absolute 1e-12 would accept zero.
    if (value == 0.0 || value == huge)
      EXPECT_EQ(got, value) << text.substr(0, 12);
    else
      EXPECT_NEAR(got / value, 1.0, 1e-12) << text.substr(0, 12);
    // -0.0 == 0.0 holds, so the sign needs its own check.
    EXPECT_EQ(std::signbit(got), std::signbit(value)) << text.substr(0, 12);
  }
}

struct FormatCase {
  const char* format;
  double value;
  const char* text;
};

TEST(FormatResult, PrintfStyleWithFullStop) {
  // Exact binary ties go to the even digit: 0.125 gives 0.12, 0.375 gives 0.38. The width is a
  // minimum, so -121138.90 runs past six places uncut. "%d" accepts the double and drops its
  // fraction.
  const FormatCase cases[] = {
      {"%.2f", 1510.4166666667, "1510.42"},
      {"%0.2f", 7.005, "7.00"},
      {"%01.2f", 2.0, "2.00"},
      {"%6.2f", 1.5, "  1.50"},
      {"%6.2f Jahre", 24.58333, " 24.58 Jahre"},
      {"%0.3f", 1000.0, "1000.000"},
      {"%6.6f", 0.5, "0.500000"},
      {"%6.10f", 1510.4166666666667, "1510.4166666667"},
      {"ca. %6.4f", 24.583333, "ca. 24.5833"},
      {"%d", 36.9, "36"},
      {"%6.2f", -121138.8951, "-121138.90"},
      {"%.2f", 0.125, "0.12"},
      {"%.2f", 0.375, "0.38"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatResult(c.format, c.value), c.text) << c.format;
}

TEST(FormatResult, SameUnderGermanLocale) {
  const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
  if (!german) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  EXPECT_EQ(FormatResult("%6.2f", 1510.4166), "1510.42");
  EXPECT_DOUBLE_EQ(ToDecimal("12.5"), 12.5);
  EXPECT_DOUBLE_EQ(ToDecimal("12,5"), 12.5);
  // Tests that run later in this process would otherwise inherit the German locale. EXPECT does
  // not return on failure, so this line is still reached.
  std::setlocale(LC_ALL, "C");
}

// One reading for every face: a field's kind decides whether "180.000" is
// grouped; a text that is no number in either form is marked.
TEST(Reading, ByTheKindOfTheField) {
  using enum NumberKind;
  struct Case {
    const char* text;
    NumberKind kind;
    const char* converted;  // nullptr: malformed
    double value;
  };
  // A single group such as "180.000" is grouped for Amount only; two groups are clear for Whole
  // too. Blanks group like points, including the no-break ones U+00A0 and U+202F. A leading 0 or
  // an exponent keeps the point decimal. "1234.567,8" is malformed here, although ToDecimal still
  // reads 1234.567 from it.
  const Case cases[] = {
      {"180.000", Amount, "180000", 180000},
      {"180.000", Percent, "180.000", 180},
      {"3.500", Percent, "3.500", 3.5},
      {"3.500", Whole, "3.500", 3.5},
      {"1.234.567", Amount, "1234567", 1234567},
      {"1.234.567", Whole, "1234567", 1234567},
      {"5.000,50", Amount, "5000.50", 5000.5},
      {"123.456,00", Amount, "123456.00", 123456},
      {"5 000", Amount, "5000", 5000},
      {"5\u202F000", Amount, "5000", 5000},
      {"5\u00A0000,25", Amount, "5000.25", 5000.25},
      {"1 234 567", Amount, "1234567", 1234567},
      {"0.500", Amount, "0.500", 0.5},
      {"5.25", Amount, "5.25", 5.25},
      {"4,5", Percent, "4.5", 4.5},
      {"250000,50", Amount, "250000.50", 250000.5},
      {"1234.567", Amount, "1234.567", 1234.567},
      {"-8.500", Amount, "-8500", -8500},
      {"2.500 Euro", Amount, "2500 Euro", 2500},
      {"1.000e3", Amount, "1.000e3", 1000},
      {"1e3", Amount, "1e3", 1000},
      {"5,", Amount, "5.", 5},
      {".5", Percent, ".5", 0.5},
      {" 5", Amount, " 5", 5},
      {"5 00", Amount, "5 00", 5},  // a blank that groups nothing: the forbidden-character checks see it
      {"", Amount, "", 0},
      {"abc", Amount, "abc", 0},
      {"1,000.50", Amount, nullptr, 0},
      {"1,000.50", Percent, nullptr, 0},
      {"1.00.0", Amount, nullptr, 0},
      {"12,34,5", Percent, nullptr, 0},
      {"1,5,7", Whole, nullptr, 0},
      {"1.000.", Amount, nullptr, 0},
      {"1234.567,8", Amount, nullptr, 0},
      {"1.000,5e3", Amount, nullptr, 0},
      {"5..", Amount, nullptr, 0},
  };
  for (const auto& c : cases) {
    const NumberReading r = ReadNumberText(c.text, c.kind);
    EXPECT_EQ(r.malformed, c.converted == nullptr) << c.text;
    if (!c.converted) continue;
    EXPECT_EQ(r.converted, c.converted) << c.text;
    // Takes the converted text, because the raw "180.000" does not tell the field's kind.
    EXPECT_DOUBLE_EQ(LenientDecimal(r.converted), c.value) << c.text;
    // Stored and read again, the converted text is the same number.
    EXPECT_DOUBLE_EQ(LenientDecimal(ReadNumberText(r.converted, c.kind).converted), c.value) << c.text;
  }
}

TEST(Reading, WholeUnitsTakeGermanNumbersAndRefuseFractions) {
  // Named by hand: a using enum for NumberKind too would bring in a second Whole that clashes with
  // WholeEntry::Whole.
  constexpr auto Amount = NumberKind::Amount;
  using enum WholeEntry;
  struct Case {
    const char* text;
    NumberKind kind;
    WholeEntry entry;
  };
  // Unfinished is text that more typing can complete: "5.5" in an Amount may become "5.500", that
  // is 5000. In a Whole field the point is decimal, so the same text is a Fraction. Decimals that
  // are all zero still make a whole number, and an empty text passes.
  const Case cases[] = {
      {"5000", Amount, Whole},
      {"5.000", Amount, Whole},
      {"5.000,00", Amount, Whole},
      {"5 000", Amount, Whole},
      {"", Amount, Whole},
      {"10", NumberKind::Whole, Whole},
      {"5.", Amount, Whole},
      {"5.5", Amount, Unfinished},
      {"5.50", Amount, Unfinished},
      {"5.000,", Amount, Whole},
      {"5.000,0", Amount, Whole},
      {"1.000.", Amount, Unfinished},
      {"5 ", Amount, Whole},
      {",", Amount, Unfinished},
      {"5.000,50", Amount, Fraction},
      {"10,5", NumberKind::Whole, Fraction},
      {"5.5", NumberKind::Whole, Fraction},
      {"1.500,25", Amount, Fraction},
      {"5a", Amount, NotANumber},
      {"-5", Amount, NotANumber},
      {"1,000.5", Amount, NotANumber},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckWholeEntry(c.text, c.kind), c.entry) << c.text;
}

TEST(GermanFigures, DecimalNumbersGetGroupingAndAComma) {
  // The rows that change have at least two digits after the point. One-digit forms such as "Jahr
  // 3.5" stay, as do dates, exponents and numbers without a point, so "250000" is not even
  // grouped.
  const std::pair<const char*, const char*> cases[] = {
      {"1510.42", "1.510,42"},
      {"184426.27", "184.426,27"},
      {"7.01", "7,01"},
      {"  -1234567.891", "  -1.234.567,891"},
      {" 24.58 Jahre", " 24,58 Jahre"},
      {"ca. 5.2500", "ca. 5,2500"},
      {"Rate 1510.42, Rest 0.00", "Rate 1.510,42, Rest 0,00"},
      {"250000", "250000"},
      {"18.12.2026", "18.12.2026"},
      {"Finaro 3.1x", "Finaro 3.1x"},
      {"1.5e+20", "1.5e+20"},
      {"nach 2. Jahr", "nach 2. Jahr"},
      {"nicht berechenbar", "nicht berechenbar"},
      {"Finaro Version 3.1", "Finaro Version 3.1"},
      {"Jahr 3.5", "Jahr 3.5"},
  };
  for (const auto& [plain, german] : cases) EXPECT_EQ(GermanFigures(plain), german) << plain;
}

}  // namespace
}  // namespace fa3
