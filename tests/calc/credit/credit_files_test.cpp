// Each credit file type saves and reopens byte for byte.
#include <variant>

#include "app/calc_file.h"
#include "calc/credit/credit_effective_form.h"
#include "calc/credit/credit_type1_form.h"
#include "calc/credit/credit_type2_form.h"
#include "calc/credit/leasing_form.h"
#include "tests/calc/credit/credit_test_support.h"

namespace fa3 {
namespace {

struct FileCase {
  const char* documentClass;
  std::unique_ptr<FormLogic> (*make)();
  // Control id and text, typed in this order. Among them the texts hold decimal commas and points,
  // a line break and umlauts, so the round trip covers each of these.
  std::vector<std::pair<int, const char*>> typed;
};

std::string Encoded(const CalcDocument& doc) {
  const auto bytes = EncodeDocument(doc);
  EXPECT_TRUE(std::holds_alternative<std::string>(bytes));
  // A failed encoding is already recorded by the check above; the empty string only keeps std::get
  // from throwing, so the test can go on.
  return std::holds_alternative<std::string>(bytes) ? std::get<std::string>(bytes) : std::string();
}

TEST(CreditFiles, SaveAndReopenByteForByte) {
  const FileCase cases[] = {
      {"CFADoc2", MakeCreditType1Form, {{1004, "12000,50"}, {1006, "7.1"}, {1007, "48"}, {1015, "Bank A\r\nÄnderung"}}},
      {"CFADoc3", MakeCreditType2Form, {{1004, "9000"}, {1006, "0,5"}, {1008, "1"}, {1007, "24"}, {1015, "ß"}}},
      {"CFADoc4", MakeCreditEffectiveForm, {{1004, "18000"}, {1007, "60"}, {1008, "350,75"}, {1015, "Notiz"}}},
      {"CFADoc16", MakeLeasingForm, {{1004, "30000"}, {1005, "3000"}, {1006, "24"}, {1015, "Auto"}}},
  };
  for (const auto& c : cases) {
    Calculator first(c.documentClass, c.make);
    MemoryForm& f = first.Open();
    for (const auto& [id, text] : c.typed) f.Type(id, text);
    f.Press(1000);
    ASSERT_TRUE(first.doc.IsModified()) << c.documentClass;
    const std::string bytes = Encoded(first.doc);

    // This calculator has its own store and document, so what was typed into the first one can
    // reach it through the bytes alone.
    Calculator second(c.documentClass, c.make);
    // The return value reports an error, so a false one means the document was loaded.
    ASSERT_FALSE(DecodeDocument(bytes, second.doc)) << c.documentClass;
    EXPECT_EQ(Encoded(second.doc), bytes) << c.documentClass;
    second.store.WriteText("Waehrung", "Name", "Dollar");  // the file's currency wins
    MemoryForm& reopened = second.Open();
    EXPECT_EQ(reopened.Text(1010), "Euro");
    // Calculating again from the reopened fields must change neither a byte of the document nor
    // the result in 1011.
    reopened.Press(1000);
    EXPECT_EQ(Encoded(second.doc), bytes) << c.documentClass;
    EXPECT_EQ(reopened.Text(1011), f.Text(1011)) << c.documentClass;
  }
}

}  // namespace
}  // namespace fa3
