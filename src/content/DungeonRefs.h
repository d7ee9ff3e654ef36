// The objects and templates of the dungeon scene that its builders hand to one another. Each
// builder fills what it makes in its Build step; the Link steps, run after every Build, set the
// references between the pieces (all before any behaviour wakes).
#pragma once

#include <stdexcept>
#include <string>

#include "engine/GameObject.h"
#include "engine/Template.h"

namespace quillavo {

class FadeInAfterMinutes;
class Intro;

struct DungeonRefs {
  engine::GameObject* mainCamera = nullptr;
  engine::GameObject* canvas = nullptr;  // the dungeon's main UI canvas
  // Made by the board builder.
  engine::GameObject* board = nullptr;         // "mm": the board root with MapManager
  engine::GameObject* pooler = nullptr;        // ObjectPooler
  engine::GameObject* itemDatabase = nullptr;  // ItemDatabase
  engine::GameObject* tempObj = nullptr;       // parent of guide arrows and drawn lines
  // Made by the hero builder.
  engine::GameObject* hero = nullptr;  // Player
  // Made by the run builder.
  engine::GameObject* gameManager = nullptr;    // GameManager
  engine::GameObject* statusDisplay = nullptr;  // "UIIcon"
  // Made by the title and enemy builders.
  engine::GameObject* intro = nullptr;        // the title's objects, its interface among them
  engine::GameObject* introPlay = nullptr;    // the start control
  engine::GameObject* cover = nullptr;        // "hidecanvas"
  engine::GameObject* introCanvas = nullptr;  // "IntroCanvas", the title's overlay
  Intro* introCat = nullptr;                  // the title's cat and its walk
  engine::GameObject* chat = nullptr;         // the cat's speech bubble
  engine::GameObject* cave = nullptr;
  engine::GameObject* fish1 = nullptr;  // the fish on the cat's way
  engine::GameObject* fish2 = nullptr;
  // The title's fade-ins (the band, the two fish, the start control's glow).
  FadeInAfterMinutes* temp1 = nullptr;
  FadeInAfterMinutes* temp2 = nullptr;
  FadeInAfterMinutes* temp3 = nullptr;
  FadeInAfterMinutes* temp4 = nullptr;
  // Templates made by the enemy builder (the board takes the first two) and by the interface
  // builder (the guide arrow the run controller lays).
  engine::TemplateRef ghost, MoveBomb, pumpkin;
  engine::TemplateRef arrow;

  // Made by the interface builder. Its canvas "DungeonCanvas", which the tools and the shop
  // build on.
  engine::GameObject* dungeonCanvas = nullptr;
  // The hero's labels and the shadows drawn behind them, each named as the hero's field that
  // shows it (the shop's price labels come from the shop builder).
  engine::GameObject *hpText1 = nullptr, *hpText2 = nullptr;
  engine::GameObject *totalHpText1 = nullptr, *totalHpText2 = nullptr;
  engine::GameObject *fishText = nullptr, *fishText1 = nullptr;
  engine::GameObject *penText = nullptr, *penText1 = nullptr;
  engine::GameObject *fakeflagText1 = nullptr, *fakeflagText2 = nullptr;
  engine::GameObject *bombText1 = nullptr, *bombText2 = nullptr;
  engine::GameObject *goldfishText1 = nullptr, *goldfishText2 = nullptr;
  engine::GameObject *levelText1 = nullptr, *levelText2 = nullptr;
  engine::GameObject* desc1 = nullptr;      // the message strip
  engine::GameObject* askAdText = nullptr;  // the offer's caption
  // The status display's icons.
  engine::GameObject* heart = nullptr;
  engine::GameObject* fishobj = nullptr;
  engine::GameObject* catobj = nullptr;
  engine::GameObject* bombobj = nullptr;
  engine::GameObject* penIcon = nullptr;
  // The run's panels: the result picture, the found-piece panel with its caption and
  // picture, the offer panel with its two controls, the curtain, the bonus room's panel and
  // target, and the picker placeholder.
  engine::GameObject* resultImg = nullptr;
  engine::GameObject* findItem = nullptr;
  engine::GameObject* findItemText = nullptr;
  engine::GameObject* findItemImage = nullptr;
  engine::GameObject* askAd = nullptr;
  engine::GameObject* adButton = nullptr;
  engine::GameObject* goHomeButton = nullptr;
  engine::GameObject* fadeImg = nullptr;
  engine::GameObject* BonusStagePanel = nullptr;
  engine::GameObject* targetinbonusroom = nullptr;
  engine::GameObject* empty = nullptr;
  // The level hint cards and their texts (the words, then their shadow).
  engine::GameObject *DieDesc = nullptr, *dieDescText1 = nullptr, *dieDescText2 = nullptr;
  engine::GameObject *findAllFlag = nullptr, *allFlagDesc1 = nullptr, *allFlagDesc2 = nullptr;
  engine::GameObject *GhostDesc = nullptr, *GhostDesc1 = nullptr, *GhostDesc2 = nullptr;
  engine::GameObject *BombManDesc = nullptr, *BombManDesc1 = nullptr, *BombManDesc2 = nullptr;

