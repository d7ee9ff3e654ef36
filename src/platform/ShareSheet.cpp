// ShareSheet: where shared pictures are written, the clipboard in the window build, the record.
#include "platform/ShareSheet.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace platform {

namespace {

// user-dirs.dirs is a few lines; anything far larger is not one.
constexpr std::size_t kMaxUserDirsBytes = 64 * 1024;

std::string ReadSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text(kMaxUserDirsBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text.size() > kMaxUserDirsBytes ? std::string() : text;
}

// The folder one line of user-dirs.dirs gives for XDG_PICTURES_DIR; empty when the line is
// about something else or its value is neither "$HOME/..." nor an absolute path (the only
// two forms the file may hold).
std::string PicturesDirOfLine(const std::string& line, const std::string& home) {
  std::size_t i = line.find_first_not_of(" \t");
  const std::string key = "XDG_PICTURES_DIR";
  if (i == std::string::npos || line.compare(i, key.size(), key) != 0) return {};
  i = line.find_first_not_of(" \t", i + key.size());
  if (i == std::string::npos || line[i] != '=') return {};
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos) return {};
  std::string value;
  if (line[i] == '"') {
    bool closed = false;
    for (++i; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (line[i] == '"') {
        closed = true;
        break;
      } else {
        value += line[i];
      }
    }
    if (!closed) return {};
  } else {
    std::size_t end = line.find_last_not_of(" \t\r");
    value = line.substr(i, end + 1 - i);
  }
  const std::string homeVar = "$HOME";
  if (value.compare(0, homeVar.size(), homeVar) == 0 &&
      (value.size() == homeVar.size() || value[homeVar.size()] == '/')) {
    if (home.empty()) return {};
    return home + value.substr(homeVar.size());
  }
  if (!value.empty() && value[0] == '/') return value;
  return {};
}

}  // namespace

ShareSheet::ShareSheet(bool native, std::string folder, Getenv getenv)
    : native_(native), folder_(std::move(folder)), getenv_(std::move(getenv)) {
  if (!getenv_) getenv_ = [](const char* name) -> const char* { return std::getenv(name); };
}

std::string ShareSheet::UserPicturesFolder(const Getenv& getenv) {
  const char* homeVar = getenv ? getenv("HOME") : nullptr;
  const std::string home = homeVar ? homeVar : "";
  const char* config = getenv ? getenv("XDG_CONFIG_HOME") : nullptr;
  std::string dirsFile;
  if (config && *config)
    dirsFile = std::string(config) + "/user-dirs.dirs";
  else if (!home.empty())
    dirsFile = home + "/.config/user-dirs.dirs";
  std::string found;
  if (!dirsFile.empty()) {
    const std::string text = ReadSmallFile(dirsFile);
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      // As in the shell that reads this file, a later line wins.
      if (std::string dir = PicturesDirOfLine(text.substr(start, end - start), home); !dir.empty())
        found = std::move(dir);
      start = end + 1;
    }
  }
  if (!found.empty()) return found;
  return home.empty() ? std::string() : home + "/Pictures";
}

bool ShareSheet::IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

std::string ShareSheet::Folder() const {
  if (!folder_.empty()) return folder_;
  if (native_) return UserPicturesFolder(getenv_);
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  return ec ? std::string("/tmp") : temp.string();
}

std::string ShareSheet::PicturePath(const std::string& fileName) const {
  if (!IsPlainName(fileName)) return {};
  const std::string folder = Folder();
  if (folder.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) return {};
  return (std::filesystem::path(folder) / fileName).string();
}

bool ShareSheet::Share(const std::string& file, const std::string& message,
                       const std::string& subject) {
  std::error_code ec;
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return false;
  // The clipboard belongs to the video subsystem; without it there is no one to hand over to.
  if (native_ && SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(message.c_str()) != 0)
    return false;
  shared_.push_back({file, message, subject});
  return true;
}

std::vector<SharedPicture> ShareSheet::Take() {
  std::vector<SharedPicture> since(shared_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                   shared_.end());
  taken_ = shared_.size();
  return since;
}

}  // namespace platform
