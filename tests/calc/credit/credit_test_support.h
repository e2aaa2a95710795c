#pragma once
// A calculator form in a fresh headless session.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "app/document_classes.h"
#include "common/number_text.h"
#include "common/product.h"
#include "forms/form.h"
#include "forms/memory_form.h"
#include "forms/settings_store.h"

namespace fa3 {

struct Calculator {
  MemorySettingsStore store;
  CalcDocument doc;
  HeadlessSession session{store, doc};
  MemoryForm* form = nullptr;
  std::unique_ptr<FormLogic> (*make)();

  Calculator(const char* documentClass, std::unique_ptr<FormLogic> (*maker)())
      : doc(*FindDocumentClass(documentClass)), make(maker) {
    store.WriteText("Waehrung", "Name", "Euro");
    store.WriteText("dir", "start", "/opt/fa3");
  }
  MemoryForm& Open() {
    form = &session.Open(make());
    return *form;
  }
  // Presses the report button; the one printed page's texts, one a line.
  std::string PrintedReport() {
    session.pageSize = std::pair{4800, 6600};
    session.pages.clear();
    (form ? *form : Open()).Press(1021);
    EXPECT_EQ(session.pages.size(), 1u);
    std::string all;
    for (const auto& page : session.pages)
      for (const auto& op : page) all += op.text + "\n";
    return all;
  }
};

// Every text stands on the page as a whole.
inline void ExpectOnPage(const std::string& page, std::initializer_list<std::string> texts) {
  for (const auto& text : texts) EXPECT_NE(page.find(text + "\n"), std::string::npos) << text;
}

inline std::string SupportLine() { return std::string("\r\n\r\nOnline Support: ") + product::kSupportEmail; }

}  // namespace fa3
