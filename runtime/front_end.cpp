/*
 * Holds the process-wide front-end pointer; set_front_end stores it and front_end reads it
 * atomically.
 */
#include "runtime/front_end.h"

#include <atomic>

namespace rt {
namespace {
std::atomic<FrontEnd*> g_front_end{nullptr};
}

void set_front_end(FrontEnd* front_end) { g_front_end.store(front_end); }
FrontEnd* front_end() { return g_front_end.load(std::memory_order_acquire); }

}  // namespace rt
