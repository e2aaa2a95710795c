#include "calc/tools/converter_page.h"

#include <gtest/gtest.h>

#include "tests/calc/headless_calculator.h"

namespace fa3 {
namespace {

using namespace converter_ids;

struct Converter : HeadlessCalculator {
  Converter() : HeadlessCalculator("CFADoc13") {}
};

TEST(ConverterPage, ShowsTheConverterPageBelowTheProgramFolder) {
  Converter c;
  MemoryForm& f = c.session.Open(MakeConverterPage());
  EXPECT_EQ(f.Text(kPane), "/opt/fa3/htmlframes/euro.htm");
  EXPECT_FALSE(c.doc.HasMembers());
  EXPECT_FALSE(c.doc.IsModified());
}

TEST(ConverterPage, StartsTheCalculatorAndSaysWhenItCannot) {
  Converter c;
  MemoryForm& f = c.session.Open(MakeConverterPage());
  f.Press(kCalculator);
  EXPECT_EQ(c.session.openedWithDesktop, std::vector<std::string>{"calc.exe"});
  EXPECT_TRUE(c.session.messages.empty());
  c.session.programsStart = false;
  f.Press(kCalculator);
  ASSERT_EQ(c.session.messages.size(), 1u);
  EXPECT_EQ(c.session.messages[0].text, kCalculatorNotStarted);
}

}  // namespace
}  // namespace fa3
