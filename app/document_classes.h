#pragma once
// Every document class of the program, each with its members in file order.

#include <string_view>
#include <vector>

#include "forms/document.h"

namespace fa3 {

const DocumentClass* FindDocumentClass(std::string_view name);
const std::vector<DocumentClass>& AllDocumentClasses();

}  // namespace fa3
