#pragma once
#include <memory>
#include <string>

#include <vector>

#include "forms/form.h"

namespace fa3 {

namespace solver_ids {
inline constexpr int kStart = 1000;
inline constexpr int kPath = 1004;
inline constexpr int kChooseFile = 1020;
inline constexpr int kHelp = 1021;
inline constexpr int kGuide = 1022;  // the layout of a workbook and where the templates are
inline constexpr int kPaymentsChart = 1200;
inline constexpr int kProgress = 1037;
inline constexpr int kLog = 1109;
inline constexpr int kDetailed = 1110;
inline constexpr int kOpenViewer = 1111;
inline constexpr int kLogFile = 1112;  // where the log file of the analyses lies
}  // namespace solver_ids

inline constexpr const char* kNoFileChosen = " Keine Analysedatei selektiert! ";
inline constexpr const char* kAnalysisLogFile = "analyse.txt";
inline constexpr const char* kRangeName = "finaro";
inline constexpr const char* kSolverGuidePage = "\\htmlframes\\ez.htm";

const FormSpec& SolverFormSpec();
// The log file of the analyses, in the program's own data folder.
std::string AnalysisLogPath();
// The payments read, as bars by month (row of the range); a long range is
// shown in blocks of months, summed, so that no chart holds more than kMaxPaymentBars.
inline constexpr size_t kMaxPaymentBars = 240;
Chart PaymentsChart(const std::vector<double>& outlays, const std::vector<double>& returns);

std::unique_ptr<FormLogic> MakeSolverForm();

}  // namespace fa3
