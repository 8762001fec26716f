// The speaker's sound effects. Each is a tone switched on, held by a wait inside the frame and
// switched off again. The waits run whether or not sound is on (the blast noise's excepted), so
// the effects pace the frame the same way with sound off; only the tones are left out. A tone
// request of 18 Hz or less leaves the speaker as it was (the speaker itself ignores it).
#include "objects/sound_effects.h"

#include <cstdint>

#include "game/game.h"
#include "game/sortie.h"
#include "platform/wrap16.h"

namespace zx {

namespace {

constexpr uint16_t kShotHz = 200;
constexpr uint16_t kShortWaitMs = 2;
constexpr uint16_t kImpactWaitMs = 20;

// The low tone of a bomb or missile in its explosion frames (steps 11 to 14): 90 down to 60 Hz.
uint16_t impactHz(uint8_t missileStep) {
  return wrapUint16(200 - 10 * missileStep);
}

void impactTone(Game& g, uint8_t missileStep) {
  auto& m = g.machine;
  if (g.soundOn) m.sound(impactHz(missileStep));
  m.delay(kImpactWaitMs);
  m.noSound();
}

}  // namespace

void PlayShotTone(Sortie& so) {
  Game& g = so.game;
  auto& m = g.machine;
  if (g.soundOn) m.sound(kShotHz);
  m.delay(kShortWaitMs);
  m.noSound();
}

void PlayBombTone(Sortie& so) {
  Game& g = so.game;
  auto& m = g.machine;
  // 1,300 Hz at step 1 down to 400 Hz at step 10; 0 Hz (no change) at step 14.
  if (g.soundOn) m.sound(wrapUint16(1400 - 100 * so.weapons.missileStep));
  m.delay(kShortWaitMs);
  m.noSound();
  if (so.weapons.missileStep > 10) impactTone(g, so.weapons.missileStep);
}

void PlayMissileTone(Sortie& so) {
  Game& g = so.game;
  auto& m = g.machine;
  // 6,500 Hz at step 1 down to 2,000 Hz at step 10; 0 Hz (no change) at step 14.
  if (g.soundOn) m.sound(wrapUint16(7000 - 500 * so.weapons.missileStep));
  m.delay(kShortWaitMs);
  // In flight the whistle keeps sounding between frames, until another effect stops it.
  if (so.weapons.missileStep <= 10) return;
  m.noSound();
  impactTone(g, so.weapons.missileStep);
}

void PlayBlastNoise(Sortie& so) {
  Game& g = so.game;
  auto& m = g.machine;
  m.randomize();
  if (g.soundOn) {
    m.sound(m.random(200));
    // From step 6 to 14 of the blast sequence a falling tone (900 Hz down to 100 Hz) takes over
    // from the random one.
    if (so.crashStep > 5 && so.crashStep < 15) m.sound(wrapUint16(1500 - 100 * so.crashStep));
    m.delay(m.random(5));
  }
  m.noSound();
}

}  // namespace zx
