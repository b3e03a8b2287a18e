#pragma once
// What this process uses: resident memory and CPU time, for the benchmarks that report them.

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace dq::bench {

/// Megabytes of the process in RAM now (Linux; 0 where /proc is missing).
inline double residentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// CPU seconds of every thread of the process so far (the software rasteriser works on all cores).
inline double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

}  // namespace dq::bench
