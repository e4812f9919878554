#pragma once
// Ids of the profile pick dialog (the readers' choice of one profile from a multi-profile file).

namespace rg::ids {

inline constexpr int kProfilePickDialog = 116;
inline constexpr int kProfilePickList = 1031;
// Tab stops of the list in dialog units.
inline constexpr int kProfilePickTabStops[] = {20, 250};

} // namespace rg::ids
