// The run's languages: the help and tutorial texts that the run controller writes for an
// English or a Japanese run, the Korean scene texts it leaves alone, and the two-form scene
// texts that a Japanese device shows in English.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Text.h"
#include "run/RunFixture.h"

namespace run_test {
namespace {

using Texts = std::vector<std::pair<const char*, const char*>>;

class LanguageTest : public RunFixture {
 protected:
  void BeforeScene() override {
    RunFixture::BeforeScene();
    // As the home room names them.
    save().korFont = "KoreanFont";
    save().engFont = "EnglishFont";
  }
  struct Words {
    std::string text, font;
  };
  // What the scene object of that name shows.
  Words TextOf(const char* name) {
    engine::Text* found = nullptr;
    engine->ForEachObject([&](engine::GameObject& o) {
      if (o.name == name && !found) found = o.GetComponent<engine::Text>();
    });
    if (!found) {
      ADD_FAILURE() << "no text " << name;
      return {};
    }
    return {found->text, found->font};
  }
  std::map<std::string, std::pair<std::string, std::string>> AllTexts() {
    std::map<std::string, std::pair<std::string, std::string>> all;
    engine->ForEachObject([&](engine::GameObject& o) {
      if (auto* t = o.GetComponent<engine::Text>()) all[o.name] = {t->text, t->font};
    });
    return all;
  }
};

const Texts kEnglish = {
    {"BombManDesc1", "BombMan\nOnly go straight.\nDo not touch."},
    {"BombManDesc2", "BombMan\nOnly go straight.\nDo not touch.."},
    {"GhostDesc1",
     "Ghost\nHe hate light.\nIn the holyzone or explosion,\nhe would be disappeared."},
    {"GhostDesc2",
     "Ghost\nHe hate light.\nIn the holyzone or explosion,\nhe would be disappeared."},
    {"nextstagedoorText1", "A hidden door\nFind a hidden door,\ngo to next stage."},
    {"nextstagedoorText2", "A hidden door\nFind a hidden door,\ngo to next stage."},
    {"dieDescText1", "Be careful.\nIf you die, results and\n items will be reset."},
    {"dieDescText2", "Be careful.\nIf you die, results and\n items will be reset."},
    {"allFlagDesc1", "If you check flags to all mines,\nyou can get a bouns item."},
    {"allFlagDesc2", "If you check flags to all mines,\nyou can get a bouns item."},
    {"canMoveText1", "Can Move"},
    {"canMoveText2", "Can't Move"},
    {"canMoveText3", "You can move to \nbright place."},
    {"markVisibleText1", "You can light\ndark place \nby touching them."},
    {"markVisibleText2", "Touch"},
    {"mineNextToText1", "Number means that\nmines are around there."},
    {"mineNextToText2", "Around 2 mines"},
    {"flagAppearText1", "You can make a flag\nto touch during 1 second.\nRetouch - disappear"},
    {"flagAppearText2", "touch about 1 second."},
    {"iconDescText1", "Die if HP is 0."},
    {"iconDescText2", "Restore HP. (eat automatically)"},
    // The icon page shows the cat flag, the bomb and the gold fish in this order.
    {"iconDescText3", "Make enemy come to the place.（drag）"},
    {"iconDescText4", "Bomb。（drag）"},
    {"iconDescText5", "Restore HP, Max HP +１ (eat manually)"},
    {"iconDescText6", "Google Play (Rank)"},
};

const Texts kJapanese = {
    {"BombManDesc1", "BombMan\nいつも直進する。\n触ると爆発する。"},
    {"BombManDesc2", "BombMan\nいつも直進する。\n触ると爆発する。"},
    {"GhostDesc1", "Ghost\n光がだい嫌い。\nholyzoneの中とか\n爆発を見ると消える。"},
    {"GhostDesc2", "Ghost\n光がだい嫌い。\nholyzoneの中とか\n爆発を見ると消える。"},
    {"nextstagedoorText1", "A hidden door\n隠されている\nドアを探して,\n先に進もう。"},
    {"nextstagedoorText2", "A hidden door\n隠されている\nドアを探して,\n先に進もう。"},
    {"dieDescText1", "注意\n死ぬと記録が\n消えます。"},
    {"dieDescText2", "注意\n死ぬと記録が\n消えます。"},
    {"allFlagDesc1", "全ての地雷に旗を\nチェックするとボーナス\nアイテムが出ます"},
    {"allFlagDesc2", "全ての地雷に旗を\nチェックするとボーナス\nアイテムが出ます"},
    {"canMoveText1", "移動可能"},
    {"canMoveText2", "移動不可"},
    {"canMoveText3", "移動する時は明るい\nところに移動できます。"},
    {"markVisibleText1", "猫の周りの闇は\nタッチして明かせる。"},
    {"markVisibleText2", "タッチ"},
    {"mineNextToText1", "数字は周りの爆弾の\n数を示す。"},
    {"mineNextToText2", "周りに爆弾二つ。"},
    {"flagAppearText1", "１秒間タッチすると\n旗が現れます。\nまたタッチしたら消えます"},
    {"flagAppearText2", "１秒間タッチ"},
    {"iconDescText1", "Hpが０になると死にます。"},
    {"iconDescText2", "魚。Hpを回復する。（自動）"},
    // Each text in the slot of its meaning: the cat flag, the bomb, the gold fish.
    {"iconDescText3", "敵を誘う偽猫（ドラッグ）"},
    {"iconDescText4", "爆弾を置く。（ドラッグ）"},
    {"iconDescText5", "Hp回復。最大Hp　＋１"},
    {"iconDescText6", "Google Play (Rank)"},
};

class EnglishRunTest : public LanguageTest {};

TEST_F(EnglishRunTest, SceneStartWritesTheEnglishTableAndTheHelpTextsKeepIt) {
  ASSERT_EQ(gm->language, GameManager::Language::English);
  const std::string sceneFont = TextOf("canMoveText1").font;
  for (const auto& [name, words] : kEnglish) {
    EXPECT_EQ(TextOf(name).text, words) << name;
    EXPECT_EQ(TextOf(name).font, sceneFont) << name << ": fonts stay";
  }
  gm->GhostDescText();
  gm->BombManDescText();
  for (const auto& [name, words] : kEnglish) EXPECT_EQ(TextOf(name).text, words) << name;
}

class KoreanRunTest : public LanguageTest {
 protected:
  KoreanRunTest() { device = "ko"; }
};

TEST_F(KoreanRunTest, ChangeLanguageLeavesEverySceneText) {
  ASSERT_EQ(gm->language, GameManager::Language::Korean);
  EXPECT_EQ(TextOf("canMoveText1").text, "이동 가능");
  EXPECT_EQ(TextOf("GhostDesc1").text, "유령\n불을 싫어한다.\n폭발이나 십자가를\n보면 사라진다.");
  EXPECT_EQ(TextOf("settingTitle").text, "설정");
  const auto before = AllTexts();
  gm->ChangeLanguage();
  EXPECT_EQ(AllTexts(), before);
}

class JapaneseRunTest : public LanguageTest {
 protected:
  JapaneseRunTest() { device = "ja"; }
};

TEST_F(JapaneseRunTest, HelpTextsAndSceneTextsInJapaneseFont) {
  ASSERT_EQ(gm->language, GameManager::Language::Japanese);
  ASSERT_EQ(gm->japaness, GameManager::kJapaneseFont);
  for (const auto& [name, words] : kJapanese) {
    EXPECT_EQ(TextOf(name).text, words) << name;
    EXPECT_EQ(TextOf(name).font, GameManager::kJapaneseFont) << name;
  }
  // The ghost and bomb-man texts have no Japanese form of their own: they keep the table's.
  gm->GhostDescText();
  gm->BombManDescText();
  for (const auto& [name, words] : kJapanese) EXPECT_EQ(TextOf(name).text, words) << name;

  // The scene's own texts with a Japanese form show it, in the Japanese font; a text with
  // only a Korean and an English form shows the English one, in the English font.
  const Texts threeForm = {{"settingTitle", "設定"},
                           {"digText", "掘る"},
                           {"moveTextLine", "明るいところにタッチして歩こう"},
                           {"tutoPraiseOkText", "わかった！"},
                           {"introPlayText", "スタート"}};
  gm->ShowSettingWindow();
  gm->MoveTutorial();
  gm->Tutorial->SetActive(true);
  refs.tutoPraise->SetActive(true);
  Steps(1);  // hidden texts take their form when first shown
  for (const auto& [name, words] : threeForm) {
    EXPECT_EQ(TextOf(name).text, words) << name;
    EXPECT_EQ(TextOf(name).font, GameManager::kJapaneseFont) << name;
  }
  EXPECT_EQ(TextOf("titleText").text, "Quillavo");
  EXPECT_EQ(TextOf("titleText").font, "EnglishFont");
  EXPECT_EQ(gm->tutoText->text, "Let's move");
}

}  // namespace
}  // namespace run_test
