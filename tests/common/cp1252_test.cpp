/*
 * Checks the conversion between UTF-8 and the single-byte code page 1252 in both directions, and
 * how a character without a byte there is reported.
 */
#include <gtest/gtest.h>

#include "common/cp1252.h"

namespace fa3 {
namespace {

TEST(Cp1252, RoundTripOfGermanAndSpecialCharacters) {
  const std::string text = "Annuität Öl Straße €100 „Zitat“ – µ";
  const auto bytes = Utf8ToCp1252(text);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->find("Annuit\xE4t"), 0u);
  // The literal is split because a hex escape swallows the hex digits after it: "\x80100" would be
  // one oversized character code.
  EXPECT_NE(bytes->find("\x80"
                        "100"),
            std::string::npos);
  EXPECT_EQ(Cp1252ToUtf8(*bytes), text);
}

TEST(Cp1252, EveryByteDecodesAndEncodesBack) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const auto back = Utf8ToCp1252(Cp1252ToUtf8(all));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, all);
}

TEST(Cp1252, UnrepresentableCharacterIsNamedNotDropped) {
  EXPECT_FALSE(Utf8ToCp1252("Kredit ₿ 5"));
  EXPECT_EQ(FirstUnencodable("Kredit ₿ 5"), "₿");
  EXPECT_FALSE(Utf8ToCp1252("\xC3"));  // cut-off sequence
  EXPECT_EQ(FirstUnencodable("ok"), "");
}

}  // namespace
}  // namespace fa3
