/*
 * Keeps a document's values in two maps, one of texts and one of selections, whose keys the
 * constructor takes from the document class and which don't grow afterwards. The accessors look a
 * member up in the map of its kind and throw std::out_of_range when it isn't there, so a misspelt
 * name or one of the other kind adds no entry. Changing a value leaves the modified flag alone;
 * the caller sets it.
 */
#include "forms/document.h"

#include <algorithm>
#include <stdexcept>

namespace fa3 {

CalcDocument::CalcDocument(const DocumentClass& cls) : cls_(&cls) {
  // emplace leaves an existing key as it is, so a member listed twice gets one entry.
  for (const auto& m : cls.fileOrder) {
    if (m.kind == MemberKind::Text)
      texts_.emplace(std::string(m.name), std::string());
    else
      selections_.emplace(std::string(m.name), -1);
  }
}

const std::string& CalcDocument::Text(std::string_view member) const {
  const auto it = texts_.find(member);
  if (it == texts_.end()) throw std::out_of_range("unknown text member " + std::string(member));
  return it->second;
}

void CalcDocument::SetText(std::string_view member, std::string value) {
  const auto it = texts_.find(member);
  if (it == texts_.end()) throw std::out_of_range("unknown text member " + std::string(member));
  it->second = std::move(value);
}

int32_t CalcDocument::Selection(std::string_view member) const {
  const auto it = selections_.find(member);
  if (it == selections_.end()) throw std::out_of_range("unknown selection member " + std::string(member));
  return it->second;
}

void CalcDocument::SetSelection(std::string_view member, int32_t value) {
  const auto it = selections_.find(member);
  if (it == selections_.end()) throw std::out_of_range("unknown selection member " + std::string(member));
  it->second = value;
}

std::vector<MemberSpec> CalcDocument::Members() const {
  std::vector<MemberSpec> out;
  for (const auto& m : cls_->fileOrder)
    if (std::none_of(out.begin(), out.end(), [&](const MemberSpec& o) { return o.name == m.name; })) out.push_back(m);
  return out;
}

}  // namespace fa3
