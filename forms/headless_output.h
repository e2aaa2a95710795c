#pragma once
#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "forms/memory_form.h"

namespace fa3 {

using WrittenSettings = std::map<std::string, std::map<std::string, std::string>>;

// Everything a headless run leaves: windows, messages, document, settings, pages.
void WriteRunText(std::ostream& out, HeadlessSession& session, const WrittenSettings& settings);
// A face may add members (each written as ",\"name\":value"): to every window's
// object, and to the whole.
struct JsonExtras {
  std::function<void(std::ostream&, MemoryForm&)> window;
  std::function<void(std::ostream&)> whole;
};
void WriteRunJson(std::ostream& out, HeadlessSession& session, const WrittenSettings& settings,
                  const JsonExtras& extras = {});

// A text as a JSON string, quotes included.
std::string JsonText(const std::string& text);
// A message box's icon as the output names it ("information", ...).
const char* MessageIconName(MessageIcon icon);

}  // namespace fa3
