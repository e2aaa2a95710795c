#pragma once
#include <string>

namespace fa3 {

// A short German sentence for an operating-system error number, independent of
// the process locale ("Der Datenträger ist voll.").
std::string FileErrorText(int err);

}  // namespace fa3
