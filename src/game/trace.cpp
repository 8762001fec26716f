#include "game/trace.h"

#include <cstdint>
#include <string_view>

#include "game/game.h"
#include "game/sortie.h"

namespace zx {

namespace {
class JsonLine {
 public:
  template <class T>
  void field(std::string_view name, T value) {
    key(name);
    out_ += std::to_string(static_cast<int64_t>(value));
  }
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
  std::string take() { return std::move(out_) + "}"; }

 private:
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
  j.field("frame", g.machine.framesPresented());
  j.field("scrollRow", so.scrollRow);
  j.field("scrollSpeed", so.scrollSpeed);
  j.field("frameNumber", so.frameNumber);
  j.field("frameCounter", so.frameCounter);
  j.field("terrainReadCount", so.terrainReadCount);
  j.field("takeoffPhase", so.takeoffPhase);
  j.field("takeoffZoom", so.takeoffZoom);
  j.field("takeoffClimbing", so.takeoffClimbing);
  j.field("heliScale", so.heliScale);
  j.field("heliFrameIndex", so.heliFrameIndex);
  j.field("mouseX", g.mouseX);
  j.field("mouseY", g.mouseY);
  j.field("heliNegX", so.heliNegX);
  j.field("heliNegY", so.heliNegY);
  j.field("heliLeft", so.heliLeft);
  j.field("heliTop", so.heliTop);
  j.field("heliRight", so.heliRight);
  j.field("heliBottom", so.heliBottom);
  j.field("gunOrigin", so.gunOrigin);
  j.field("mouseButtons", so.mouseButtons);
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
  j.field("rocketsLive", so.rocketsLive);
  j.field("missileLive", so.missileLive);
  j.field("bombMode", so.bombMode);
  j.field("missileNegX", so.missileNegX);
  j.field("missileNegY", so.missileNegY);
  // Enemies, weapons, targets.
  j.field("enemyWave", so.enemyWave);
  j.field("enemyDepth", so.enemyDepth);
  j.field("enemyDepthBias", so.enemyDepthBias);
  j.field("enemyDrift", so.enemyDrift);
  j.field("enemyTravel", so.enemyTravel);
  j.field("enemyRowDrift", so.enemyRowDrift);
  j.field("tankMode", so.tankMode);
  j.field("enemyOffset", so.enemyOffset);
  j.field("enemyRows", so.enemyRows);
  j.field("enemyCols", so.enemyCols);
  j.field("enemyAnchor", so.enemyAnchor);
  j.field("enemyLastOffset", so.enemyLastOffset);
  j.field("gunFiring", so.gunFiring);
  j.field("bulletStep", so.bulletStep);
  j.field("rocketStep", so.rocketStep);
  j.field("missileStep", so.missileStep);
  j.field("blastSequence", so.blastSequence);
  j.field("lostToCollision", so.lostToCollision);
  j.list("targetDestroyed", so.targetDestroyed, 1, 20);
  j.field("anyTargetDestroyed", so.anyTargetDestroyed);
  j.field("lastTargetHit", so.lastTargetHit);
  j.field("targetBlastActive", so.targetBlastActive);
  j.field("targetBlastFrame", so.targetBlastFrame);
  j.field("launcherHit", so.launcherHit);
  // Hazards, blast sequence, sound.
  j.field("crashStep", so.crashStep);
  j.field("crashScale", so.crashScale);
  j.field("artilleryLive", so.artilleryLive);
  j.field("flakStep", so.flakStep);
  j.field("launcherBlastStep", so.launcherBlastStep);
  j.field("launcherTravel", so.launcherTravel);
  j.field("launcherLeft", so.launcherLeft);
  j.field("launcherTop", so.launcherTop);
  j.field("launcherRight", so.launcherRight);
  j.field("launcherBottom", so.launcherBottom);
  j.field("lostToMissile", so.lostToMissile);
  j.field("lostToFlak", so.lostToFlak);
  j.field("lostToArtillery", so.lostToArtillery);
  j.field("speakerHz", const_cast<Game&>(g).machine.speaker().currentHz());
  return j.take();
}

}  // namespace zx