  // Made by the hero builder: the coat figures and the game-over caption.
  engine::GameObject *white = nullptr, *black = nullptr, *calico = nullptr, *gray = nullptr,
                     *tabby = nullptr;
  engine::GameObject* gameover = nullptr;

  // Made by the tools builder: the mine flag's icon and the drawing overlay.
  engine::GameObject* flagIcon = nullptr;
  engine::GameObject* drawModeOn = nullptr;

  // Made by the tutorial builder: its canvas (with TutorialPanel), the panel, its message,
  // praise card, veil and five pages, the play hints, the settings panel and volume box.
  engine::GameObject* tutorialCanvas = nullptr;
  engine::GameObject* Tutorial = nullptr;
  engine::GameObject* tutoText = nullptr;
  engine::GameObject* tutoPraise = nullptr;
  engine::GameObject* tutorialshadow = nullptr;
  engine::GameObject *CanMove = nullptr, *MakeVisible = nullptr, *MineNextTo = nullptr,
                     *flagappear = nullptr, *IconDesc = nullptr;
  engine::GameObject *moveText = nullptr, *arrowText = nullptr;
  engine::GameObject* setting = nullptr;
  engine::GameObject* volumeControl = nullptr;
  engine::GameObject *slider = nullptr, *slider2 = nullptr;
  // The pages' texts, rewritten in the run language.
  engine::GameObject *canMoveText1 = nullptr, *canMoveText2 = nullptr, *canMoveText3 = nullptr;
  engine::GameObject *markVisibleText1 = nullptr, *markVisibleText2 = nullptr;
  engine::GameObject *mineNextToText1 = nullptr, *mineNextToText2 = nullptr;
  engine::GameObject *flagAppearText1 = nullptr, *flagAppearText2 = nullptr;
  engine::GameObject *iconDescText1 = nullptr, *iconDescText2 = nullptr, *iconDescText3 = nullptr,
                     *iconDescText4 = nullptr, *iconDescText5 = nullptr, *iconDescText6 = nullptr;
  engine::GameObject *nextstagedoorText1 = nullptr, *nextstagedoorText2 = nullptr;

  // Made by the shop builder: the panel "ShopUI" (with ShopPanel), its carried fish, the
  // articles' stock figures and their price labels (fields of the hero).
  engine::GameObject* shopPanel = nullptr;
  engine::GameObject* shopFishText = nullptr;
  engine::GameObject *goldfishStock = nullptr, *catflagStock = nullptr, *bombStock = nullptr;
  engine::GameObject *goldfishvalueText = nullptr, *catflagvalueText = nullptr,
                     *bombvalueText = nullptr;
};

// The object a Link step needs in `field`; a clear failure naming `what` when the builder
// that fills it has not run, in place of a null dereference.
inline engine::GameObject& Required(engine::GameObject* field, const char* what) {
  if (!field) throw std::logic_error(std::string("DungeonRefs.") + what + " is not set");
  return *field;
}

}  // namespace quillavo
