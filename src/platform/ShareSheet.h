// Offering a picture of the room to the player's other applications. On the desktop the
// picture lies in the user's pictures folder and a share puts its message on the clipboard;
// headless it lies in a folder the session gives and a share is only recorded. Every share is
// recorded so that the headless driver and tests can see it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct SharedPicture {
  std::string file;
  std::string message;
  std::string subject;
  bool operator==(const SharedPicture&) const = default;
};

class ShareSheet {
 public:
  // Reads a variable of the environment; null when it is not set.
  using Getenv = std::function<const char*(const char*)>;

  // `native` (the window build): pictures go to `folder` when one is given (the picturesPath
  // setting), else to the user's pictures folder, and a share puts its message on the
  // clipboard. Otherwise pictures go to `folder`, else the system's temporary folder, and a
  // share is only recorded. `getenv` defaults to the process environment.
  ShareSheet(bool native, std::string folder, Getenv getenv = {});

  // XDG_PICTURES_DIR from user-dirs.dirs ($XDG_CONFIG_HOME, else ~/.config), else ~/Pictures;
  // empty when neither can be told.
  static std::string UserPicturesFolder(const Getenv& getenv);
  // A name that stays in the folder it is joined to: not empty, no '/', '\\' or "..".
  static bool IsPlainName(const std::string& name);

  // The folder pictures are written to (not made yet).
  std::string Folder() const;
  // The path where a picture to be shared under `fileName` ("quillavo.png") is to be written,
  // its folder made if missing. Empty when the name is not plain or there is no folder.
  std::string PicturePath(const std::string& fileName) const;
  // Offers the written picture. False when the file is missing or could not be handed over;
  // such a share is not recorded.
  bool Share(const std::string& file, const std::string& message, const std::string& subject);

  // Every share so far, oldest first.
  const std::vector<SharedPicture>& shared() const { return shared_; }
  // The shares since the last Take, oldest first; shared() keeps them all.
  std::vector<SharedPicture> Take();

 private:
  bool native_;
  std::string folder_;
  Getenv getenv_;
  std::vector<SharedPicture> shared_;
  std::size_t taken_ = 0;
};

}  // namespace platform
