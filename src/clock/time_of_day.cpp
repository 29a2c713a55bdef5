#include "clock/time_of_day.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace rig::clock {

namespace {
constexpr double kDay = 86400.0;
double wrap_day(double s) {
  s = std::fmod(s, kDay);
  return s < 0 ? s + kDay : s;
}
}  // namespace

SystemTimeOfDay::SystemTimeOfDay() {
  ::tzset();
}

std::optional<Zone> SystemTimeOfDay::zone() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&t, &local)) return std::nullopt;
  // tm_gmtoff is seconds east of UTC; the clock adds to local time for UTC.
  return Zone{local.tm_zone ? local.tm_zone : "", static_cast<int>(-local.tm_gmtoff)};
}

double SystemTimeOfDay::seconds_since_midnight() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const double frac =
      duration<double>(now - system_clock::from_time_t(t)).count();  // below one second
  // tm_sec may be 60 in a leap second; wrap_day keeps the result inside the day.
  return wrap_day(local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                  std::fmax(frac, 0.0));
}

double SchedulerTimeOfDay::seconds_since_midnight() {
  return wrap_day(start_ + std::chrono::duration<double>(sched_.now()).count());
}

}  // namespace rig::clock
