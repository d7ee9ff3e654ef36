// A small file system of a test's own, mounted on a fresh temporary folder, to fill up or to
// make read-only, the way a save folder breaks on a device. Mounting takes a right most
// test runs do not have: a test checks mounted() and skips without it.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/TempFolder.h"

namespace testing_support {

class SmallDisk {
 public:
  static constexpr const char* kSkipReason = "needs the right to mount a file system (root)";

  explicit SmallDisk(std::size_t bytes = 64 * 1024)
      : options_("size=" + std::to_string(bytes) + ",mode=0755") {
    if (folder_.path().empty()) return;
    mounted_ = mount("tmpfs", folder_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                     options_.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.path().c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  std::string File(const std::string& name) const { return folder_.File(name); }

  // Nothing can be written on it any more (or can again); false when the system refuses, as
  // it does while a file on it is open for writing.
  bool SetReadOnly(bool readOnly) {
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    return mount(nullptr, folder_.path().c_str(), nullptr, flags, options_.c_str()) == 0;
  }

  // Fills what is left with a file of its own, until the disk takes no more.
  void Fill() {
    const int fd = open(File(kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    const std::vector<char> block(512, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
  }
  // Gives back what Fill took.
  void Free() { unlink(File(kFiller).c_str()); }

 private:
  static constexpr const char* kFiller = "filler";
  TempFolder folder_;
  std::string options_;
  bool mounted_ = false;
};

}  // namespace testing_support
