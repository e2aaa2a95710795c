#pragma once
// Runs the fa3calc program (FA3CALC_PATH) from a shell, as a user would, for
// the tests that check it as a program.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

struct Fa3calcResult {
  int status;
  std::string out, err;
};

// `args` are already shell-quoted; `env` is put before the command.
inline Fa3calcResult RunFa3calc(const std::string& args, const std::filesystem::path& dir, const std::string& env) {
  namespace fs = std::filesystem;
  const fs::path errFile = fs::temp_directory_path() / ("fa3calc_stderr_" + std::to_string(::getpid()));
  const std::string cmd =
      "cd '" + dir.string() + "' && " + env + " '" FA3CALC_PATH "' " + args + " 2>'" + errFile.string() + "'";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  const int raw = pclose(pipe);
  std::ifstream in(errFile, std::ios::binary);
  std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  fs::remove(errFile);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out, err};
}
