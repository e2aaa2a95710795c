/*
 * Fills a short report from the caller's title and input rows and from texts on the form. Nothing
 * is calculated, so the yield field must already show the result to be printed.
 */
#include "calc/securities/yield_report.h"

#include "forms/form_rules.h"

namespace fa3 {

ShortReport YieldReport(const Form& form, const std::string& title,
                        std::vector<std::pair<std::string, std::string>> inputs, int yieldField) {
  ShortReport r;
  r.title = title;
  r.dashLine = std::string(title.size(), '-');  // the titles are plain ASCII
  r.firstBlock = std::move(inputs);
  r.secondBlock = {{"Effektivzins (Rendite):", form.Text(yieldField)}};
  r.currency = form.Text(kCurrencyField);
  r.secondAt = ShortReport::SecondAt::Half;
  r.basisAt = ShortReport::BasisAt::ThreeFifths;
  return r;
}

}  // namespace fa3
