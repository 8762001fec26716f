#include "host/key_bindings.h"

#include "platform/gcc_restrict.h"
#include "platform/text_lines.h"

namespace zx::host {

namespace {
// Host keys the window keeps for itself whatever is bound: F2 and F4 (the quick save and load),
// F3 (the progress view), F9 (the hit-box view) and F12 (the screenshot).
constexpr std::string_view kKeptKeys[] = {"F2", "F3", "F4", "F9", "F12"};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

struct DefaultBinding {
  std::string_view host;
  std::string_view pc;
};
// W A S D steer as a player of today expects (keypad 8 4 2 6); Z and X sit where keypad 1 and 2
// sit in the game's own letter layout (a missile, down); the help goes on F1. They act only in
// flight, so at the menu S is still the sound key and every letter is itself.
constexpr DefaultBinding kDefaults[] = {
    {"W", "KP8"}, {"A", "KP4"}, {"S", "KP2"},  {"D", "KP6"},
    {"Z", "KP1"}, {"X", "KP2"}, {"F1", "KP5"},
};
}  // namespace

std::string parseKeyBinding(std::string_view text, KeyBinding& out) {
  text = trim(text);
  const size_t space = text.find_last_of(" \t");
  if (space == std::string_view::npos) return "takes a host key and a PC key";
  const std::string_view host = trim(text.substr(0, space));
  const std::string_view pc = text.substr(space + 1);
  const int hostKey = findHostKey(host);
  // The names come from the settings file: a message quotes them as an excerpt.
  ZX_GCC12_RESTRICT_FALSE_POSITIVE_BEGIN
  if (hostKey < 0) return "'" + platform::excerpt(host) + "' is not a host key";
  for (std::string_view kept : kKeptKeys)
    if (hostKey == findHostKey(kept)) return platform::excerpt(host) + " is kept by the window";
  const platform::PcKey* key = platform::findPcKey(pc);
  if (!key) return "'" + platform::excerpt(pc) + "' is not a PC key";
  ZX_GCC12_RESTRICT_FALSE_POSITIVE_END
  out = {static_cast<uint16_t>(hostKey), key};
  return {};
}

std::string formatKeyBinding(const KeyBinding& b) {
  return std::string(hostKeyName(b.hostKey)) + " " +
         std::string(b.pcKey ? b.pcKey->name : std::string_view("?"));
}

std::vector<KeyBinding> defaultKeyBindings() {
  std::vector<KeyBinding> out;
  for (const DefaultBinding& d : kDefaults)
    out.push_back({static_cast<uint16_t>(findHostKey(d.host)), platform::findPcKey(d.pc)});
  return out;
}

KeyBindingTable::KeyBindingTable(std::span<const KeyBinding> player) {
  auto apply = [this](const KeyBinding& b) {
    if (b.hostKey < kHostKeyCount && b.pcKey) keys_[b.hostKey] = b.pcKey;
  };
  for (const KeyBinding& b : defaultKeyBindings()) apply(b);
  for (const KeyBinding& b : player) apply(b);
}

const platform::PcKey* KeyBindingTable::find(int hostKey) const {
  if (hostKey < 0 || hostKey >= kHostKeyCount) return nullptr;
  return keys_[static_cast<size_t>(hostKey)];
}

}  // namespace zx::host
