#pragma once
#include <string>

namespace fa3 {

// A short German sentence for an operating-system error number, independent of
// the process locale ("Der Datenträger ist voll.").
std::string FileErrorText(int err);

// A file name as messages quote it, the German way: „name“.
inline std::string QuotedName(const std::string& name) { return "„" + name + "“"; }

}  // namespace fa3
