#pragma once
// The frame length the headless tests run at, as the headless game does.

namespace tf::test {

inline constexpr double kFrame = 1.0 / 60.0;  ///< seconds

}  // namespace tf::test
