#pragma once
#include <string>

namespace fa3 {

// A short German sentence for an operating-system error number, independent of
// the process locale ("Der Datenträger ist voll.").
std::string FileErrorText(int err);

// A file name as messages quote it, the German way: „name“.
std::string QuotedName(const std::string& name);

}  // namespace fa3
