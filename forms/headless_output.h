#pragma once
#include <map>
#include <ostream>
#include <string>

#include "forms/memory_form.h"

namespace fa3 {

using WrittenSettings = std::map<std::string, std::map<std::string, std::string>>;

// Everything a headless run leaves: windows, messages, document, settings, pages.
void WriteRunText(std::ostream& out, HeadlessSession& session, const WrittenSettings& settings);
void WriteRunJson(std::ostream& out, HeadlessSession& session, const WrittenSettings& settings);

}  // namespace fa3
