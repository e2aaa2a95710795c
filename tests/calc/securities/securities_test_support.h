#pragma once
// A headless securities form with its own store and document.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/calc_file.h"
#include "app/document_classes.h"
#include "app/shell_keys.h"
#include "forms/form.h"
#include "forms/memory_form.h"

namespace fa3 {

struct Headless {
  MemorySettingsStore store;
  CalcDocument doc;
  HeadlessSession session{store, doc};
  MemoryForm* form = nullptr;

  explicit Headless(const char* documentClass) : doc(*FindDocumentClass(documentClass)) {
    store.WriteText("Waehrung", "Name", "Euro");
    store.WriteText("dir", "start", "/opt/fa3");
    session.pageSize = {{4800, 6600}};
  }
  MemoryForm& Open(std::unique_ptr<FormLogic> logic) {
    form = &session.Open(std::move(logic));
    return *form;
  }
  // The recorded page's draw operation with this text, or null.
  const DrawOp* Drawn(const std::string& text, size_t page = 0) const {
    if (page >= session.pages.size()) return nullptr;
    for (const auto& op : session.pages[page])
      if (op.text == text) return &op;
    return nullptr;
  }
};

// Saving gives bytes that read back into a document that saves the same bytes.
inline void ExpectByteForByteRoundTrip(const CalcDocument& doc) {
  const auto bytes = EncodeDocument(doc);
  ASSERT_TRUE(std::holds_alternative<std::string>(bytes));
  CalcDocument reread(doc.Class());
  ASSERT_FALSE(DecodeDocument(std::get<std::string>(bytes), reread));
  const auto again = EncodeDocument(reread);
  ASSERT_TRUE(std::holds_alternative<std::string>(again));
  EXPECT_EQ(std::get<std::string>(again), std::get<std::string>(bytes));
  for (const auto& m : doc.Members()) {
    if (m.kind == MemberKind::Text)
      EXPECT_EQ(reread.Text(m.name), doc.Text(m.name)) << m.name;
    else
      EXPECT_EQ(reread.Selection(m.name), doc.Selection(m.name)) << m.name;
  }
}

}  // namespace fa3
