#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fa3 {

enum class MemberKind { Text, Selection };

// What a text field of a calculation file may hold: what the program writes
// and so reads. A number field is a line too: the form keeps whatever was
// typed into it, and its file must reopen.
enum class TextShape {
  Line,   // any length of ordinary characters and tabs
  Notes,  // ordinary characters, tabs and line breaks
};

struct MemberSpec {
  std::string_view name;  // m_strVolume, m_nBondType, ...
  MemberKind kind = MemberKind::Text;
  int control = 0;  // the form control whose text or choice it keeps
  TextShape shape = TextShape::Line;
};

// A document class: its members in file order. A member may stand twice
// (the last one read wins). Classes without members have no file type.
struct DocumentClass {
  std::string_view name;
  std::vector<MemberSpec> fileOrder;
  // The last texts, added to the file type later: a file written before them
  // ends without them, and they are written only when one holds text.
  size_t optionalTail = 0;
  // Nothing may follow the last member.
  bool checked = false;
};

// A calculator document: the inputs of the last calculation as text, plus
// currency and notes; selections are -1 until a list entry is chosen.
class CalcDocument {
 public:
  explicit CalcDocument(const DocumentClass& cls);

  const DocumentClass& Class() const { return *cls_; }
  bool HasMembers() const { return !cls_->fileOrder.empty(); }

  const std::string& Text(std::string_view member) const;
  void SetText(std::string_view member, std::string value);
  int32_t Selection(std::string_view member) const;
  void SetSelection(std::string_view member, int32_t value);

  bool IsModified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // Distinct members in file order (a doubled member once).
  std::vector<MemberSpec> Members() const;

 private:
  const DocumentClass* cls_;
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::string, int32_t, std::less<>> selections_;
  bool modified_ = false;
};

}  // namespace fa3
