// The machine's hardware fingerprint on Linux: the address of the first network interface
// that is not a loopback, in sorted name order, from /sys/class/net.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

bool KxSystemHardwareFingerprint(long long& out) {
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        std::string dir = "/sys/class/net/" + name + "/";
        unsigned flags = 0;
        std::ifstream(dir + "flags") >> std::hex >> flags;
        if (flags & 0x8) continue;  // IFF_LOOPBACK
        std::string address;
        std::ifstream(dir + "address") >> address;
        unsigned b[6];
        if (sscanf(address.c_str(), "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6) continue;
        unsigned char bytes[8] = {};
        bool zero = true;
        for (int i = 0; i < 6; ++i) {
            bytes[i] = static_cast<unsigned char>(b[i]);
            zero = zero && bytes[i] == 0;
        }
        if (zero) continue;
        memcpy(&out, bytes, 8);
        return true;
    }
    return false;
}
