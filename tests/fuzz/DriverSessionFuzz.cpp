// The driver's commands on one booted session, reused across inputs so that thousands run a
// second: each input is a run of command lines, each answered with one line of JSON. Built
// twice, booted at home and booted in the first stage (QUILLAVO_FUZZ_BOOT_IN_STAGE). A line that
// would load a scene is passed over (a load costs as much as hundreds of inputs), and so is every
// board rebuild of a session after its first; the session boots afresh
// when a scene changed all the same, when the game has asked to end, and every few hundred
// inputs, so what one input left behind reaches only the next few.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "DriverLines.h"
#include "FuzzCheck.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "main/SimDriver.h"

namespace {

constexpr int kInputsPerSession = 500;
constexpr const char* kBootLine = QUILLAVO_FUZZ_BOOT_IN_STAGE
                                      ? R"({"cmd":"boot","seed":7,"scene":"MineSweeper","level":0})"
                                      : R"({"cmd":"boot","seed":7})";

// The temporary folder of the session booted last, which the process's end leaves behind.
std::filesystem::path saveFolder;

class FuzzedSession {
 public:
  quillavo::SimDriver& Get() {
    if (!driver_ || ended_ || ++inputs_ > kInputsPerSession ||
        engine::Engine::Get().activeScene().name() != scene_)
      Reboot();
    return *driver_;
  }
  void Ended() { ended_ = true; }
  // Board rebuilds the session has left.
  int& BoardRebuildsLeft() { return boardRebuildsLeft_; }

 private:
  void Reboot() {
    driver_.reset();
    driver_ = std::make_unique<quillavo::SimDriver>();
    bool quit = false;
    const std::string answer = driver_->HandleLine(kBootLine, quit);
    if (answer.find("\"ok\":true") == std::string::npos)
      std::fprintf(stderr, "the driver did not boot: %s\n", answer.c_str());
    FUZZ_CHECK(answer.find("\"ok\":true") != std::string::npos);
    inputs_ = 0;
    ended_ = false;
    boardRebuildsLeft_ = fuzz_support::Allowance{}.boardRebuilds;
    scene_ = engine::Engine::Get().activeScene().name();
    auto booted = nlohmann::json::parse(answer);
    saveFolder = std::filesystem::path(booted["savePath"].get<std::string>()).parent_path();
  }

  std::unique_ptr<quillavo::SimDriver> driver_;
  int inputs_ = 0;
  bool ended_ = false;
  int boardRebuildsLeft_ = 0;
  std::string scene_;
};

FuzzedSession* session = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Lives to the end, as the driver's process does; only its temporary folder is removed then
  // (the game's own objects may have gone already).
  session = new FuzzedSession();
  std::atexit([] {
    std::error_code ec;
    if (!saveFolder.empty()) std::filesystem::remove_all(saveFolder, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  quillavo::SimDriver& driver = session->Get();
  fuzz_support::Allowance allowance;
  allowance.boardRebuilds = session->BoardRebuildsLeft();
  for (const std::string& line :
       fuzz_support::LinesOf({reinterpret_cast<const char*>(data), size})) {
    const bool stays = fuzz_support::StaysInSession(line, allowance);
    session->BoardRebuildsLeft() = allowance.boardRebuilds;
    if (!stays) continue;
    bool quit = false;
    const std::string answer = driver.HandleLine(line, quit);
    FUZZ_CHECK(fuzz_support::IsOneAnswerLine(answer));
    if (quit || answer.find("\"exited\":true") != std::string::npos) {
      session->Ended();
      break;
    }
  }
  return 0;
}
