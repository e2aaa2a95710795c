#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

namespace converter_ids {
inline constexpr int kCalculator = 1000;  // "Taschenrechner"
inline constexpr int kPane = 1002;
}  // namespace converter_ids

inline constexpr const char* kConverterPage = "\\htmlframes\\euro.htm";
inline constexpr const char* kCalculatorNotStarted =
    "Der Taschenrechner konnte nicht gestartet werden.\n\n"
    "Bitte installieren Sie einen Taschenrechner Ihrer Arbeitsumgebung\n"
    "(zum Beispiel gnome-calculator oder kcalc).";

const FormSpec& ConverterPageSpec();
std::unique_ptr<FormLogic> MakeConverterPage();

}  // namespace fa3
