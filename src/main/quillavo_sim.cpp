// quillavo-sim: the game without a window, driven by JSON Lines on standard input; with
// --replay FILE it plays a recorded run instead and prints the state it ends in.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "main/SimDriver.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  quillavo::SimDriver driver;
  bool quit = false;
  if (argc == 3 && std::strcmp(argv[1], "--replay") == 0) {
    const nlohmann::ordered_json command = {{"cmd", "replay"}, {"path", argv[2]}};
    const std::string answer = driver.HandleLine(command.dump(), quit);
    std::cout << answer << '\n' << std::flush;
    return nlohmann::json::parse(answer, nullptr, false).value("ok", false) ? 0 : 1;
  }
  if (argc != 1) {
    std::cerr << "Usage: quillavo-sim (JSON Lines on standard input) | quillavo-sim --replay FILE"
              << std::endl;
    return 2;
  }
  std::string line;
  while (!quit && std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::cout << driver.HandleLine(line, quit) << '\n' << std::flush;
  }
  return 0;
}
