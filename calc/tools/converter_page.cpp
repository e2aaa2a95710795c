// The currency converter page: the conversion lives in its web page; the
// program gives it a pane and a button for the desktop's calculator.
#include "calc/tools/converter_page.h"

#include "forms/help_pane.h"

namespace fa3 {
namespace {

using namespace converter_ids;
using K = ControlKind;

FormSpec MakeSpec() {
  FormSpec s{"converter", "Währungsrechner", 155, 420, 300, {}};
  s.controls = {
      {0, K::Label, "Währungsrechner der Europäischen Union", {7, 7, 300, 10}, 0, {}},
      {kPane, K::Browser, "", {7, 20, 406, 250}, kBorder, {}},
      {kCalculator, K::Button, "Taschenrechner", {343, 276, 70, 16}, 0, {}},
  };
  return s;
}

class ConverterPage : public FormLogic {
 public:
  const FormSpec& Table() const override { return ConverterPageSpec(); }
  void OnOpen(Form& form) override { NavigateHelpPane(form, kPane, kConverterPage); }
  void OnCommand(Form& form, int id) override {
    if (id == kCalculator && !form.StartProgram(DesktopProgram::Calculator))
      form.Message(kCalculatorNotStarted, MessageButtons::Ok, MessageIcon::Exclamation);
  }
};

}  // namespace

const FormSpec& ConverterPageSpec() {
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeConverterPage() { return std::make_unique<ConverterPage>(); }

}  // namespace fa3
