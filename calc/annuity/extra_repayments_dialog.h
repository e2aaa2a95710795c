#pragma once
#include <array>
#include <memory>
#include <string>

#include "calc/annuity/stored_loan_ids.h"
#include "forms/form.h"

namespace fa3 {

namespace special_repayment_ids {
using namespace stored_loan_ids;  // the stored loan's seven fields
inline constexpr int kEnd = 1;
inline constexpr int kCalculate = 1000;
inline constexpr int kResidualWithout = stored_loan_ids::kStoredResidual;
inline constexpr int kPrint = 1022;
inline constexpr int kExport = 1024;
inline constexpr int kResult = 1050;
inline constexpr int kResidualChart = 1100;
inline constexpr int kIntro = -1;
// "Nach 1. Jahr" to "Nach 25. Jahr".
inline constexpr std::array<int, 25> kYears = {1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059,
                                               1060, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032,
                                               1033, 1034, 1035, 1036, 1037, 1038, 1043};
}  // namespace special_repayment_ids

inline constexpr const char* kScheduleCsvName = "Zahlungsverlauf.csv";
inline constexpr const char* kScheduleCsvFilter = "CSV, Semikolon getrennt (*.csv)";
inline constexpr const char* kCsvCannotOpen =
    "Sorry, kann den File nicht öffnen!\n\nLäuft Excel bereits?\n\nHaben Sie Schreibrechte?";

// Yearly special repayments: the residual at the end of the term, the
// schedule as a CSV file and as a printout.
class CSpecialRepaymentDlg : public FormLogic {
 public:
  const FormSpec& Table() const override;
  void OnOpen(Form& form) override;
  void OnCommand(Form& form, int id) override;

  // The month lines of the latest calculation ("\n" line ends).
  const std::string& CsvLines() const { return csv_; }

 private:
  void Calculate(Form& form);
  void Export(Form& form);
  void Print(Form& form);
  std::string csv_;
};

const FormSpec& SpecialRepaymentDlgSpec();
std::unique_ptr<FormLogic> MakeSpecialRepaymentDlg();

}  // namespace fa3
