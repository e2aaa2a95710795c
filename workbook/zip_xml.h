#pragma once

// XML parts of a zip package, streamed from the inflater into the push
// parser, and the text helpers of the OOXML and ODF readers.  Internal to
// fa3workbook.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "workbook/xml_push_parser.h"
#include "workbook/zip_package.h"

namespace fa3::workbook {

// Parses the entry `part` with `handler`, piece by piece; false if the
// package has no such entry.
bool ParseXmlPart(const ZipPackage& zip, std::string_view part, XmlHandler& handler);

// A whole number attribute such as a repeat count; `fallback` if absent or
// malformed, `limit` if larger.
std::uint64_t ParseCount(std::optional<std::string_view> text, std::uint64_t fallback, std::uint64_t limit);

// "_x000D_" escapes of Office Open XML texts, decoded.
std::string DecodeOoxmlEscapes(std::string text);

}  // namespace fa3::workbook
