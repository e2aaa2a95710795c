#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

namespace converter_ids {
inline constexpr int kCalculator = 1000;  // "Taschenrechner"
inline constexpr int kPane = 1002;        // help pane
inline constexpr int kAmount = 1003;      // "Betrag"
inline constexpr int kFrom = 1004;        // "von"
inline constexpr int kTo = 1005;          // "nach"
inline constexpr int kResult = 1006;      // "Ergebnis"
inline constexpr int kRoute = 1007;       // "über ... EUR" between two old currencies
inline constexpr int kNotice = 1008;      // what is missing for a result
inline constexpr int kRates = 1009;       // the fixed rates
inline constexpr int kRatesHeading = 1010;
}  // namespace converter_ids

inline constexpr const char* kConverterPage = "\\htmlframes\\euro.htm";
inline constexpr const char* kCalculatorNotStarted =
    "Der Taschenrechner konnte nicht gestartet werden.\n\n"
    "Bitte installieren Sie einen Taschenrechner Ihrer Arbeitsumgebung\n"
    "(zum Beispiel gnome-calculator oder kcalc).";
inline constexpr const char* kNoAmount = "Bitte einen Betrag eingeben, z. B. 1250,50";

const FormSpec& ConverterPageSpec();
std::unique_ptr<FormLogic> MakeConverterPage();

}  // namespace fa3
