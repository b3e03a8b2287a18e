#include "engine/services/trusted_clock.h"

#include <time.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"

namespace dq {
namespace {

constexpr uint64_t kKindBit = uint64_t(1) << 63;   // bit 63 (set in a local reading)
constexpr int64_t kTicksCeiling = int64_t(1) << 62;
constexpr int64_t kTicksMask = kTicksCeiling - 1;
constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;


}  // namespace

double hoursBetween(LocalDateTime earlier, LocalDateTime later) {
  return double(later.ticks - earlier.ticks) / double(kTicksPerHour);
}

int64_t deviceUtcOffsetAt(int64_t utcTicks) {
  const time_t t = time_t((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
  struct tm local {};
  if (!localtime_r(&t, &local)) return 0;
  return int64_t(local.tm_gmtoff) * kTicksPerSecond;
}

int64_t encodeLocalDateTime(LocalDateTime local, const UtcOffsetAt& offsetAt) {
  // The offset valid at the local moment: asked at the local ticks taken as universal time,
  // then once more at the moment that gives, which settles it except inside a clock change.
  int64_t utc = local.ticks - offsetAt(local.ticks);
  utc = local.ticks - offsetAt(utc);
  if (utc < 0) utc += kTicksCeiling;
  return int64_t(uint64_t(utc & kTicksMask) | kKindBit);
}

LocalDateTime decodeLocalDateTime(int64_t stored, const UtcOffsetAt& offsetAt) {
  int64_t utc = stored & kTicksMask;
  // A moment just before year 1 in universal time was raised by 2^62 when it was stored.
  if (utc > kTicksCeiling - kTicksPerDay) utc -= kTicksCeiling;
  return {utc + offsetAt(utc)};
}

std::string localDateTimeText(LocalDateTime local, const UtcOffsetAt& offsetAt) {
  return std::to_string(encodeLocalDateTime(local, offsetAt));
}

bool parseLocalDateTimeText(const std::string& text, LocalDateTime& out, const UtcOffsetAt& offsetAt) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return false;
  out = decodeLocalDateTime(value, offsetAt);
  return true;
}

TrustedClock::Sources TrustedClock::deviceSources() {
  Sources s;
  s.wallUtcTicks = [] {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
  };
  s.bootNanos = [] {
    struct timespec ts {};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
  };
  s.bootId = [] {
    std::string id;
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::getline(in, id);
    return id;
  };
  s.utcOffsetAt = deviceUtcOffsetAt;
  return s;
}

TrustedClock::TrustedClock(Sources sources) : sources_(std::move(sources)) {}

void TrustedClock::reset(Sources sources) {
  *this = TrustedClock(std::move(sources));
}

void TrustedClock::open(const std::filesystem::path& file) {
  file_ = file;
  warned_ = false;
  load();
}

void TrustedClock::load() {
  std::ifstream in(file_);
  if (!in) return;  // a first run: nothing kept yet
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  const auto integer = [&](const char* key) {
    return j.is_object() && j.contains(key) && j[key].is_number_integer();
  };
  if (!integer("latest") || !integer("anchorUtc") || !integer("anchorBoot") || !j.contains("boot") ||
      !j["boot"].is_string()) {
    Log::warning("the trusted clock's file " + file_.string() +
                 " cannot be read; the clock starts again from the device clock");
    return;
  }
  bootId_ = j["boot"].get<std::string>();
  anchorUtc_ = j["anchorUtc"].get<int64_t>();
  anchorBoot_ = j["anchorBoot"].get<int64_t>();
  latest_ = j["latest"].get<int64_t>();
  anchored_ = true;
}

void TrustedClock::save() {
  if (file_.empty()) return;
  const nlohmann::json j = {
      {"boot", bootId_}, {"anchorUtc", anchorUtc_}, {"anchorBoot", anchorBoot_}, {"latest", latest_}};
  // Written beside it and renamed over it, so a crash leaves the old file or the new one.
  std::filesystem::path temp = file_;
  temp += ".tmp";
  bool ok = false;
  {
    std::ofstream out(temp, std::ios::trunc);
    out << j.dump() << '\n';
    ok = bool(out.flush());
  }
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, file_, ec);
  if ((!ok || ec) && !warned_) {
    warned_ = true;
    Log::warning("cannot write the trusted clock's file " + file_.string() +
                 "; it keeps its readings in memory");
  }
}

int64_t TrustedClock::nowUtcTicks() {
  const std::string boot = sources_.bootId();
  const int64_t bootNow = sources_.bootNanos();
  int64_t reading = 0;
  // Without a boot id (not every system shows one) the boot clock going back marks a new boot.
  const bool sameBoot = anchored_ && boot == bootId_ && bootNow >= anchorBoot_;
  if (sameBoot) {
    reading = anchorUtc_ + (bootNow - anchorBoot_) / 100;
  } else {
    // A new boot (or the first reading ever): the device clock, once, as the new anchor.
    anchored_ = true;
    bootId_ = boot;
    anchorUtc_ = std::max(sources_.wallUtcTicks(), latest_);
    anchorBoot_ = bootNow;
    reading = anchorUtc_;
  }
  reading = std::max(reading, latest_);
  if (reading > latest_ || !sameBoot) {
    latest_ = reading;
    save();
  }
  return reading + shift_;
}

LocalDateTime TrustedClock::now() {
  const int64_t utc = nowUtcTicks();
  return {utc + sources_.utcOffsetAt(utc)};
}

void TrustedClock::advanceHours(double hours) {
  shift_ += int64_t(std::llround(hours * double(kTicksPerHour)));
}

void TrustedClock::setOffsetHours(double hours) {
  shift_ = int64_t(std::llround(hours * double(kTicksPerHour)));
}

}  // namespace dq
