#pragma once
// The records library is built with hidden symbols; what its users may call is marked here.
#define RECORDS_API __attribute__((visibility("default")))
