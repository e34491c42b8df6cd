#pragma once

// Millisecond tick count of the network layer (wraps around like the system tick count;
// compare with unsigned 32-bit arithmetic).
unsigned int network_tick_count();
