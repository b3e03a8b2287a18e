#include "engine/services/analytics_service.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace dq {
namespace {

double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Escaped JSON text; bytes that are not UTF-8 become U+FFFD so the file stays valid JSON.
std::string jsonText(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

AnalyticsService::AnalyticsService() : startSeconds_(steadySeconds()) {}

AnalyticsService::~AnalyticsService() {
  close();
}

bool AnalyticsService::open(const std::filesystem::path& file) {
  close();
  out_.open(file, std::ios::out | std::ios::app | std::ios::binary);
  if (!out_) {
    out_.clear();
    Log::warning("Analytics file '" + file.string() +
                 "' cannot be opened for writing; events are kept in memory only");
    return false;
  }
  file_ = file;
  return true;
}

void AnalyticsService::close() {
  if (out_.is_open()) out_.close();
  out_.clear();
  file_.clear();
}

void AnalyticsService::reset() {
  close();
  events_.clear();
  clock_ = nullptr;
}

double AnalyticsService::now() const {
  if (clock_) return clock_();
  return steadySeconds() - startSeconds_;
}

std::string AnalyticsService::formatLine(const AnalyticsEvent& event) {
  // Written by hand rather than through a json object so the fields keep this order.
  return "{\"t\": " + jsonText(event.t) + ", \"name\": " + jsonText(event.name) + "}";
}

void AnalyticsService::send(std::string_view name) { record(name, now()); }

void AnalyticsService::send(std::string_view name, double seconds) {
  record(name, clock_ ? clock_() : seconds);
}

void AnalyticsService::record(std::string_view name, double seconds) {
  events_.push_back({seconds, std::string(name)});
  if (!out_.is_open()) return;
  out_ << formatLine(events_.back()) << '\n';
  out_.flush();  // events are rare; a killed process keeps every one written so far
  if (!out_) {
    Log::warning("Analytics file '" + file_.string() +
                 "' refused a write; events are kept in memory only from now on");
    close();
  }
}

int AnalyticsService::count(std::string_view name) const {
  return int(std::count_if(events_.begin(), events_.end(),
                           [&](const AnalyticsEvent& e) { return e.name == name; }));
}

const AnalyticsEvent* AnalyticsService::last() const {
  return events_.empty() ? nullptr : &events_.back();
}

}  // namespace dq
