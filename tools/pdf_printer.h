#pragma once
#include <optional>
#include <string>

#include "forms/form.h"

namespace fa3 {

// Renders a print job onto A4 pages of a PDF file; returns a German reason on failure.
std::optional<std::string> PrintToPdf(const PrintJob& job, const std::string& path);

}  // namespace fa3
