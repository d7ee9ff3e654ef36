// The device services game code reaches: save store, settings, device, alerts and store page.
// The entry point (window or headless) and tests make one and set it current; game code reads
// Services::Current(), which may be null (then saves are skipped and loads find nothing).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Alerts.h"
#include "platform/Device.h"
#include "platform/SaveStore.h"
#include "platform/Settings.h"
#include "platform/StorePage.h"

namespace platform {

struct ServicesOptions {
  Settings settings;
  // Real message boxes and links (the window build); recorded only otherwise.
  bool native = false;
  // The save database; empty: the savePath setting, else SaveStore::DefaultPath().
  std::string savePath;
  // The device language as the driver gives it ("fr"); the language setting still wins.
  std::optional<std::string> deviceLanguage;
};

class Services {
 public:
  explicit Services(ServicesOptions options = {});
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The services in use; null when none is current.
  static Services* Current();
  // Makes these the services in use; the previous ones come back when these are destroyed.
  void MakeCurrent();

  SaveStore& saveStore() { return *saveStore_; }
  Settings& settings() { return settings_; }
  Device& device() { return device_; }
  Alerts& alerts() { return alerts_; }
  StorePage& storePage() { return storePage_; }

  // Closes the save store and opens the one at `path`.
  void ReopenSaveStore(const std::string& path);

 private:
  Settings settings_;
  Device device_;
  Alerts alerts_;
  StorePage storePage_;
  std::unique_ptr<SaveStore> saveStore_;
};

}  // namespace platform
