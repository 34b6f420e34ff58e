/*
 * Reads the host name, the IPv4 addresses and the UTC offset through system calls and keeps no
 * results, so each call asks the machine again. A failed call yields a plain fallback instead of
 * an error: "localhost", an empty list or an offset of 0.
 */
#include "engine/platform/HostInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

namespace engine {

std::string HostInfo::hostName() {
    char host[256] = {0};
    if (gethostname(host, sizeof host - 1) != 0 || !host[0]) return "localhost";
    return host;
}

std::vector<std::string> HostInfo::IPv4Addresses() {
#ifdef __EMSCRIPTEN__
    return {};  // a page sees no network interfaces
#else
    std::vector<std::string> outside, loopback;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // ifa_addr may be null, so it is tested before its family is read; the sockaddr_in cast
        // below is valid only for AF_INET.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(a->ifa_flags & IFF_UP)) continue;
        char text[INET_ADDRSTRLEN] = {0};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (!inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) continue;
        ((a->ifa_flags & IFF_LOOPBACK) ? loopback : outside).emplace_back(text);
    }
    freeifaddrs(list);
    outside.insert(outside.end(), loopback.begin(), loopback.end());
    return outside;
#endif
}

long HostInfo::TimeZoneOffsetSecondsAt(std::time_t when) {
    tzset();  // localtime_r need not notice a changed TZ by itself
    std::tm local{};
    if (!localtime_r(&when, &local)) return 0;
    return local.tm_gmtoff;
}

long HostInfo::timeZoneOffsetSeconds() {
    return TimeZoneOffsetSecondsAt(std::time(nullptr));
}

}  // namespace engine
