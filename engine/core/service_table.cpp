/*
 * Numbers service types from 0; the atomic keeps simultaneous first uses distinct.
 */
#include "engine/core/service_table.h"

#include <atomic>

namespace dq::detail {

size_t nextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

}  // namespace dq::detail
