#pragma once
// Facts about the machine the game runs on, read from the machine itself: its host name, its IPv4
// addresses, and the local time zone's offset from UTC.
//
//   std::string host = HostInfo::hostName();
//   std::vector<std::string> ips = HostInfo::IPv4Addresses();   // {"192.168.1.20", "127.0.0.1"}
//   long offset = HostInfo::timeZoneOffsetSeconds();            // 3600 in Paris in winter, -18000 in New
//   York
#include <ctime>
#include <string>
#include <vector>

namespace engine {

class HostInfo {
public:
    // The machine's host name; "localhost" when it cannot be read.
    static std::string hostName();
    // Dotted IPv4 addresses of the interfaces that are up, in interface order, other interfaces before
    // loopback ones; empty when there is none (or the list cannot be read).
    static std::vector<std::string> IPv4Addresses();
    // Seconds east of UTC of the local time zone now (daylight saving included), from TZ or the system's
    // zone.
    static long timeZoneOffsetSeconds();
    static long TimeZoneOffsetSecondsAt(std::time_t when);
};

}  // namespace engine
