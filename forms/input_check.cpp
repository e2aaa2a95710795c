#include "forms/input_check.h"

#include "common/number_text.h"

namespace fa3 {

std::vector<std::string> ReadCheckedFields(Form& form, CheckKind kind, std::span<const int> ids, int messageField) {
  if (kind == CheckKind::StatusLine) form.SetText(messageField, kStatusOk);
  std::vector<std::string> converted;
  converted.reserve(ids.size());
  for (const int id : ids) {
    const std::string text = form.Text(id);
    switch (kind) {
      case CheckKind::StatusLine:
        if (ContainsForbidden(text, kForbiddenSetA)) form.SetText(messageField, kStatusBad);
        break;
      case CheckKind::MessageBox:
        if (ContainsForbidden(text, kForbiddenSetB)) form.Message(kMessageBoxBad);
        break;
      case CheckKind::ResettingStatusLine:
        form.SetText(messageField, ContainsForbidden(text, kForbiddenSetA) ? kResettingBad : "");
        break;
    }
    converted.push_back(CommaToPoint(text));
  }
  return converted;
}

}  // namespace fa3
