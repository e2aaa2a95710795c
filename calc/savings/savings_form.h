/*
 * Holds what the savings form shares by name: control numbers, the section name and the German
 * texts for failed or simplified calculations. The plausibility texts separate their lines with
 * \r\n for a multi-line field, while the one for a refused course goes to a message box and uses
 * \n. SavingsFormSpec returns the shared control table and MakeSavingsForm a new logic object.
 */
#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

// Controls of the fixed deposit and savings plan form.
namespace savings_ids {
inline constexpr int kCalculate = 1000;
inline constexpr int kHelpPane = 1002;
inline constexpr int kStartCapital = 1004;
inline constexpr int kMonthlyPayment = 1005;
inline constexpr int kAnnualRate = 1006;
inline constexpr int kTermMonths = 1007;
inline constexpr int kCurrency = 1010;
inline constexpr int kPlausibility = 1014;
inline constexpr int kNotes = 1015;
inline constexpr int kConvention = 1019;
inline constexpr int kCrediting = 1020;
inline constexpr int kInterestUse = 1021;
inline constexpr int kPrintReport = 1025;
inline constexpr int kCourse = 1030;
inline constexpr int kFinalCapital = 1065;
inline constexpr int kInterestSum = 1066;
}  // namespace savings_ids

inline constexpr const char* kSavingsSection = "sparen";

// Shown for a term such as 30 months with yearly crediting; 24 or 36 would pass.
inline constexpr const char* kNotWholeYearsText =
    "Berechnung ungültig\r\n"
    "Finaro unterstützt keine 'gemischten' Zinssätze.\r\n"
    "Bei jährlicher Verrechnung des Zinssatzes sollte die\r\n"
    "Anlage auch über ganze Jahre laufen.\r\n"
    "Geben Sie bei der Laufzeit in Monaten ein Vielfaches von 12 ein.\r\n";
// Yearly crediting counts every payment of a year for the whole year.
inline constexpr const char* kYearlySimplificationText =
    "Vereinfachung bei jährlicher Verrechnung: jede Einzahlung\r\n"
    "eines Jahres erhält den vollen Jahreszins, auch eine im\r\n"
    "Laufe des Jahres gezahlte Monatsrate.";
inline constexpr const char* kNoCourseText =
    "Für diese Eingaben gibt es keinen Verlauf.\n\nBitte beachten Sie die Plausibilität.";
// The 120000 months and 10000 years repeat kMaxSavingsTermMonths and must change with it. A term
// of exactly 120000 is still calculated.
inline constexpr const char* kSavingsTermTooLongText =
    "Berechnung ungültig\r\n"
    "Die Laufzeit ist zu lang: Finaro rechnet mit höchstens\r\n"
    "120000 Monaten (10000 Jahren).\r\n";
// Belongs to NotComputable, which CalculateSavings returns when the final capital or the interest
// is infinite or no number.
inline constexpr const char* kSavingsNotComputableText =
    "Berechnung ungültig\r\n"
    "Das Ergebnis ist nicht darstellbar: Zinssatz oder Laufzeit\r\n"
    "sind zu groß, oder der Zinssatz liegt bei -100 % oder darunter.\r\n";

const FormSpec& SavingsFormSpec();
std::unique_ptr<FormLogic> MakeSavingsForm();

}  // namespace fa3
