#pragma once
// The twenty per-year inputs that the stock and the variable-rate forms
// share: their controls in four columns of five, and the report's table.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "forms/form.h"

namespace fa3 {

inline constexpr std::array<int, 20> kYearFieldIds = {1039, 1040, 1041, 1042, 1018, 1045, 1046, 1047, 1048, 1049,
                                                      1050, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059};

// Twenty inputs labelled labelPattern with the year ("nach %d. Jahr"), below
// a group caption at (x, y), each holding the kind of number given (kAmountInput, kPercentInput).
std::vector<ControlSpec> YearFields(int groupId, const char* caption, const char* labelPattern, int x, int y,
                                    unsigned kind);

// "Jahr 1:" ... "Jahr 20:" with each field's current text.
std::vector<std::pair<std::string, std::string>> YearTable(const Form& form);

}  // namespace fa3
