// GameManager: the texts of the dungeon's panels in the run language (the enemies' descriptions,
// the tutorial pages, the hint panels).
#include "run/GameManager.h"

#include <string>

#include "run/GameManagerScene.h"

namespace quillavo {

using namespace run_scene;

void GameManager::GhostDescText() {
  const char* korean = "유령\n불을 싫어한다.\n폭발이나 십자가를\n보면 사라진다.";
  const char* english =
      "Ghost\nHe hate light.\nIn the holyzone or explosion,\nhe would be disappeared.";
  if (language == Language::Japanese) return;
  const char* words = language == Language::Korean ? korean : english;
  SetText(GhostDesc1, words);
  SetText(GhostDesc2, words);
}

void GameManager::BombManDescText() {
  if (language == Language::Japanese) return;
  if (language == Language::Korean) {
    const char* korean = "폭탄돌이\n정면으로만 걷는다.\n건드리면 터짐.\n터질때까지 시간이 걸림.";
    SetText(BombManDesc1, korean);
    SetText(BombManDesc2, korean);
    return;
  }
  SetText(BombManDesc1, "BombMan\nOnly go straight.\nDo not touch.");
  SetText(BombManDesc2, "BombMan\nOnly go straight.\nDo not touch..");
}

void GameManager::ChangeLanguage() {
  if (language == Language::Korean) return;
  if (language == Language::English) {
    SetText(BombManDesc1, "BombMan\nOnly go straight.\nDo not touch.");
    SetText(BombManDesc2, "BombMan\nOnly go straight.\nDo not touch..");
    const char* ghost =
        "Ghost\nHe hate light.\nIn the holyzone or explosion,\nhe would be disappeared.";
    SetText(GhostDesc1, ghost);
    SetText(GhostDesc2, ghost);
    const char* door = "A hidden door\nFind a hidden door,\ngo to next stage.";
    SetText(nextstagedoorText1, door);
    SetText(nextstagedoorText2, door);
    const char* die = "Be careful.\nIf you die, results and\n items will be reset.";
    SetText(dieDescText1, die);
    SetText(dieDescText2, die);
    const char* flags = "If you check flags to all mines,\nyou can get a bouns item.";
    SetText(allFlagDesc1, flags);
    SetText(allFlagDesc2, flags);
    SetText(canMoveText1, "Can Move");
    SetText(canMoveText2, "Can't Move");
    SetText(canMoveText3, "You can move to \nbright place.");
    SetText(markVisibleText1, "You can light\ndark place \nby touching them.");
    SetText(markVisibleText2, "Touch");
    SetText(mineNextToText1, "Number means that\nmines are around there.");
    SetText(mineNextToText2, "Around 2 mines");
    SetText(flagAppearText1, "You can make a flag\nto touch during 1 second.\nRetouch - disappear");
    SetText(flagAppearText2, "touch about 1 second.");
    SetText(iconDescText1, "Die if HP is 0.");
    SetText(iconDescText2, "Restore HP. (eat automatically)");
    SetText(iconDescText3, "Make enemy come to the place.（drag）");
    SetText(iconDescText4, "Bomb。（drag）");
    SetText(iconDescText5, "Restore HP, Max HP +１ (eat manually)");
  } else {
    const std::string& jp = japaness;
    SetText(GhostDesc1, "Ghost\n光がだい嫌い。\nholyzoneの中とか\n爆発を見ると消える。", jp);
    SetText(GhostDesc2, "Ghost\n光がだい嫌い。\nholyzoneの中とか\n爆発を見ると消える。", jp);
    SetText(nextstagedoorText1, "A hidden door\n隠されている\nドアを探して,\n先に進もう。", jp);
    SetText(nextstagedoorText2, "A hidden door\n隠されている\nドアを探して,\n先に進もう。", jp);
    SetText(dieDescText1, "注意\n死ぬと記録が\n消えます。", jp);
    SetText(dieDescText2, "注意\n死ぬと記録が\n消えます。", jp);
    SetText(BombManDesc1, "BombMan\nいつも直進する。\n触ると爆発する。", jp);
    SetText(BombManDesc2, "BombMan\nいつも直進する。\n触ると爆発する。", jp);
    SetText(allFlagDesc1, "全ての地雷に旗を\nチェックするとボーナス\nアイテムが出ます", jp);
    SetText(allFlagDesc2, "全ての地雷に旗を\nチェックするとボーナス\nアイテムが出ます", jp);
    SetText(canMoveText1, "移動可能", jp);
    SetText(canMoveText2, "移動不可", jp);
    SetText(canMoveText3, "移動する時は明るい\nところに移動できます。", jp);
    SetText(markVisibleText1, "猫の周りの闇は\nタッチして明かせる。", jp);
    SetText(markVisibleText2, "タッチ", jp);
    SetText(mineNextToText1, "数字は周りの爆弾の\n数を示す。", jp);
    SetText(mineNextToText2, "周りに爆弾二つ。", jp);
    SetText(flagAppearText1, "１秒間タッチすると\n旗が現れます。\nまたタッチしたら消えます", jp);
    SetText(flagAppearText2, "１秒間タッチ", jp);
    SetText(iconDescText1, "Hpが０になると死にます。", jp);
    SetText(iconDescText2, "魚。Hpを回復する。（自動）", jp);
    // The slots follow the icons of the page: the cat flag, the bomb, the gold fish.
    SetText(iconDescText3, "敵を誘う偽猫（ドラッグ）", jp);
    SetText(iconDescText4, "爆弾を置く。（ドラッグ）", jp);
    SetText(iconDescText5, "Hp回復。最大Hp　＋１", jp);
  }
  SetText(iconDescText6, "Google Play (Rank)", language == Language::Japanese ? japaness : "");
}

}  // namespace quillavo
