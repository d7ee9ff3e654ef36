// quillavo-soak: plays seeded random runs through the headless driver and checks the game's
// rules after every step; a failing run's seed, rule and replay file are printed.
//   quillavo-soak N [FIRST_SEED] [--jobs J] [--steps S] [--work DIR] [--sim PATH] [--trace]
// Ctrl-C (or SIGTERM) starts no new run: those under way finish and the summary is printed.
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SoakRun.h"

namespace {

// Set by Ctrl-C or SIGTERM: no new run starts, the runs under way finish and the summary comes.
volatile std::sig_atomic_t stopRequested = 0;

// Setting the flag is all the handler does, since little else is allowed inside a signal handler.
// The workers look at it before each new run, so the runs under way are not cut short.
void RequestStop(int) {
  stopRequested = 1;
}

void Usage() {
  std::cerr << "usage: quillavo-soak N [FIRST_SEED] [--jobs J] [--steps S] [--work DIR] "
               "[--sim PATH] [--trace]\n";
}

// Takes the whole text as one decimal number between low and high. strtoll reports overflow only
// through errno, so errno is cleared first, and end shows where reading stopped: "12x" leaves it
// at the x and an empty text leaves it at the start, and both are refused. On a refusal out keeps
// its old value, so the caller's default stays.
bool Number(const char* text, long long& out, long long low, long long high) {
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text, &end, 10);
  if (errno || !end || *end || end == text || value < low || value > high) return false;
  out = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long long runs = -1, firstSeed = 1, jobs = 1, steps = 80;
  bool trace = false;
  std::string work, sim;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Steps i on to the option's argument, so that the loop does not meet it again as a positional
    // one. Null when the option is the last word.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (arg == "--jobs") {
      if (!(v = value()) || !Number(v, jobs, 1, 64)) return Usage(), 2;
    } else if (arg == "--steps") {
      if (!(v = value()) || !Number(v, steps, 1, 100000)) return Usage(), 2;
    } else if (arg == "--trace") {
      trace = true;
    } else if (arg == "--work") {
      if (!(v = value())) return Usage(), 2;
      work = v;
    } else if (arg == "--sim") {
      if (!(v = value())) return Usage(), 2;
      sim = v;
    } else if (!arg.empty() && arg[0] != '-') {
      positional.push_back(arg);
    } else {
      return Usage(), 2;
    }
  }
  if (positional.empty() || positional.size() > 2 ||
      !Number(positional[0].c_str(), runs, 1, 100000000) ||
      (positional.size() == 2 && !Number(positional[1].c_str(), firstSeed, 0, 1LL << 53)))
    return Usage(), 2;

  // The driver's environment as the test presets give it, unless the caller chose otherwise.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  // The final 0 leaves a variable that is already set as it is. This is done before the worker
  // threads start, because changing the environment while other threads read it is not allowed.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("QUILLAVO_SOUND_CACHE", "", 0);
  setenv("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1", 0);
  setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1", 0);
  if (work.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillavo-soak-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so pattern holds the path of the new
    // folder afterwards.
    if (!mkdtemp(pattern.data())) {
      std::cerr << "quillavo-soak: cannot make a work folder\n";
      return 2;
    }
    work = pattern;
  } else {
    std::error_code error;
    std::filesystem::create_directories(work, error);
    if (error) {
      std::cerr << "quillavo-soak: cannot make the work folder " << work << "\n";
      return 2;
    }
  }
  std::cout << "soak: " << runs << " runs from seed " << firstSeed << ", " << jobs
            << " at once, " << steps << " steps each; work folder " << work << std::endl;

  const auto start = std::chrono::steady_clock::now();
  std::atomic<long long> next{0};
  std::mutex lock;
  long long done = 0, failures = 0, totalSteps = 0, totalFrames = 0, totalCommands = 0;
  long long dungeons = 0, homes = 0, deaths = 0, doors = 0;
  std::map<std::string, long long> byRule;
  auto worker = [&] {
    // next++ gives each index to one worker only: from seed 5 with 3 runs, the seeds 5, 6 and 7
    // are each played once. The stop flag is tested first, so a stopped worker takes no index.
    for (long long i; !stopRequested && (i = next++) < runs;) {
      soak::RunOptions options;
      options.seed = static_cast<std::uint64_t>(firstSeed + i);
      options.workDir = work;
      options.simPath = sim;
      options.steps = static_cast<int>(steps);
      options.trace = trace;
      // Played outside the lock so that the runs go side by side. The lock below covers the totals
      // and the printing, which keeps the lines of one failure together.
      const soak::RunResult r = soak::PlayRun(options);
      std::lock_guard<std::mutex> hold(lock);
      ++done;
      totalSteps += r.steps;
      totalFrames += r.frames;
      totalCommands += r.commands;
      dungeons += r.dungeonArrivals;
      homes += r.homeArrivals;
      deaths += r.deaths;
      doors += r.doors;
      if (r.failed) {
        ++failures;
        ++byRule[r.invariant];
        std::cout << "FAIL seed " << r.seed << " (stage " << r.level << ", step " << r.steps
                  << ", frame " << r.failFrame << "): " << r.invariant << ": " << r.detail << "\n"
                  << "  replay: " << r.replayPath
                  << (std::filesystem::exists(r.replayPath) ? "" : " (not written)") << "\n"
                  << "  replayed: " << r.reproduced << "\n"
                  << "  replay it: quillavo-sim --replay " << r.replayPath
                  << "   or   {\"cmd\":\"replay\",\"path\":\"" << r.replayPath
                  << "\",\"until\":" << r.failFrame << "}\n"
                  << "  driver output: " << r.stderrPath << std::endl;
      }
      if (done % 100 == 0)
        std::cout << "soak: " << done << " runs, " << failures << " failures" << std::endl;
    }
  };
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  std::vector<std::thread> threads;
  // With more jobs than runs, the extra workers get an index past the end and return at once.
  for (long long j = 0; j < jobs; ++j) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // Past the joins no worker is left, so the totals are read without the lock.
  if (stopRequested) std::cout << "soak: stopped after " << done << " of " << runs << " runs\n";
  std::cout << "soak summary: " << done << " runs, " << totalSteps << " steps, " << totalFrames
            << " frames, " << totalCommands << " commands, " << static_cast<long long>(seconds)
            << " s, " << failures << " failures";
  std::cout << " (" << dungeons << " stages entered, " << homes << " home visits, " << deaths
            << " deaths, " << doors << " doors dug)";
  for (const auto& [rule, n] : byRule) std::cout << "; " << rule << " " << n;
  std::cout << std::endl;
  if (failures == 0) {
    std::error_code ignored;
    std::filesystem::remove(work, ignored);  // only when it is empty
  }
  // A soak stopped early still gives 0 when none of its finished runs failed; 2 is kept for a
  // wrong command line or a work folder that cannot be made.
  return failures == 0 ? 0 : 1;
}
