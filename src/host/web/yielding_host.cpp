/*
 * Lets the inner host finish its pump, then yields to the browser if the interval has run out.
 */
#include <utility>

#include "host/web/page.h"
#include "host/web/web_host.h"

namespace zx::host {

YieldingHost::YieldingHost(std::unique_ptr<platform::Host> inner, double intervalMs)
    : inner_(std::move(inner)), intervalMs_(intervalMs), lastYieldMs_(page::nowMs()) {}

void YieldingHost::pump(platform::Machine& m, platform::PumpKind kind) {
  inner_->pump(m, kind);
  const double now = page::nowMs();
  if (now - lastYieldMs_ < intervalMs_) return;
  page::sleepMs(0);
  // Read afresh after the sleep, so the browser's own time does not count towards the next
  // interval.
  lastYieldMs_ = page::nowMs();
}

}  // namespace zx::host
