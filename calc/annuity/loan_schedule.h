#pragma once
// Month-by-month arithmetic of the annuity loan's secondary windows, which
// repeat the run themselves on the figures the form stored in "annudat".
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "calc/annuity/stored_loan_ids.h"
#include "common/number_text.h"
#include "forms/chart.h"
#include "forms/form.h"
#include "forms/settings_store.h"

namespace fa3 {

// The figures of the last calculation as stored: texts as read (the user's
// typing, before any substitution) and their numbers.
struct StoredLoan {
  std::string volumeText, payoutText, nominalText, termText, repaymentText, rateText, residualText;
  double volume = 0.0;       // V
  double nominalRate = 0.0;  // i
  double repayment = 0.0;    // t
  double rate = 0.0;         // A as stored ("rate")
  double residual = 0.0;     // R as stored ("restschuld")
  int32_t term = 0;          // n
};
StoredLoan ReadStoredLoan(const SettingsStore& store);

void ShowStoredLoan(Form& form, const StoredLoan& loan);

// Months followed for a stored term: none below one year, and no more than
// the engine follows (a term the form let through unchecked can be huge).
int32_t FollowedMonths(int32_t term);
bool TermTooLong(int32_t term);

// The windows write the month's interest in three ways; kept apart because
// they can differ in the last bit.
enum class InterestRule {
  PlusOneFactor,  // (i / 1200 + 1) * R - R
  MonthlyFactor,  // R * q - R, q = 1 + i / 12 / 100
  Direct,         // (i / 12 / 100) * R
};
double MonthInterest(double residual, double nominalRate, InterestRule rule);

// How a yearly special repayment S_y (due in month 12 * y + 1, that of the
// run's last year in its last month) is booked.
enum class SpecialRule {
  AfterPayment,  // R = R - T, then R = R - S; T stays the regular repayment
  InRepayment,   // T = A - Z + S, then R = R - T
};
inline constexpr int kSpecialYears = 25;

struct LoanMonth {
  int32_t month = 0;
  double residual = 0.0;   // after the month's payment (and special repayment)
  double repayment = 0.0;  // T
  double interest = 0.0;   // Z
  double annuity = 0.0;    // A
};

struct ScheduleRun {
  double volume = 0.0;
  double nominalRate = 0.0;
  double annuity = 0.0;
  int32_t months = 0;
  InterestRule interest = InterestRule::PlusOneFactor;
  std::span<const int32_t> special{};  // S_1 .. S_25, may be empty
  SpecialRule specialRule = SpecialRule::AfterPayment;
};
std::vector<LoanMonth> RunSchedule(const ScheduleRun& run);

// The residual debt month by month, from month 0 with the volume, in cents
// as the grid shows it; figures that cannot be computed are left out.
ChartSeries ResidualSeries(const std::string& name, double volume, const std::vector<LoanMonth>& months);
// Interest ("Zinsen") and repayment ("Tilgung") summed per year of the run
// (the last year may be short), as stacked bars over the year's number.
Chart YearlyPaymentsChart(const std::vector<LoanMonth>& months);

// Months until the residual turns negative, at the given annuity. Bounded:
// an annuity not above the first month's interest never ends, a residual
// that stops falling never ends, and no real loan runs past the month limit.
struct RepaymentTerm {
  enum class Kind { Months, Never, TooLong, Undefined } kind = Kind::Undefined;
  int64_t months = 0;  // for Months: the months after which the residual was still not negative
};
inline constexpr int32_t kLongestRepaymentYears = 1000;
inline constexpr int64_t kLongestRepaymentMonths = int64_t{12} * kLongestRepaymentYears;
RepaymentTerm MonthsUntilRepaid(double volume, double nominalRate, double annuity, InterestRule rule);
// The term in years with `yearsFormat`, or the text for a loan that is never repaid.
std::string RepaymentTermText(const RepaymentTerm& term, const char* yearsFormat, const char* neverText);

// Texts shared by the windows.
inline constexpr const char* kRepaidText = "Kredit getilgt -> negative Restschuld";
inline constexpr const char* kTermTooLongText = "nicht berechenbar (Laufzeit über 1000 Jahre)";
inline constexpr const char* kRepaymentTooLongText = "über 1000 Jahre";
inline constexpr const char* kNothingToPrint =
    "Die gespeicherte Laufzeit ist kleiner als 1 Jahr.\n\nEs gibt keinen Zahlungsverlauf zu drucken.";

// A residual at the end of the term: the number, or the repaid text.
std::string ResidualText(double residual);

// The printed schedule: 50 months a page, the header line and the title.
struct SchedulePrintout {
  std::string jobName;
  std::string title;
  std::vector<LoanMonth> months;
};
inline constexpr int kMonthsPerPage = 50;
int SchedulePageCount(size_t months);
// Prints with the print dialog; a schedule without months is not printed,
// the user is told why.
void PrintSchedule(Form& form, SchedulePrintout printout);

}  // namespace fa3
