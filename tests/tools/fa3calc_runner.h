#pragma once
// Runs the fa3calc program (FA3CALC_PATH) from a shell, as a user would, for
// the tests that check it as a program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A test of fa3calc as a program, run in a fresh folder of its own (named
// after the test suite) under a German locale unless told otherwise.
class Fa3calcInFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    dir_ = std::filesystem::temp_directory_path() / ("fa3calc_" + suite + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  Fa3calcResult Run(const std::string& args, const char* env = "LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8") {
    return RunFa3calc(args, dir_, env);
  }
  std::filesystem::path dir_;
};

// How fa3calc --json begins a control: "1008":{"label":"...","text":"..."
inline std::string JsonControl(int id, const std::string& label, const std::string& text) {
  // Appended piece by piece: GCC 12 at -O3 misreads "literal" + std::string as an overlapping copy.
  std::string out = "\"";
  out.append(std::to_string(id)).append("\":{\"label\":\"").append(label).append("\",\"text\":\"").append(text);
  return out.append("\"");
}
