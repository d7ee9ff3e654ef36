// The current device services.
#include "platform/Services.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {
// Newest last; the newest living one is current.
std::vector<Services*>& Stack() {
  // Built on the first call, so it can be used at any moment of start-up.
  static std::vector<Services*> stack;
  return stack;
}
HttpOptions WithCaFile(HttpOptions options, const Settings& settings) {
  // A file given in the options wins over the setting.
  if (options.caFile.empty()) options.caFile = settings.caFile();
  return options;
}
}  // namespace

// Members are built in the order the class declares them. settings_ comes first and takes the
// options' settings by move, so the later ones read settings_, not options.settings; http_ must
// exist before objectStorage_, which is handed it.
Services::Services(ServicesOptions options)
    : settings_(std::move(options.settings)),
      storePage_(options.native),
      shareSheet_(options.native,
                  options.native ? settings_.picturesPath() : std::move(options.shareFolder)),
      http_(std::make_unique<Http>(WithCaFile(std::move(options.http), settings_))),
      objectStorage_(std::make_unique<ObjectStorage>(*http_, settings_.storageBucket())),
      adverts_(settings_.adverts() == "off" ? AdvertMode::Off : AdvertMode::Builtin) {
  if (options.deviceLanguage) device_.SetLanguageOverride(*options.deviceLanguage);
  // The language setting replaces whatever the device says.
  if (auto language = settings_.language()) device_.SetLanguageOverride(*language);
  std::string path = options.savePath;
  if (path.empty()) path = settings_.savePath();
  if (path.empty()) path = SaveStore::DefaultPath();
  saveStore_ = std::make_unique<SaveStore>(path);
}

Services::~Services() {
  // Leaves the others in order, even when this one is not the newest.
  std::erase(Stack(), this);
}

Services* Services::Current() {
  return Stack().empty() ? nullptr : Stack().back();
}

void Services::MakeCurrent() {
  // Erased first so that a second call moves the entry to the top and leaves no duplicate.
  std::erase(Stack(), this);
  Stack().push_back(this);
}

void Services::Poll(double unscaledSeconds) {
  http_->Poll();
  adverts_.Tick(unscaledSeconds);
}

void Services::ReopenSaveStore(const std::string& path) {
  // The old store is destroyed first, which waits for its queued writes, so reopening the same
  // path finds them on disk. References taken earlier from saveStore() end here.
  saveStore_.reset();
  saveStore_ = std::make_unique<SaveStore>(path);
}

}  // namespace platform
