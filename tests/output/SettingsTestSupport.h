#pragma once
// Temporary folders and small file helpers for the settings tests.
#include "tests/support/TempFolder.h"
#include "tests/support/TextFiles.h"
