// A run's earnings reach the store at its natural points (the door dug, a dig that pays, a
// death, leaving the dungeon) and survive a restart; between those points they wait. A pause
// or the end of the application puts them on disk at once.
#include <ostream>
#include <string>

#include "platform/SaveStore.h"
#include "run/RunFixture.h"

namespace run_test {
namespace {

enum class Point { DoorDug, DigThatPays, Death, LeavingForHome, NoneYet };

struct SaveCase {
  const char* name;
  Point point;
  bool kept;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
  *os << c.name;
}

class RunSaveTest : public RunFixture, public ::testing::WithParamInterface<SaveCase> {
 protected:
  Tile* Here() { return At(hero->row, hero->col); }

  void Reach(Point point) {
    switch (point) {
      case Point::DoorDug:
        Here()->isClearDoor = true;
        gm->Dig();
        break;
      case Point::DigThatPays:
        gm->Dig();  // one fish paid, whatever it finds
        break;
      case Point::Death:
        hero->Death();
        break;
      case Point::LeavingForHome:
        engine->LoadScene("Home");
        break;
      case Point::NoneYet:
        Steps(30);
        break;
    }
    Steps(1);
  }
};

TEST_P(RunSaveTest, TheRunsFishAndPointsSurviveARestartFromItsNaturalPoints) {
  const int storedFish = save().fishAmount, storedPoints = save().rankingPoint;
  save().level = 3;
  save().rankingPoint = 40;
  save().fishAmount = 21;  // fish picked up on the way, which wait for the next save
  Reach(GetParam().point);
  const int fish = save().fishAmount, points = save().rankingPoint;
  if (GetParam().point == Point::DoorDug) {
    EXPECT_EQ(points, 43);
  }

  Boot(device);
  if (GetParam().kept) {
    EXPECT_EQ(save().fishAmount, fish);
    EXPECT_EQ(save().rankingPoint, points);
  } else {
    EXPECT_EQ(save().fishAmount, storedFish);
    EXPECT_EQ(save().rankingPoint, storedPoints);
  }
}

INSTANTIATE_TEST_SUITE_P(Points, RunSaveTest,
                         ::testing::Values(SaveCase{"DoorDug", Point::DoorDug, true},
                                           SaveCase{"DigThatPays", Point::DigThatPays, true},
                                           SaveCase{"Death", Point::Death, true},
                                           SaveCase{"LeavingForHome", Point::LeavingForHome, true},
                                           SaveCase{"NoneYet", Point::NoneYet, false}),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                           return std::string(info.param.name);
                         });

class ApplicationEventSaveTest : public RunFixture {
 protected:
  // What another connection finds on disk, past the store's queue.
  int FishOnDisk() {
    platform::SaveStore disk(savePath);
    auto record = quillavo::SaveManager::ParseRecord(
        disk.Load(quillavo::SaveManager::kRecordKey).value_or(""));
    return record ? (*record)["fishAmount"].get<int>() : -1;
  }
};

TEST_F(ApplicationEventSaveTest, APauseAndTheEndPutTheRecordOnDiskAtOnce) {
  save().fishAmount = 33;
  engine->SignalApplicationPause(true);
  EXPECT_EQ(FishOnDisk(), 33);
  save().fishAmount = 34;
  engine->SignalApplicationPause(false);  // coming back saves nothing
  EXPECT_EQ(FishOnDisk(), 33);
  engine->SignalApplicationQuit();
  EXPECT_EQ(FishOnDisk(), 34);
}

}  // namespace
}  // namespace run_test
