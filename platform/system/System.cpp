/*
 * Turns the resident page count the kernel reports for this process into bytes, as a double or
 * capped to 32 bits.
 */
#include "platform/system/System.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace platform::system {

double System::totalMemoryNumber() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long long size = 0, resident = 0;
    int read = std::fscanf(f, "%llu %llu", &size, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    // The second statm field counts pages: 2560 pages of 4096 bytes make 10485760.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

uint32_t System::totalMemory() {
    // Capped while still a double, because converting an out-of-range double to an integer is
    // undefined.
    return static_cast<uint32_t>(std::min(totalMemoryNumber(), 4294967295.0));
}

} // namespace platform::system
