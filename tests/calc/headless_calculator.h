#pragma once
// A calculator's form opened without a window, on a fresh store whose active
// currency is "Euro" and whose program folder is /opt/fa3.
#include <memory>

#include "app/document_classes.h"
#include "forms/memory_form.h"

namespace fa3 {

struct HeadlessCalculator {
  MemorySettingsStore store;
  CalcDocument doc;
  HeadlessSession session{store, doc};

  explicit HeadlessCalculator(const char* documentClass) : doc(*FindDocumentClass(documentClass)) {
    store.WriteText("Waehrung", "Name", "Euro");
    store.WriteText("dir", "start", "/opt/fa3");
  }
  MemoryForm& Open(std::unique_ptr<FormLogic> (*make)()) { return session.Open(make()); }
};

}  // namespace fa3
