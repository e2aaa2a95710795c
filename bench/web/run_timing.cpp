// The native side of the browser benchmark: runs fa3calc's command in this
// process, as the browser module does, and prints the median time of each.
// Input: one argument list a line, arguments separated by tabs. Output: one
// line each, the median in microseconds over the given number of runs.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_run.h"

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  fa3::RunFace face;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::vector<std::string> args;
    std::stringstream fields(line);
    std::string field;
    while (std::getline(fields, field, '\t')) args.push_back(field);
    std::vector<double> times;
    for (int k = 0; k < runs; ++k) {
      std::ostringstream out, err;
      const auto start = std::chrono::steady_clock::now();
      fa3::RunHeadlessCommand(args, out, err, face);
      times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    std::cout << times[runs / 2] << std::endl;
  }
}
