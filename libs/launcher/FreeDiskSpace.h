// Free space of the current drive, in bytes (64 bits: large disks exceed 2 TiB).
#pragma once

// False when the free space cannot be read.
bool QueryFreeDiskBytes(long long& aBytes);
