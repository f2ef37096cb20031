#pragma once
// Macro events in tests: made from plain numbers, printed as values rather than bytes and compared field
// by field (gtest finds both by argument lookup).
#include <cstdint>
#include <ostream>

#include "settings/settings_record.h"

namespace kavo {

inline bool operator==(const MacroEvent& a, const MacroEvent& b) {
  return a.key == b.key && a.action == b.action && a.delay == b.delay;
}

inline void PrintTo(const MacroEvent& e, std::ostream* os) {
  *os << "{key " << int{e.key} << ", action " << int{e.action} << ", delay " << e.delay << "}";
}

namespace test {

inline MacroEvent Event(int key, int action, int delay = 0) {
  MacroEvent event{};
  event.key = static_cast<std::uint8_t>(key);
  event.action = static_cast<std::uint8_t>(action);
  event.delay = static_cast<std::uint16_t>(delay);
  return event;
}

}  // namespace test
}  // namespace kavo
