// GameManager: the tutorial panel's pages and its practical steps (walking, press and hold).
#include "run/GameManager.h"

#include "app/SaveManager.h"
#include "app/Texts.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "hero/Player.h"
#include "run/GameManagerScene.h"

namespace quillavo {

using namespace run_scene;

// Leads the player through the tutorial pages by hiding one and showing the next: CanMove,
// MakeVisible, MineNextTo, flagappear, IconDesc. StartTutorial closes the board to clicks and
// EndOfTutorial opens it again. MoveTutorial hides the panel for a practice walk, and
// MovePlayerToTarget brings it back when the first such walk finishes.
void GameManager::HideTutorialShadow() {
  SetShown(tutorialshadow, false);
}

void GameManager::StartTutorial() {
  // The tutorial panel comes with the scene; without one the board stays open to touches.
  if (!Tutorial) return;
  // Stays false across all pages until EndOfTutorial sets it back to true.
  canclick = false;
  SetShown(Tutorial, true);
  if (engine::Text* t = tutoText.get()) t->gameObject().SetActive(true);
  SetShown(CanMove, true);
  SetShown(MakeVisible, false);
  SetShown(MineNextTo, false);
  SetShown(IconDesc, false);
  // SeeTutorial comes here from the settings panel, which stopped time when it opened.
  engine::Time::SetTimeScale(1);
  tutorialOpen_ = true;
}

void GameManager::SeeTutorial() {
  PanelClick();
  SetShown(setting, false);
  StartTutorial();
}

void GameManager::GoToMakeVisible() {
  PanelClick();
  SetShown(CanMove, false);
  SetShown(MakeVisible, true);
}

void GameManager::GoToMineNextTo() {
  PanelClick();
  SetShown(MakeVisible, false);
  SetShown(MineNextTo, true);
}

void GameManager::GoToFlagAppear() {
  PanelClick();
  SetShown(flagappear, true);
  SetShown(MineNextTo, false);
}

void GameManager::GoToIconDesc() {
  PanelClick();
  SetShown(flagappear, false);
  SetShown(IconDesc, true);
}

void GameManager::EndOfTutorial() {
  SaveManager* save = SaveManager::instance.get();
  // Set before the Save call at the end, so that the save includes it.
  if (save) save->tutorial = true;
  PanelClick();
  SetShown(Tutorial, false);
  if (engine::Text* t = tutoText.get()) t->gameObject().SetActive(false);
  engine::Time::SetTimeScale(1);
  tutorialOpen_ = false;
  canclick = true;
  if (save) save->Save();
}

void GameManager::MoveTutorial() {
  SetShown(Tutorial, false);
  SetText(tutoText, Texts::Get("tutorial.letsMove"));
  SetShown(moveText, true);
}

void GameManager::ArrowTutorial() {
  SetShown(arrowText, true);
}

void GameManager::ChangeTutoText(const std::string& str) {
  SetText(tutoText, str);
}

// The click sound plays through the hero, so without one the page still changes, but silently.
void GameManager::PanelClick() {
  if (Player* hero = Player::instance.get()) hero->AudioPlay(Player::AudioNum::GetItem);
}

}  // namespace quillavo
