#pragma once

// What a screen reader reads for a control: its label or caption as the user
// sees it, without the "&" that marks the access key; a control without a
// label of its own is named by the text that stands left of it on its row
// (or just above it), else by what kind of control it is.

#include <string>

#include "forms/form_table.h"

namespace fa3 {

std::string AccessibleName(const FormSpec& table, const ControlSpec& control);

// A caption without its access-key marks ("&&" stays one "&") and without a
// trailing colon.
std::string PlainCaption(const std::string& caption);

}  // namespace fa3
