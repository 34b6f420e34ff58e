#pragma once
// OrbSecurity: the request signature of the framework's backend calls. The tracker signs every body it
// posts with the header "sign" = Md5Sum(body + signKey); the backend recomputes it with its copy of the key,
// which is never sent.
//
//   std::string sign = OrbKit::OrbSecurity::Md5Sum(body + signKey);   // 32 lower-case hex digits
#include <iosfwd>
#include <string>
#include <string_view>

namespace OrbKit {

class OrbSecurity {
public:
    // The MD5 digest (RFC 1321) of the text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    static std::string Md5Sum(std::string_view text);
    // The same digest of everything a stream gives, read in pieces (any length, little memory). Throws
    // std::runtime_error when the stream fails to read.
    static std::string Md5Sum(std::istream& in);
};

}  // namespace OrbKit
