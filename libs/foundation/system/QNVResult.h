// The result the engine's and the client's operations answer when they fail: 0 is success,
// kFailure the failure; a few other numbers name particular faults where callers tell them
// apart (5002 a missing object or file, 1000 a file that cannot be opened, 2000 no memory, the
// network clients' codes from 500 up).
#pragma once

constexpr int kFailure = 10000;
