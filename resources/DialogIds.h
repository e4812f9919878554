#pragma once
// Numeric ids of the shared dialogs and of their controls. Every Qt control carries its id as
// object name (QString::number(id)), so that tests and callers find it by id.

namespace rg::ids {

// Standard buttons, also the results of DoModal.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;

// Progress window.
inline constexpr int kProgressDialog = 102;
inline constexpr int kProgressBar = 1000;
inline constexpr int kProgressMessage = 1001;

// One-value prompt.
inline constexpr int kTextInputDialog = 103;
inline constexpr int kTextInputValue = 1010;
inline constexpr int kTextInputPrompt = 1011;

} // namespace rg::ids
