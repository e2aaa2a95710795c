#pragma once
#include <charconv>

namespace fa3 {

// Doubles to and from text, independent of the process locale, with exactly
// the characters of std::to_chars / std::from_chars. Every number the
// program shows or reads goes through these, so that a figure is the same
// in every build: where the standard library lacks the floating-point
// overloads (the browser build's libc++), the portable route below serves.
std::to_chars_result ShortestChars(char* first, char* last, double value);               // to_chars(v)
std::to_chars_result FixedShortestChars(char* first, char* last, double value);          // to_chars(v, fixed)
std::to_chars_result FixedChars(char* first, char* last, double value, int precision);   // to_chars(v, fixed, p)
std::to_chars_result ScientificChars(char* first, char* last, double value, int precision);  // (v, scientific, p)
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value);  // from_chars(general)

// The portable route: the C library's correctly rounded printf and strtod,
// with the shortest digits found by reading each candidate back. Built in
// every build, so that the tests hold it to the standard library's digits.
namespace portable {
std::to_chars_result ShortestChars(char* first, char* last, double value);
std::to_chars_result FixedShortestChars(char* first, char* last, double value);
std::to_chars_result FixedChars(char* first, char* last, double value, int precision);
std::to_chars_result ScientificChars(char* first, char* last, double value, int precision);
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value);
// In the browser build the shortest digits and most fixed texts come from
// JavaScript's own conversions; this switches to the read-back search and
// printf instead, so that a test can hold the two routes to each other.
void UseLibraryRoutes(bool on);
}  // namespace portable

}  // namespace fa3
