#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace fa3 {

// The two sets of characters that a field must not hold (UTF-8 literals,
// compared character by character, never byte by byte). Set A lists "J"
// twice and lacks the capital "Q" -- kept so, since users' inputs rely on
// the established behaviour.
inline constexpr std::string_view kForbiddenSetA =
    "äöüÄÜÖ abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPJRSTUVWXYZ!§$%&/()=?*+'#_-:;><|@°^`´/*-+€µ";
inline constexpr std::string_view kForbiddenSetB =
    "abcdefghijklmnopqrstuvwxyz"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "äüöÄÜÖ@ß!§$%&/()=?`´*+~'#-_><|^°}][{";

bool ContainsForbidden(std::string_view text, std::string_view set);

// The first comma becomes a full stop; further commas stay. A text that can
// only be a German number with digit grouping ("1.000,50", "1.000.000",
// "250.000,00": points before a comma, or two points or more, between groups
// of three digits) loses its points instead, its comma becoming the full stop
// ("1000.50"), so that the number is read as the user meant it.
std::string CommaToPoint(std::string_view text);

// What an input field holds: money, a rate, or a count of years, months or
// payments. The kind decides one thing only: whether a single point before
// exactly three digits ("180.000") groups thousands (an amount) or is a
// decimal point ("3.500" in a rate is 3.5).
enum class NumberKind { Amount, Percent, Whole };

// A typed text read as a number of its kind. `converted` is the text as the
// program writes it: grouping gone, the decimal comma a full stop, blanks,
// sign and anything after the number kept ("5.000,50 Euro" gives
// "5000.50 Euro"); its lenient conversion is the value. `malformed` marks a
// text that is neither the German nor the plain form of a number
// ("1,000.50", "1.00.0", "12,34,5"); its `converted` is then the first-comma
// reading. A text with no number in front, or with a letter or blank after
// one, is not malformed: the forbidden-character checks deal with those.
struct NumberReading {
  std::string converted;
  bool malformed = false;
};
NumberReading ReadNumberText(std::string_view text, NumberKind kind);

// Whether a text typed into a field that takes whole units only can stand
// there: a whole number in any form ("5.000", "5.000,00"), or a text on its
// way to one ("5.5" before "5.500"). A fraction or a character that belongs
// to no number is refused, and the field keeps what it held.
enum class WholeEntry { Whole, Unfinished, Fraction, NotANumber };
WholeEntry CheckWholeEntry(std::string_view text, NumberKind kind);

// Lenient conversions: leading white space, optional sign, the longest
// numeric prefix; the rest is ignored and no prefix gives 0. Independent of
// the process locale. Overflow saturates instead of giving inf.
double LenientDecimal(std::string_view text);
int32_t LenientWhole(std::string_view text);
// Whether LenientDecimal finds a number in `text`; without one it gives 0.
bool HasLenientNumber(std::string_view text);

// Decimal-comma conversion followed by the lenient conversion.
double ToDecimal(std::string_view text);
int32_t ToWhole(std::string_view text);

// printf-style formatting of one number ("%6.2f", "ca. %6.4f", "%d", ...)
// with a full stop as decimal separator, whatever the locale.
std::string FormatResult(std::string_view format, double value);

// Figures as a German reader writes them, for showing only: each number
// with two decimals or more gets grouping points and a decimal comma
// ("1510.42" becomes "1.510,42", " -7.01 Jahre" becomes " -7,01 Jahre").
// Whole numbers, dates ("18.12.2026"), versions ("3.1") and numbers inside
// words stay as they are.
std::string GermanFigures(std::string_view text);

// What a result field shows for a number that is not finite.
inline constexpr const char* kNotComputable = "nicht berechenbar";
// FormatResult, or kNotComputable when the value is not finite.
std::string AmountText(std::string_view format, double value);

}  // namespace fa3
