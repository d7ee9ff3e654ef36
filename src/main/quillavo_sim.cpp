// quillavo-sim: the game without a window, driven by JSON Lines on standard input.
#include <cstdio>
#include <iostream>
#include <string>

#include "main/SimDriver.h"

int main() {
  std::ios::sync_with_stdio(false);
  quillavo::SimDriver driver;
  std::string line;
  bool quit = false;
  while (!quit && std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::cout << driver.HandleLine(line, quit) << '\n' << std::flush;
  }
  return 0;
}
