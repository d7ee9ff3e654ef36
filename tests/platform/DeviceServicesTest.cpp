// Device language, the current services, alerts and the store page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/Services.h"
#include "platform/TempFolder.h"

using platform::Device;
using platform::Services;
using platform::ServicesOptions;

namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
 public:
  // Changes a variable for the length of a test; a null value removes it. Only the first call for
  // a name records the old value, so setting the same name repeatedly, as the locale test does
  // with LANG, still restores what was there before the test.
  void Set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      // Copied into a string, since a later setenv may invalidate the pointer from getenv. An
      // empty optional means the variable was not set, which differs from being set to an empty
      // text.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // The environment belongs to the whole process, so later tests would see any change left behind.
  // As a destructor this also runs when a failed ASSERT ends the test early.
  ~ScopedEnvironment() {
    for (auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DeviceTest, LanguageOfLocale) {
  // The language is the part before the first separator, in lower case, so "EN" gives "en". "C"
  // and "POSIX" name no language, "x" is too short and "12" is not made of letters; these give an
  // empty code.
  const std::pair<const char*, const char*> cases[] = {
      {"ko_KR.UTF-8", "ko"}, {"ja-JP", "ja"}, {"EN", "en"},
      {"fr_FR@euro", "fr"},  {"C", ""},       {"POSIX", ""},
      {"C.UTF-8", ""},       {"", ""},        {"x", ""},
      {"12_34", ""},
  };
  for (const auto& [locale, code] : cases)
    EXPECT_EQ(Device::LanguageOfLocale(locale), code) << locale;
}

TEST(DeviceTest, SystemLanguageFromTheLocaleVariables) {
  ScopedEnvironment env;
  // The other locale variables are removed first, so that the machine running the test cannot
  // decide the answer.
  env.Set("LANGUAGE", nullptr);
  env.Set("LC_MESSAGES", nullptr);
  env.Set("LC_ALL", nullptr);
  env.Set("LANG", "ja_JP.UTF-8");
  EXPECT_EQ(Device().Language(), "ja");
  // A locale that names no language falls through to the next variable.
  env.Set("LANG", "C");
  env.Set("LC_ALL", "ko_KR.UTF-8");
  EXPECT_EQ(Device().Language(), "ko");
  // Only LANG is left, and its "C" names no language.
  env.Set("LC_ALL", nullptr);
  EXPECT_EQ(Device().Language(), "en");  // nothing says: English
}

TEST(DeviceTest, OverrideWins) {
  ScopedEnvironment env;
  env.Set("LANGUAGE", nullptr);
  env.Set("LANG", "ko_KR.UTF-8");
  Device device;
  device.SetLanguageOverride("fr");
  EXPECT_EQ(device.Language(), "fr");
  // The refused value must leave the earlier override in force, not clear it.
  device.SetLanguageOverride("C");  // not a language: ignored
  EXPECT_EQ(device.Language(), "fr");
  device.ClearLanguageOverride();
  EXPECT_EQ(device.Language(), "ko");
}

// Destroying the current services hands the role back to the ones that held it before. The nested
// blocks set the order: second ends first and first becomes current again, then first ends and
// none is left.
TEST(ServicesTest, TheNewestLivingServicesAreCurrent) {
  testing_support::TempFolder folder;
  ASSERT_EQ(Services::Current(), nullptr);
  {
    ServicesOptions a;
    a.savePath = folder.File("a.db");
    Services first(a);
    first.MakeCurrent();
    EXPECT_EQ(Services::Current(), &first);
    {
      ServicesOptions b;
      b.savePath = folder.File("b.db");
      Services second(b);
      second.MakeCurrent();
      EXPECT_EQ(Services::Current(), &second);
    }
    EXPECT_EQ(Services::Current(), &first);
  }
  EXPECT_EQ(Services::Current(), nullptr);
}

TEST(ServicesTest, SettingsChooseTheStoreAndTheLanguage) {
  testing_support::TempFolder folder;
  ServicesOptions options;
  ASSERT_TRUE(options.settings.Set("savePath", folder.File("from-settings/save.db")));
  ASSERT_TRUE(options.settings.Set("language", "ja"));
  // Differs from the language in the settings, so the result shows which of the two wins.
  options.deviceLanguage = "ko";
  Services services(options);
  EXPECT_EQ(services.saveStore().path(), folder.File("from-settings/save.db"));
  EXPECT_TRUE(services.saveStore().isOpen());
  EXPECT_EQ(services.device().Language(), "ja");  // the setting replaces the device language

  // The copy keeps the path from the settings, so both paths are present and the one given
  // directly has to win.
  ServicesOptions explicitPath = options;
  explicitPath.savePath = folder.File("given.db");
  EXPECT_EQ(Services(explicitPath).saveStore().path(), folder.File("given.db"));
}

TEST(ServicesTest, AlertsQueueBehindTheOneShownAndStorePageIsRecorded) {
  testing_support::TempFolder folder;
  ServicesOptions options;
  options.savePath = folder.File("save.db");
  Services services(options);
  services.alerts().Show("Ranking", "No connection");
  services.alerts().Show("Advert", "Not ready");
  ASSERT_NE(services.alerts().front(), nullptr);
  EXPECT_EQ(services.alerts().front()->title, "Ranking");
  // The count includes the alert being shown.
  EXPECT_EQ(services.alerts().waiting(), 2u);
  services.alerts().Dismiss();
  EXPECT_EQ(services.alerts().front()->title, "Advert");
  services.alerts().Dismiss();
  EXPECT_EQ(services.alerts().front(), nullptr);
  services.alerts().Dismiss();  // nothing left: no effect
  // Dismissing empties the queue but not this record, which keeps the order of showing.
  EXPECT_EQ(services.alerts().shown(),
            (std::vector<platform::Alert>{{"Ranking", "No connection"}, {"Advert", "Not ready"}}));
  EXPECT_FALSE(services.storePage().Open(""));
  EXPECT_TRUE(services.storePage().Open("market://details?id=com.quillavo.game"));
  // The refused empty address is not in the list.
  EXPECT_EQ(services.storePage().Take(),
            (std::vector<std::string>{"market://details?id=com.quillavo.game"}));
}

}  // namespace
