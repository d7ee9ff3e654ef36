// ServerOptions: the command line, read strictly: an unknown option or a bad value is an error.
#include "ServerOptions.h"

#include <charconv>
#include <fstream>

namespace ranking_server {
namespace {

// Reads the command line from left to right, each option with its value, into a CommandLine. A bad
// option or value stops the reading with a message in `error`, and a request for help stops it
// with `help` set. Only after the last argument are the options checked together. ReadNumber
// accepts a number only when the whole text is used and the value lies in range, so "80x" is
// refused, and it leaves `out` untouched on failure.
bool ReadNumber(const std::string& text, int low, int high, int& out) {
  int value = 0;
  auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (problem != std::errc() || end != text.data() + text.size() || value < low || value > high)
    return false;
  out = value;
  return true;
}

}  // namespace

const char* const kUsage =
    "usage: ranking-server --port N --data FOLDER [--host H] [--token T | --token-file F]\n"
    "                      [--cert F --key F] [--threads K]\n"
    "A local ranking board (GET and PATCH of /.json) and picture bucket (PUT and GET of\n"
    "/storage/NAME), with the board as a page at /.\n"
    "  --port N      port to listen on, 0 for any free one (printed on the first line)\n"
    "  --data FOLDER folder of the database and the pictures, made when missing\n"
    "  --host H      address to listen on (default 127.0.0.1)\n"
    "  --token T     writes need ?auth=T (other users can see it in the process list)\n"
    "  --token-file F  the same, with T on the first line of file F\n"
    "  --cert F      certificate file (PEM) for https, with --key\n"
    "  --key F       private key file (PEM) for https, with --cert\n"
    "  --threads K   request threads, 1 to 256 (default 8)\n"
    "  --help        this text\n";

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  ServerOptions& options = line.options;
  // Port 0 is both the default and a valid choice, so the number alone cannot show whether --port
  // was given.
  bool havePort = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--help" || option == "-h") {
      line.help = true;
      return line;
    }
    bool known = option == "--port" || option == "--data" || option == "--host" ||
                 option == "--token" || option == "--token-file" || option == "--cert" || option == "--key" ||
                 option == "--threads";
    // Tested before the value is looked for, so a misspelt last option is reported as unknown and
    // not as lacking a value.
    if (!known) {
      line.error = "unknown option " + option;
      return line;
    }
    if (i + 1 >= arguments.size()) {
      line.error = option + " needs a value";
      return line;
    }
    // Steps past the value, which is taken as it stands even if it looks like an option.
    const std::string& value = arguments[++i];
    if (option == "--port") {
      if (!ReadNumber(value, 0, 65535, options.port)) {
        line.error = "--port takes a number from 0 to 65535";
        return line;
      }
      havePort = true;
    } else if (option == "--threads") {
      if (!ReadNumber(value, 1, 256, options.threads)) {
        line.error = "--threads takes a number from 1 to 256";
        return line;
      }
    } else if (value.empty()) {
      // An empty token would mean that writes need none, so an empty --token is refused here and
      // not obeyed.
      line.error = option + " needs a value";
      return line;
    } else if (option == "--data") {
      options.data = value;
    } else if (option == "--host") {
      options.host = value;
    } else if (option == "--token") {
      options.token = value;
    } else if (option == "--token-file") {
      // The token's first line; a file keeps it out of the process list that `--token` shows.
      std::ifstream file(value);
      std::string token;
      if (!file || !std::getline(file, token)) {
        line.error = "--token-file: cannot read " + value;
        return line;
      }
      while (!token.empty() && (token.back() == '\r' || token.back() == ' ')) token.pop_back();
      // A blank first line is refused for the same reason as an empty --token.
      if (token.empty()) {
        line.error = "--token-file: " + value + " holds no token";
        return line;
      }
      options.token = token;
    } else if (option == "--cert") {
      options.certFile = value;
    } else {
      // Only --key is left here. A new option needs a place in `known` and its own branch, or its
      // value would land in keyFile.
      options.keyFile = value;
    }
  }
  if (!havePort)
    line.error = "--port is required";
  else if (options.data.empty())
    line.error = "--data is required";
  else if (options.certFile.empty() != options.keyFile.empty())
    line.error = "--cert and --key go together";
  return line;
}

}  // namespace ranking_server
