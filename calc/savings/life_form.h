/*
 * Gives the life insurance form its control numbers, its section name and the German texts for its
 * verdicts, and declares the two functions through which the form is reached. LifeFormSpec returns
 * the shared control table, and MakeLifeForm hands the caller a new logic object to own.
 */
#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

// Controls of the endowment life insurance form.
namespace life_ids {
inline constexpr int kCalculate = 1000;
inline constexpr int kHelpPane = 1002;
inline constexpr int kMonthlyPremium = 1004;
inline constexpr int kDynamics = 1005;
inline constexpr int kTermYears = 1006;
inline constexpr int kPayout = 1007;
inline constexpr int kCurrency = 1010;
inline constexpr int kYield = 1011;
inline constexpr int kSumPremiums = 1012;
inline constexpr int kLastPremium = 1013;
inline constexpr int kPlausibility = 1014;
inline constexpr int kNotes = 1015;
inline constexpr int kPrintReport = 1021;
inline constexpr int kDefaults = 1022;
}  // namespace life_ids

inline constexpr const char* kLifeSection = "LV";

// Shown in a message box, unlike the verdict texts below, which go into the multi-line
// plausibility field and break their lines with \r\n.
inline constexpr const char* kLifeTaxText = "Versicherungslaufzeiten kleiner 12 Jahren sind nicht einkommensteuerfrei!";
inline constexpr const char* kLifeTermTooShortText = "Berechnung ungültig!\r\nLaufzeit kleiner gleich 1";
inline constexpr const char* kLifeLossText =
    "Berechnung ungültig!\r\nSumme der Prämien größer als Rückzahlungsbetrag.\r\nVerlustgeschäft";
// Repeats the value of kMaxLifeTermYears in words; change both together.
inline constexpr const char* kLifeTermTooLongText = "Berechnung ungültig!\r\nLaufzeit größer als 9999 Jahre";
inline constexpr const char* kLifeOverflowText =
    "Berechnung ungültig!\r\nDie Prämien wachsen über jede darstellbare Größe.\r\n"
    "Bitte prüfen Sie Dynamisierung und Laufzeit.";
inline constexpr const char* kLifeNoPremiumText =
    "Berechnung ungültig!\r\nMonatlicher Anlagebetrag kleiner gleich 0:\r\nkeine Rendite berechenbar";
inline constexpr const char* kLifeVanishingText =
    "Berechnung ungültig!\r\nDynamisierung kleiner gleich -100 %:\r\nkeine Rendite berechenbar";
// The 1355 % follows from kLifeFactorLimit: 1.25 to the 12th power is about 14.55, a gain of 1355
// % a year. Another limit needs another figure here.
inline constexpr const char* kLifeNoYieldText =
    "Berechnung ungültig!\r\nDie Rendite läge über 1355 % p.a.\r\nBitte prüfen Sie den Rückzahlungsbetrag.";

const FormSpec& LifeFormSpec();
std::unique_ptr<FormLogic> MakeLifeForm();

}  // namespace fa3
