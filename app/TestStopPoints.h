#pragma once
// Points between two steps of the job instance at which a test can stop the whole process
// (SIGSTOP), to show what its callers are told when it stops just there and what happens once it
// goes on (SIGCONT). The environment variable RUGOLITH_TEST_STOP_AT names the point; unset,
// nothing happens.
namespace rg {

// A caller's whole message is in; its job is not recorded yet.
inline constexpr const char* kStopBeforeRecording = "before-recording";
// The job is recorded in the job spool; its caller has not been told "taken" yet.
inline constexpr const char* kStopAfterRecording = "after-recording";

void StopHereIfAsked(const char* point);

} // namespace rg
