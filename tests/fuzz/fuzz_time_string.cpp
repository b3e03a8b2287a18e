// Feeds arbitrary text to the reader of the stored "TimeString" (the garage's unlock clock), as a
// store edited by hand or damaged could hold it. Besides "no crash, no hang" (and no signed
// overflow, under UBSan), it checks that text it accepts is the time it writes back: reading the
// written text gives the same moment, and the hours to it from itself are 0.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/services/trusted_clock.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

// A fixed zone two hours east of Greenwich, so runs repeat whatever zone the machine is in.
std::int64_t eastOfGreenwich(std::int64_t) {
  return 2LL * 3600 * 10'000'000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  dq::LocalDateTime read;
  if (!dq::parseLocalDateTimeText(text, read, eastOfGreenwich)) return 0;
  const std::string written = dq::localDateTimeText(read, eastOfGreenwich);
  dq::LocalDateTime again;
  check(dq::parseLocalDateTimeText(written, again, eastOfGreenwich));
  check(dq::localDateTimeText(again, eastOfGreenwich) == written);
  check(dq::hoursBetween(read, read) == 0.0);
  (void)dq::hoursBetween(read, dq::LocalDateTime{});
  return 0;
}
