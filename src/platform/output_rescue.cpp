#include "platform/output_rescue.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>

namespace zx::platform {

namespace {
// One listed temporary file. The state is written last when a slot is filled and first when it
// is emptied, so a handler that interrupts either sees a whole entry or none.
struct Slot {
  enum State : int { Free, Filling, Listed, Kept };
  std::atomic<int> state{Free};
  char temp[PATH_MAX] = {};
  char target[PATH_MAX] = {};
};
constexpr int kSlots = 16;

Slot* slots() {
  static Slot table[kSlots];
  return table;
}
}  // namespace

void sayFromSignalHandler(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = ::write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

int listOutputTemporary(const char* temp, const char* target) {
  // Each name with its terminating NUL, which must fit the slot's buffer.
  const size_t tempBytes = std::strlen(temp) + 1, targetBytes = std::strlen(target) + 1;
  if (tempBytes > PATH_MAX || targetBytes > PATH_MAX) return -1;
  Slot* table = slots();
  for (int i = 0; i < kSlots; ++i) {
    int expected = Slot::Free;
    if (!table[i].state.compare_exchange_strong(expected, Slot::Filling)) continue;
    std::memcpy(table[i].temp, temp, tempBytes);
    std::memcpy(table[i].target, target, targetBytes);
    table[i].state.store(Slot::Listed);
    return i;
  }
  return -1;
}

void keepOutputTemporary(int slot) {
  if (slot >= 0 && slot < kSlots) slots()[slot].state.store(Slot::Kept);
}

void unlistOutputTemporary(int slot) {
  if (slot >= 0 && slot < kSlots) slots()[slot].state.store(Slot::Free);
}

int rescueOutputs(int messageFd) {
  Slot* table = slots();
  int kept = 0;
  for (int i = 0; i < kSlots; ++i) {
    // Each entry is dealt with once, even by two handlers at the same time.
    const int state = table[i].state.exchange(Slot::Free);
    // An output with nothing written yet leaves the target as it was.
    struct stat st {};
    const bool written = ::stat(table[i].temp, &st) == 0 && st.st_size > 0;
    if (state == Slot::Kept && written && ::rename(table[i].temp, table[i].target) == 0) {
      ++kept;
      sayFromSignalHandler(messageFd, "zephraxon: ");
      sayFromSignalHandler(messageFd, table[i].target);
      sayFromSignalHandler(messageFd, " keeps what was written before the end\n");
    } else if (state == Slot::Listed || state == Slot::Kept) {
      ::unlink(table[i].temp);
    }
  }
  return kept;
}

}  // namespace zx::platform
