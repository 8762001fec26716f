/*
 * Writes the state at the end of a frame as one flat JSON object of integers and one integer list.
 * TraceLine reads the Sortie, the Game it refers to, and through that the keyboard and the
 * machine, and passes each value to a JsonLine, which builds the text in call order. Nothing is
 * kept between calls.
 */
#include "game/trace.h"

#include <cstdint>
#include <string_view>

#include "game/game.h"
#include "game/sortie.h"

namespace zx {

namespace {
class JsonLine {
 public:
  // The cast gives every value one signed 64-bit form, so byte-sized values print as numbers and
  // 16-bit ones keep their sign: a uint16_t of 65535 prints 65535, an int16_t of -1 prints -1.
  template <class T>
  void field(std::string_view name, T value) {
    key(name);
    out_ += std::to_string(static_cast<int64_t>(value));
  }
  // Both ends are included, so a[to] must exist; from 1 to 3 writes three values, and from above
  // to writes an empty list.
  template <class Array>
  void list(std::string_view name, const Array& a, size_t from, size_t to) {
    key(name);
    out_ += '[';
    for (size_t k = from; k <= to; ++k) {
      if (k != from) out_ += ',';
      out_ += std::to_string(static_cast<int64_t>(a[k]));
    }
    out_ += ']';
  }
  // Ends the object and gives the buffer away, so it is the last call on a JsonLine. At least one
  // field must come before it, since key() writes the opening brace.
  std::string take() { return std::move(out_) + "}"; }

 private:
  // An empty buffer marks the first member, which gets the brace instead of a comma:
  // {"frame":12,"scrollRow":40. Names go in unescaped, so they must hold no quotes, backslashes or
  // control characters.
  void key(std::string_view name) {
    out_ += out_.empty() ? "{\"" : ",\"";
    out_ += name;
    out_ += "\":";
  }
  std::string out_;
};
}  // namespace

std::string TraceLine(const Sortie& so) {
  const Game& g = so.game;
  const auto& k = g.keyboard.keys();
  JsonLine j;
  // The machine's count of presented frames, separate from the loop's own frameNumber and
  // frameCounter below.
  j.field("frame", g.machine.framesPresented());
  j.field("scrollRow", so.scrollRow);
  j.field("scrollSpeed", so.scrollSpeed);
  j.field("frameNumber", so.frameNumber);
  j.field("frameCounter", so.frameCounter);
  j.field("terrainReadCount", so.terrainReadCount);
  j.field("takeoffPhase", so.helicopter.takeoffPhase);
  j.field("takeoffZoom", so.helicopter.takeoffZoom);
  j.field("takeoffClimbing", so.helicopter.takeoffClimbing);
  j.field("heliScale", so.helicopter.scale);
  j.field("heliFrameIndex", so.helicopter.frameIndex);
  j.field("mouseX", g.mouseX);
  j.field("mouseY", g.mouseY);
  j.field("heliNegX", so.helicopter.negX);
  j.field("heliNegY", so.helicopter.negY);
  j.field("heliLeft", so.helicopter.left);
  j.field("heliTop", so.helicopter.top);
  j.field("heliRight", so.helicopter.right);
  j.field("heliBottom", so.helicopter.bottom);
  j.field("gunOrigin", so.helicopter.gunOrigin);
  j.field("mouseButtons", so.helicopter.mouseButtons);
  j.field("heliLost", g.heliLost);
  j.field("quitRequested", g.quitRequested);
  // Keys and weapons.
  j.field("lastKey", k.lastKey);
  j.field("soundOn", g.soundOn);
  j.field("escapeKey", k.escapeKey);
  j.field("spaceKey", k.spaceKey);
  j.field("enterKey", k.enterKey);
  j.field("plusKey", k.plusKey);
  j.field("minusKey", k.minusKey);
  j.field("rocketsLive", so.weapons.rocketsLive);
  j.field("missileLive", so.weapons.missileLive);
  j.field("bombMode", so.weapons.bombMode);
  j.field("missileNegX", so.weapons.missileNegX);
  j.field("missileNegY", so.weapons.missileNegY);
  // Enemies, weapons, targets.
  j.field("enemyWave", so.enemy.wave);
  j.field("enemyDepth", so.enemy.depth);
  j.field("enemyDepthBias", so.enemy.depthBias);
  j.field("enemyDrift", so.enemy.drift);
  // The object has no nesting, so members that share a name across groups need a prefix: this
  // travel and the launcher's would otherwise be the same key.
  j.field("enemyTravel", so.enemy.travel);
  j.field("enemyRowDrift", so.enemy.rowDrift);
  j.field("tankMode", so.enemy.tankMode);
  j.field("enemyOffset", so.enemy.offset);
  j.field("enemyRows", so.enemy.rows);
  j.field("enemyCols", so.enemy.cols);
  j.field("enemyAnchor", so.enemy.anchor);
  j.field("enemyLastOffset", so.enemy.lastOffset);
  j.field("gunFiring", so.weapons.gunFiring);
  j.field("bulletStep", so.weapons.bulletStep);
  j.field("rocketStep", so.weapons.rocketStep);
  j.field("missileStep", so.weapons.missileStep);
  j.field("blastSequence", so.blastSequence);
  j.field("lostToCollision", so.lostTo.collision);
  // Starts at 1 to skip the unused element 0, so the first number listed belongs to target 1.
  j.list("targetDestroyed", so.targets.destroyed, 1, 20);
  j.field("anyTargetDestroyed", so.targets.anyDestroyed);
  j.field("lastTargetHit", so.targets.lastHit);
  j.field("targetBlastActive", so.targets.blastActive);
  j.field("targetBlastFrame", so.targets.blastFrame);
  j.field("launcherHit", so.launcher.hit);
  // Hazards, blast sequence, sound.
  j.field("crashStep", so.crashStep);
  j.field("crashScale", so.crashScale);
  j.field("artilleryLive", so.artilleryLive);
  j.field("flakStep", so.flakStep);
  j.field("launcherBlastStep", so.launcher.blastStep);
  j.field("launcherTravel", so.launcher.travel);
  j.field("launcherLeft", so.launcher.left);
  j.field("launcherTop", so.launcher.top);
  j.field("launcherRight", so.launcher.right);
  j.field("launcherBottom", so.launcher.bottom);
  j.field("lostToMissile", so.lostTo.missile);
  j.field("lostToFlak", so.lostTo.flak);
  j.field("lostToArtillery", so.lostTo.artillery);
  // Asked of the machine's speaker as the line is made, since neither Game nor Sortie holds the
  // tone.
  j.field("speakerHz", const_cast<Game&>(g).machine.speaker().currentHz());
  return j.take();
}

}  // namespace zx
