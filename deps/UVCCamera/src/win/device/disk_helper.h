#pragma once

// The camera's disk in its mass-storage modes: from a volume letter to its
// disk, and ejecting that disk. Reached through port/disk_system.h.

#include <string>

#include "port/disk_system.h"

// The number of the disk behind a volume named by one letter (no colon): 0 or
// more; -1 when volume is not exactly one character; -2 when the volume cannot
// be opened or reports no disk number (logged).
int GetDiskNumberByVolumeName(const std::string& volume);

// The device node of the disk with that number; empty when there is none.
port::DevNode GetDrivesDevInstByDiskNumber(int disk_number);

// Ejects the disk's device (removes it when it is not removable), trying up to
// three times, 300 ms apart. True when the system ejected or removed it.
bool EjectUsbDisk(int disk_number);
