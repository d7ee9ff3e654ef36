// The device services game code reaches: save store, settings, device, alerts, share sheet,
// store page, HTTP, the object store and rewarded adverts.
// The entry point (window or headless) and tests make one and set it current; game code reads
// Services::Current(), which may be null (then saves are skipped and loads find nothing).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/Adverts.h"
#include "platform/Alerts.h"
#include "platform/Device.h"
#include "platform/Http.h"
#include "platform/ObjectStorage.h"
#include "platform/SaveStore.h"
#include "platform/Settings.h"
#include "platform/ShareSheet.h"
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
  // Where shared pictures are written when not native; empty: the system's temporary folder.
  // The window build uses the picturesPath setting, else the user's pictures folder.
  std::string shareFolder;
  // Timeouts and the answer cap of network requests (tests shorten them); the caFile setting
  // fills in the CA file when none is given here.
  HttpOptions http;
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
  ShareSheet& shareSheet() { return shareSheet_; }
  Http& http() { return *http_; }
  ObjectStorage& objectStorage() { return *objectStorage_; }
  Adverts& adverts() { return adverts_; }

  // Once a frame, on the main thread: moves the network requests on without waiting and the
  // advert service's clock by `unscaledSeconds`, delivering what has finished.
  void Poll(double unscaledSeconds);

  // Closes the save store and opens the one at `path`.
  void ReopenSaveStore(const std::string& path);

 private:
  Settings settings_;
  Device device_;
  Alerts alerts_;
  StorePage storePage_;
  ShareSheet shareSheet_;
  std::unique_ptr<Http> http_;
  std::unique_ptr<ObjectStorage> objectStorage_;
  Adverts adverts_;
  std::unique_ptr<SaveStore> saveStore_;
};

}  // namespace platform
