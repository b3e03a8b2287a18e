// The mission briefing: the ten texts as they stand, typed one character every 0.07 s after half
// a second with the typing sound, cut short when the level starts.
#include "game/level/text_reading.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/ui/utf8.h"
#include "tests/game/level/level_test_support.h"

namespace game::test {
namespace {

// The half-second wait is 50 steps and the 0.07 s between characters is 7.
constexpr double kStep = 0.01;  // divides the waits into whole frames

class TextReadingTest : public LevelTest {
 protected:
  // Each call builds a new panel and points label and typing at it. The level is stored before the
  // component exists, and the placeholder text makes it visible that the briefing clears the
  // label.
  TextReading& briefing(int storedLevel) {
    prefs->setInt("CurrentLevel", storedLevel);
    dq::GameObject& panel = world.createGameObject("StoryPanel");
    label = panel.addComponent<dq::Text>();
    label->text = "placeholder";
    auto* t = panel.addComponent<TextReading>();
    t->thisText = label;
    typing = &sound("TypingSound");
    return *t;
  }
  void seconds(double s) {
    // Adding 0.5 rounds to the nearest step; plain truncation would lose one whenever the division
    // lands just below a whole number.
    for (int i = 0, n = int(s / kStep + 0.5); i < n; ++i) world.step(kStep);
  }
  // Counts characters, not bytes: U+2019 is one character but three bytes in UTF-8.
  size_t shown() const { return dq::decodeUtf8(label->text).size(); }

  dq::Text* label = nullptr;
  dq::AudioSource* typing = nullptr;
};

TEST_F(TextReadingTest, TheTextsStandAsWrittenWithTheirCharacterCounts) {
  const size_t counts[10] = {66, 57, 43, 73, 62, 57, 53, 51, 49, 50};
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(dq::decodeUtf8(TextReading::text[i]).size(), counts[i]);
  EXPECT_EQ(TextReading::text[0].substr(0, 6), " Enemy");
  EXPECT_NE(TextReading::text[0].find("you....    Shoot"), std::string::npos);
  EXPECT_EQ(TextReading::text[1].back(), ' ');
  EXPECT_NE(TextReading::text[6].find("isn\xE2\x80\x99t"), std::string::npos) << "U+2019";
  EXPECT_EQ(TextReading::text[6].find('\''), std::string::npos);
  EXPECT_EQ(TextReading::text[9], "Eradicate 12 shooting cars before they destroy YOU");
}

// The 66 characters of the first text give the total: 0.5 + 66 * 0.07 = 5.12 s.
TEST_F(TextReadingTest, Level1StaysEmptyHalfASecondThenTypesAllIn5point12Seconds) {
  briefing(1);
  world.step(kStep);  // the first run; times below count from here
  EXPECT_EQ(label->text, "");
  seconds(0.49);
  EXPECT_EQ(label->text, "");
  EXPECT_FALSE(typing->isPlaying());
  seconds(0.01);
  EXPECT_EQ(label->text, "");
  EXPECT_TRUE(typing->isPlaying());
  seconds(0.07);
  // The text begins with a space, so a single space here means that one character has been typed.
  EXPECT_EQ(label->text, " ");
  // 0.57 s have passed, so this runs to 5.11 s, one step before the last character.
  seconds(5.12 - 0.57 - 0.01);
  EXPECT_EQ(shown(), 65u);
  seconds(0.01);
  EXPECT_EQ(label->text, TextReading::text[0]);
  EXPECT_FALSE(typing->isPlaying()) << "stopped after the last character";
  seconds(1.0);
  EXPECT_EQ(label->text, TextReading::text[0]);
}

TEST_F(TextReadingTest, Level7TypesTheTypographicApostropheAsOneCharacter) {
  briefing(7);
  // 0.51 s is the first step plus the half-second wait. The 24th character is the apostrophe, and
  // the other 29 make up the 53 of this text.
  seconds(0.51 + 0.07 * 24);
  EXPECT_EQ(label->text, "Underwater shooting isn\xE2\x80\x99");
  seconds(0.07 * 29);
  EXPECT_EQ(label->text, TextReading::text[6]);
}

TEST_F(TextReadingTest, StartingTheLevelCutsTheTypingShortAndSilencesIt) {
  prefs->setInt("CurrentLevel", 3);
  PT07GamePlay& g = level();
  TextReading& t = briefing(3);
  g.storyPanel = &t.gameObject();
  // The third text has 43 characters and would end after about 3.5 s, so 1.5 s stops in the middle
  // of the typing.
  seconds(1.5);
  const std::string partial = label->text;
  EXPECT_GT(partial.size(), 0u);
  EXPECT_TRUE(typing->isPlaying());
  g.StartLevel();
  EXPECT_FALSE(typing->isPlaying());
  EXPECT_FALSE(t.gameObject().activeSelf());
  // Long enough to type the rest if the routine were still running.
  seconds(5.0);
  EXPECT_EQ(label->text, partial);
}

TEST_F(TextReadingTest, AStoredLevelOutside1To10TypesTheNearestLevelsText) {
  for (int stored : {0, 12}) {
    SCOPED_TRACE(stored);
    dq::LogCapture log;
    TextReading& t = briefing(stored);
    seconds(0.02);
    const int level = stored < 1 ? 1 : 10;
    // n counts from 0: a stored 0 becomes level 1 and n 0, a stored 12 becomes level 10 and n 9.
    EXPECT_EQ(t.n, level - 1);
    EXPECT_TRUE(log.lines().empty()) << "the level controller reports a bad stored level";
    seconds(6.0);
    EXPECT_EQ(label->text, TextReading::text[size_t(level - 1)]);
  }
}

}  // namespace
}  // namespace game::test
