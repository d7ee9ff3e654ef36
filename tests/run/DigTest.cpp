// Digging: the door and its result picture, the odds and texts of a dig elsewhere, what each
// find adds, and searched cells.
#include <map>
#include <regex>
#include <string>

#include "engine/Image.h"
#include "run/RunFixture.h"

namespace run_test {
namespace {

using Language = quillavo::SaveManager::Language;

// Builds on the flattened board of RunFixture, where the hero stands on an opened floor cell; the
// tests turn that one cell into whatever they dig.
class DigTest : public RunFixture {
 protected:
  // Looked up anew on each call from the hero's row and column, so it follows him if a test moves
  // him.
  Tile* Here() { return At(hero->row, hero->col); }
};

// What one dig found, told from its message and checked against what it changed.
struct Texts {
  // Exact messages, filled by position in the order nothing, bomb, fish, pen, herb; a swapped pair
  // would compile and fail later.
  std::string nothing, bomb, fish, pen, herb;
  // One capture group holds the count, which the test reads back with stoi.
  std::regex several;
};

// Takes the language as its parameter, so the same odds and gains are checked against each set of
// texts.
class DigOddsTest : public DigTest, public ::testing::WithParamInterface<Language> {};

// Digs the same cell 6000 times. Each pass resets the state, predicts the message from a copy of
// the random stream, digs, then compares message and gains; the tallies are checked against the
// odds at the end.
TEST_P(DigOddsTest, OutcomesFollowTheirOddsTextsAndGains) {
  save().language = GetParam();
  const bool korean = GetParam() == Language::Korean;
  const Texts texts =
      korean ? Texts{"아무것도 없습니다.",     "폭탄이 있습니다!!",
                     "물고기를 발견했습니다.", "펜을 발견했습니다.",
                     "약초를 발견했습니다.",   std::regex("물고기 ([0-9]+)마리를 발견했습니다\\.")}
             : Texts{"Nothing.",    "Bomb!!",       "Find a fish.",
                     "Find a pen.", "Find a herb.", std::regex("Find ([0-9]+) fishes\\.")};
  // Far above the 500000 hit points set on each pass, which leaves room for the herb's 30.
  hero->maxhp = 1000000;
  std::map<std::string, int> counts;
  std::map<int, int> severalCounts;
  constexpr int kDigs = 6000;
  for (int i = 0; i < kDigs; ++i) {
    // The previous pass left the cell searched, and a searched cell gives its own message instead
    // of a find.
    Here()->dig = false;
    // A large stock means the dig is paid with a fish and not with a hit point, which would
    // disturb the exact hp checks.
    save().fishAmount = 100000;
    hero->fish = 100;
    hero->hp = 500000;
    // Pens are not reset between passes, so the count before the dig is kept for comparison.
    const int pen = hero->pen;
    // The same stream as the dig's own draws: the roll decides the message exactly.
    engine::Random replay = engine->rules();
    // Drawn from a copy, so the engine's own stream does not advance and Dig gets the same
    // numbers. The copy must be taken before the dig.
    const int r = replay.Int(0, 99);
    // The second draw happens just for rolls 85 to 87. It gives 3 to 6 fish found, and the message
    // tells the number less the one paid: a draw of 3 reads as 2.
    const int several = r >= 85 && r <= 87 ? replay.Int(3, 6) - 1 : 0;
    gm->Dig();
    const std::string m = hero->message();
    // The bands of the roll are 0-59 nothing, 60-64 bomb, 65-84 one fish, 85-87 several, 88-94 pen
    // and 95-99 herb, which makes 60, 5, 20, 3, 7 and 5 percent.
    const std::string expected =
        r < 60   ? texts.nothing
        : r < 65 ? texts.bomb
        : r < 85 ? texts.fish
        : r < 88 ? (korean ? "물고기 " + std::to_string(several) + "마리를 발견했습니다."
                           : "Find " + std::to_string(several) + " fishes.")
        : r < 95 ? texts.pen
                 : texts.herb;
    EXPECT_EQ(m, expected) << "roll " << r;
    // Net changes from the amounts set above. The stored one includes the price of the dig, the
    // carried one does not: nothing found gives -1 and 0.
    const int stored = save().fishAmount - 100000, carried = hero->fish - 100;
    std::smatch found;
    if (m == texts.nothing) {
      EXPECT_EQ(stored, -1);
      EXPECT_EQ(carried, 0);
    } else if (m == texts.bomb) {
      EXPECT_EQ(hero->hp, 500000 - 1);
    } else if (m == texts.fish) {
      EXPECT_EQ(stored, 1) << "two found, one paid";
      EXPECT_EQ(carried, 1);
    } else if (std::regex_match(m, found, texts.several)) {
      const int n = std::stoi(found[1]);
      ++severalCounts[n];
      EXPECT_EQ(stored, n) << "n + 1 found, one paid";
      EXPECT_EQ(carried, n);
      // Counted under one key, since the message contains the number and would spread over four
      // keys; the continue skips the tally by message.
      counts["several"]++;
      continue;
    } else if (m == texts.pen) {
      EXPECT_EQ(hero->pen, pen + 1);
    } else if (m == texts.herb) {
      EXPECT_EQ(carried, -1) << "the hero eats a fish";
      EXPECT_EQ(hero->hp, 500030);
    } else {
      ADD_FAILURE() << "unexpected message " << m;
    }
    counts[m]++;
    if (i % 200 == 0) Steps(1);
  }
  // A key that was never counted is created with 0, so a missing outcome shows as a share of 0 and
  // fails its check.
  auto share = [&](const std::string& key) { return counts[key] / double(kDigs); };
  // The margins allow for chance: 0.60 within 0.02 accepts 3480 to 3720 of the 6000 digs.
  EXPECT_NEAR(share(texts.nothing), 0.60, 0.02);
  EXPECT_NEAR(share(texts.bomb), 0.05, 0.0075);
  EXPECT_NEAR(share(texts.fish), 0.20, 0.015);
  EXPECT_NEAR(share("several"), 0.03, 0.0075);
  EXPECT_NEAR(share(texts.pen), 0.07, 0.0075);
  EXPECT_NEAR(share(texts.herb), 0.05, 0.0075);
  // The map is sorted, so four different whole numbers with 2 as the lowest and 5 as the highest
  // mean that 2, 3, 4 and 5 all occurred.
  EXPECT_EQ(severalCounts.size(), 4u) << "several fish are 2 to 5";
  EXPECT_EQ(severalCounts.begin()->first, 2);
  EXPECT_EQ(severalCounts.rbegin()->first, 5);
}

INSTANTIATE_TEST_SUITE_P(Languages, DigOddsTest,
                         ::testing::Values(Language::Korean, Language::English));

// Japanese has no text of its own here and gets the English one.
TEST_F(DigTest, SearchedCellStillCostsAndTellsSoInTheStartUpLanguage) {
  const std::pair<Language, const char*> cases[] = {
      {Language::Korean, "이미 찾아본 위치입니다."},
      {Language::English, "Already searched place."},
      {Language::Japanese, "Already searched place."}};
  for (const auto& [language, text] : cases) {
    save().language = language;
    // Marked by hand instead of by a first dig, so no random find can change the stock: 5 fish
    // become 4 by the price alone.
    Here()->dig = true;
    save().fishAmount = 5;
    gm->Dig();
    EXPECT_EQ(hero->message(), text);
    EXPECT_EQ(save().fishAmount, 4);
  }
}

TEST_F(DigTest, WithoutFishADigCostsAHitPoint) {
  save().fishAmount = 0;
  hero->hp = 3;
  // A searched cell yields no bomb or herb, so the step from 3 to 2 hit points is the price alone.
  Here()->dig = true;
  gm->Dig();
  EXPECT_EQ(hero->hp, 2);
}

TEST_F(DigTest, DoorEndsTheStageOnceWithRankingPointsAndTheResultPicture) {
  // The door adds the saved level to the ranking points, here 10 + 4 = 14.
  save().level = 4;
  save().rankingPoint = 10;
  save().fishAmount = 7;
  Here()->isClearDoor = true;
  Down(homeX + 1, homeY);  // a guide arrow that the result clears away
  // Held for 32 steps, a little over half a second at 60 steps a second, before the release.
  Steps(32);
  Up();
  // Without an arrow on the board now, finding none after the result would prove nothing.
  ASSERT_EQ(Arrows(), 1);
  engine->SetTimeScale(0);  // the result waits in real time
  engine->audio().TakePlayed();

  gm->Dig();
  EXPECT_TRUE(gm->clear);
  EXPECT_EQ(save().rankingPoint, 14);
  EXPECT_EQ(save().fishAmount, 7) << "digging the door costs nothing";
  // The picture is due about half a second after the dig: still hidden after 28 steps (0.47 s),
  // shown after 31 (0.52 s).
  Steps(28);
  EXPECT_FALSE(Shown(refs.resultImg));
  Steps(3);
  ASSERT_TRUE(Shown(refs.resultImg));
  EXPECT_LT(refs.resultImg->transform().localScale().x, 1.0f) << "it grows from 0";
  Steps(1);
  EXPECT_EQ(Arrows(), 0);
  const auto played = engine->audio().TakePlayed();
  auto has = [&](const std::string& s) {
    return std::find(played.begin(), played.end(), s) != played.end();
  };
  EXPECT_TRUE(has("effect:Result"));
  EXPECT_TRUE(has("effect:Yaong"));

  // A second payment would make 18.
  gm->Dig();
  EXPECT_EQ(save().rankingPoint, 14) << "the door yields its points once";
  // With time running again the picture finishes growing and reaches its full size.
  engine->SetTimeScale(1);
  Seconds(1);
  EXPECT_NEAR(refs.resultImg->transform().localScale().x, 1.0f, 1e-3);
}

TEST_F(DigTest, ResultPictureLeadsToTheFoundPiece) {
  refs.resultImg->SetActive(true);
  ASSERT_TRUE(engine->operations().Call("GameManager.ShowFindItem"));
  EXPECT_FALSE(Shown(refs.resultImg));
  EXPECT_TRUE(Shown(refs.findItem));
}

// Until the offer panel covers it, the dig control is still there after a death.
TEST_F(DigTest, ADeadHeroNeitherPaysForDigsNorWinsAtTheDoor) {
  save().fishAmount = 5;
  save().rankingPoint = 10;
  hero->Death();
  engine->audio().TakePlayed();
  gm->Dig();
  // The cell becomes the door after the first dig, so the dead hero tries both an ordinary dig and
  // the door.
  Here()->isClearDoor = true;
  gm->Dig();
  // Longer than the half second the result picture waits, so its absence means that it was not
  // started.
  Seconds(0.6);
  EXPECT_EQ(save().fishAmount, 5);
  EXPECT_FALSE(Here()->dig);
  EXPECT_FALSE(gm->clear);
  EXPECT_EQ(save().rankingPoint, 10);
  EXPECT_FALSE(Shown(refs.resultImg));
}

// Taking the piece slides the offer card into view; a death after that (the back key) shows
// the offer again, and its card must come into view too, or the game waits with no way home.
TEST_F(DigTest, DyingAfterTakingThePieceStillShowsTheOfferCard) {
  engine::Transform& card = refs.askAd->transform().GetChild(0);
  const engine::Vector3 waiting = card.localPosition();
  refs.resultImg->SetActive(true);
  ASSERT_TRUE(engine->operations().Call("GameManager.ShowFindItem"));
  Seconds(0.6);
  ASSERT_TRUE(engine->operations().Call("FindItem.GetButton"));
  Seconds(0.6);
  const engine::Vector3 inPlace = card.localPosition();
  // The slide moves the card by 1000 and 700 from its waiting place. This must hold first, because
  // the place reached here is the reference after the death.
  ASSERT_NEAR(inPlace.x, waiting.x + 1000, 1e-3);
  ASSERT_NEAR(inPlace.y, waiting.y + 700, 1e-3);

  engine->input().PushBack();
  Seconds(2);
  ASSERT_TRUE(Shown(refs.askAd));
  // Compared with the place in view: a second slide by the same offset would end at 2000 from the
  // waiting place and fail.
  EXPECT_NEAR(card.localPosition().x, inPlace.x, 1e-3);
  EXPECT_NEAR(card.localPosition().y, inPlace.y, 1e-3);
  EXPECT_NEAR(card.localEulerAngles().z, 0.0f, 1e-3);
}

}  // namespace
}  // namespace run_test
