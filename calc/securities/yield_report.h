#pragma once
// The short report of the bond, stock and variable-rate forms.

#include <string>
#include <utility>
#include <vector>

#include "common/report_frame.h"
#include "forms/form.h"

namespace fa3 {

// The title underlined, the inputs, then "Effektivzins (Rendite):" with the
// yield field's text and the currency; the second block at half the page.
ShortReport YieldReport(const Form& form, const std::string& title,
                        std::vector<std::pair<std::string, std::string>> inputs, int yieldField);

}  // namespace fa3
