#pragma once
// The program's file version: four numbers, most significant first.
namespace rg {
inline constexpr int kProgramFileVersion[4] = {0, 2, 0, 0};
} // namespace rg
