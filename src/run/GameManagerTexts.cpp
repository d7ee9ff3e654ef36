// GameManager: the texts of the dungeon's panels in the run language (the enemies' descriptions,
// the tutorial pages, the hint panels), from the text table.
#include "run/GameManager.h"

#include <string>

#include "app/Texts.h"
#include "run/GameManagerScene.h"

namespace quillavo {

using namespace run_scene;

namespace {

// A panel text the run language rewrites, and its key in the text table.
struct PanelText {
  engine::Ref<engine::Text> GameManager::*field;
  const char* key;
};

// The slots of the icon page follow its icons: the cat flag, the bomb, the gold fish.
constexpr PanelText kPanelTexts[] = {
    {&GameManager::GhostDesc1, "help.ghost"},
    {&GameManager::GhostDesc2, "help.ghost"},
    {&GameManager::nextstagedoorText1, "tutorial.door"},
    {&GameManager::nextstagedoorText2, "tutorial.door"},
    {&GameManager::dieDescText1, "help.die"},
    {&GameManager::dieDescText2, "help.die"},
    {&GameManager::BombManDesc1, "help.bombMan"},
    {&GameManager::BombManDesc2, "help.bombManShadow"},
    {&GameManager::allFlagDesc1, "help.allFlags"},
    {&GameManager::allFlagDesc2, "help.allFlags"},
    {&GameManager::canMoveText1, "tutorial.canMove"},
    {&GameManager::canMoveText2, "tutorial.cantMove"},
    {&GameManager::canMoveText3, "tutorial.moveToBright"},
    {&GameManager::markVisibleText1, "tutorial.lightDark"},
    {&GameManager::markVisibleText2, "tutorial.touch"},
    {&GameManager::mineNextToText1, "tutorial.numbers"},
    {&GameManager::mineNextToText2, "tutorial.twoMines"},
    {&GameManager::flagAppearText1, "tutorial.holdForFlag"},
    {&GameManager::flagAppearText2, "tutorial.holdOneSecond"},
    {&GameManager::iconDescText1, "tutorial.hp"},
    {&GameManager::iconDescText2, "tutorial.fish"},
    {&GameManager::iconDescText3, "tutorial.catFlag"},
    {&GameManager::iconDescText4, "tutorial.bomb"},
    {&GameManager::iconDescText5, "tutorial.goldFish"},
    {&GameManager::iconDescText6, "tutorial.rank"},
};

}  // namespace

// A Japanese run keeps the texts ChangeLanguage wrote.
void GameManager::GhostDescText() {
  if (language == Language::Japanese) return;
  SetText(GhostDesc1, Texts::Get("help.ghost", language));
  SetText(GhostDesc2, Texts::Get("help.ghost", language));
}

void GameManager::BombManDescText() {
  if (language == Language::Japanese) return;
  SetText(BombManDesc1, Texts::Get("help.bombMan", language));
  SetText(BombManDesc2, Texts::Get("help.bombManShadow", language));
}

// A Korean run keeps the scene's Korean texts; an English one keeps the scene's fonts, a
// Japanese one sets every text in `japaness`.
void GameManager::ChangeLanguage() {
  if (language == Language::Korean) return;
  const std::string font = language == Language::Japanese ? japaness : std::string();
  for (const PanelText& panel : kPanelTexts)
    SetText(this->*panel.field, Texts::Get(panel.key, language), font);
}

}  // namespace quillavo
