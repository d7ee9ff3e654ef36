// The room's furniture: the found piece arriving, pieces dragged and stored, pieces traded at
// the trash, and a taken piece that survives the game ending before the room starts.
#include <algorithm>

#include "HomeFixture.h"
#include "home/DragItem.h"
#include "home/MakeFurniture.h"
#include "home/RoomCanvas.h"

namespace home_test {
namespace {

using engine::Vector3;
using quillavo::MakeFurniture;

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
  EXPECT_NEAR(a.z, b.z, 1e-3);
}

class FurnitureTest : public HomeFixture {};

TEST_F(FurnitureTest, AnEmptyRoomReceivesTheFoundPieceAsEntryZero) {
  ASSERT_TRUE(save().haveFurniture.empty());
  save().findItemNumber = 6;
  save().finded = true;
  EnterHome();
  EXPECT_FALSE(save().finded);
  EXPECT_EQ(save().haveFurniture, std::vector<int>{6});
  ASSERT_EQ(save().furniturePosition.size(), 1u);
  ExpectNear(save().furniturePosition[0], MakeFurniture::kArrival);
  std::vector<engine::GameObject*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0]->name, "Shelf");
  ExpectNear(pieces[0]->transform().position(), MakeFurniture::kArrival);
  EXPECT_EQ(CountObjects("arrival"), 1) << "the little burst marks where it landed";
  // Saved at once: the next start finds it in the record.
  Restart();
  EXPECT_EQ(save().haveFurniture, std::vector<int>{6});
  EXPECT_EQ(Pieces().size(), 1u);
}

TEST_F(FurnitureTest, TheVeryFirstSceneOfAStartShowsTheStoredRoom) {
  save().haveFurniture = {7, 1};
  save().furniturePosition = {{0.5f, 0, 0}, {-1, 0.5f, 0}};
  save().Save();
  StartIntoHome();
  std::vector<engine::GameObject*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0]->name, "Cabinet");
  ExpectNear(pieces[1]->transform().position(), {-1, 0.5f, 0});
}

TEST_F(FurnitureTest, TheSamePieceFoundTwiceStandsTwice) {
  for (int run = 0; run < 2; ++run) {
    save().findItemNumber = 3;
    save().finded = true;
    EnterHome();
  }
  EXPECT_EQ(save().haveFurniture, (std::vector<int>{3, 3}));
  std::vector<engine::GameObject*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NE(pieces[0], pieces[1]);
  EXPECT_EQ(pieces[1]->GetComponent<quillavo::NameTag>()->indexNumber, 1);
}

class ThreePieces : public HomeFixture {
 protected:
  void BeforeScene() override {
    save().haveFurniture = {0, 5, 9};
    save().furniturePosition = {{-1.5f, -0.6f, 0}, {0, 0.4f, 0}, {1.4f, -0.2f, 0}};
  }
  Vector3 Trash() { return refs.trash->transform().position() + Vector3{0, 0.15f, 0}; }
};

TEST_F(ThreePieces, ADraggedPieceIsStoredAndStandsThereOnTheNextVisit) {
  DragWorld({0, 0.45f, 0}, {-0.6f, 0.7f, 0});
  // The handle stands at the piece's origin, which the drag lifts to z = -1.
  ExpectNear(save().furniturePosition[1], {-0.6f, 0.7f, -1});
  ExpectNear(save().furniturePosition[0], {-1.5f, -0.6f, 0});
  Restart();
  ExpectNear(Pieces()[1]->transform().position(), {-0.6f, 0.7f, -1});
  EXPECT_EQ(save().haveFurniture, (std::vector<int>{0, 5, 9}));
}

TEST_F(ThreePieces, APressOnTheFloorMovesNothing) {
  DragWorld({-0.7f, -1.0f, 0}, {0.5f, 0.5f, 0});
  ExpectNear(Pieces()[0]->transform().position(), {-1.5f, -0.6f, 0});
  ExpectNear(Pieces()[1]->transform().position(), {0, 0.4f, 0});
}

TEST_F(ThreePieces, EachPieceThrownAwayTakesItsOwnEntryAndPaysOneFish) {
  save().fishAmount = 4;
  DragWorld({-1.5f, -0.55f, 0}, Trash());
  Seconds(0.3);
  EXPECT_EQ(save().haveFurniture, (std::vector<int>{5, 9}));
  EXPECT_EQ(save().fishAmount, 5);
  std::vector<engine::GameObject*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0]->name, "Small table");
  EXPECT_EQ(pieces[1]->GetComponent<quillavo::NameTag>()->indexNumber, 1);
  EXPECT_TRUE(refs.roomCanvas->fishPlus->activeSelf()) << "the fish it brings rises";
  EXPECT_EQ(Count(Played(), "effect:Trash"), 1);

  // The last piece now drags its own entry, then goes too; the middle one stays.
  DragWorld({1.4f, -0.15f, 0}, {1.0f, 0.6f, 0});
  ExpectNear(save().furniturePosition[1], {1.0f, 0.6f, -1});
  ExpectNear(save().furniturePosition[0], {0, 0.4f, 0});
  DragWorld({1.0f, 0.65f, -1}, Trash());
  Seconds(0.3);
  EXPECT_EQ(save().haveFurniture, std::vector<int>{5});
  EXPECT_EQ(save().fishAmount, 6);
  DragWorld({0, 0.45f, 0}, Trash());
  Seconds(0.3);
  EXPECT_TRUE(save().haveFurniture.empty());
  EXPECT_TRUE(save().furniturePosition.empty());
  EXPECT_EQ(save().fishAmount, 7);
  Restart();
  EXPECT_TRUE(Pieces().empty());
  EXPECT_EQ(save().fishAmount, 7);
}

TEST_F(ThreePieces, ASecondDropWhileAPieceGoesIntoTheTrashTakesNothingMore) {
  DragWorld({-1.5f, -0.55f, 0}, Trash());
  DragWorld(Trash(), Trash());  // pressed again before it is gone
  Seconds(0.3);
  EXPECT_EQ(save().haveFurniture, (std::vector<int>{5, 9}));
  EXPECT_EQ(save().fishAmount, 1);
}

TEST_F(FurnitureTest, ATakenPieceSurvivesTheGameEndingBeforeTheRoomStarts) {
  save().haveFurniture = {2};
  save().furniturePosition = {{1, 0, 0}};
  save().Save();
  // Taken at the door: kept, then the game is killed before any room is built.
  save().findItemNumber = 12;
  save().finded = true;
  save().KeepFoundPiece();
  Boot(device);
  EXPECT_TRUE(save().finded);
  EXPECT_EQ(save().findItemNumber, 12);
  EnterHome();
  EXPECT_EQ(save().haveFurniture, (std::vector<int>{2, 12}));
  // Placed once: a later start does not place it again.
  Restart();
  EXPECT_FALSE(save().finded);
  EXPECT_EQ(save().haveFurniture, (std::vector<int>{2, 12}));
  EXPECT_FALSE(store().Has(quillavo::SaveManager::kFoundKey));
}

TEST_F(FurnitureTest, APieceAlreadyPlacedWhenTheGameEndedIsNotPlacedTwice) {
  // The room saved the piece but the game ended before it forgot the kept one.
  save().findItemNumber = 4;
  save().KeepFoundPiece();
  save().haveFurniture = {4};
  save().furniturePosition = {MakeFurniture::kArrival};
  save().Save();
  Restart();
  EXPECT_FALSE(save().finded);
  EXPECT_EQ(save().haveFurniture, std::vector<int>{4});
}

}  // namespace
}  // namespace home_test
