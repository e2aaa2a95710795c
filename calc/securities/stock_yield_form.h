/*
 * Gives the stock yield form its control numbers, section name and grid column width, and declares
 * its layout table and the factory for its logic. The numbers hold within one form only: 1019 is
 * the yield here but the type list in the variable-rate form.
 */
#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

// Controls of the stock yield form.
namespace stock_ids {
inline constexpr int kCalculate = 1000;
inline constexpr int kHelpPane = 1002;
inline constexpr int kGrid = 1003;
inline constexpr int kPrice = 1004;
inline constexpr int kCurrency = 1010;
inline constexpr int kTerm = 1011;
inline constexpr int kRepayment = 1012;
inline constexpr int kVerdict = 1013;
inline constexpr int kPlausibility = 1014;
inline constexpr int kNotes = 1015;
inline constexpr int kYield = 1019;
inline constexpr int kPrintReport = 1021;
inline constexpr int kSetDefaults = 1022;
inline constexpr int kDividendGroup = 1060;
inline constexpr int kYieldChart = 1100;
}  // namespace stock_ids

inline constexpr const char* kStockSection = "aktien";
inline constexpr int kStockYieldColumnTwips = 3000;

const FormSpec& StockYieldFormSpec();
std::unique_ptr<FormLogic> MakeStockYieldForm();

}  // namespace fa3
