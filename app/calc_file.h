#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "forms/document.h"
#include "forms/form_table.h"

namespace fa3 {

// A calculation file is the document's members in file order: texts with a
// one-, three- or seven-byte length prefix in code page 1252, selections as
// 32-bit little-endian numbers. No header, nothing after the last field.

struct Unencodable {
  std::string member;     // m_strNotes, ...
  int control = 0;        // its form field
  std::string character;  // the first character 1252 or the field cannot hold (a control character by name)
};

std::variant<std::string, Unencodable> EncodeDocument(const CalcDocument& doc);

// Fills `doc` only when the whole file reads, each text holding only what a
// save writes into its field; otherwise returns the reason
// and leaves the document untouched. With the form's controls, the field that
// cannot be read is named by its label.
std::optional<std::string> DecodeDocument(std::string_view bytes, CalcDocument& doc, const FormSpec* form = nullptr);

// The length prefix of a text of `length` bytes.
std::string LengthPrefix(size_t length);

// No calculation file comes near this size; a larger one is refused unread.
inline constexpr size_t kMaxCalcFileBytes = size_t{16} << 20;

// Saving and opening with the messages the user sees. Only an ordinary file
// is opened; whatever it holds, opening fails with a message, never more.
// With the form's controls, a refused character is named by its field's label.
std::optional<std::string> SaveDocumentFile(const std::string& path, const CalcDocument& doc,
                                            const FormSpec* form = nullptr);
std::optional<std::string> LoadDocumentFile(const std::string& path, CalcDocument& doc, const FormSpec* form = nullptr);

// A German message for a text that code page 1252 cannot hold.
std::string UnencodableMessage(const Unencodable& u, const std::string& label);

}  // namespace fa3
