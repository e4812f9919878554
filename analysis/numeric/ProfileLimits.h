#pragma once

namespace rg {

// The most heights a profile holds: the size of every profile buffer.
inline constexpr int kMaxProfilePoints = 750000;

} // namespace rg
