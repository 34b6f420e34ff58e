#pragma once
// What the browser build must compute exactly as the native one does: number texts (its C++ library has
// no floating-point to_chars/from_chars of its own; compat/cxx supplies them), JSON numbers written by
// OrbJSON, MD5 digests and Base64 (compat/crypto/WebCrypto.cpp stands in for libcrypto there). The native
// test (WebCompatTest.cpp) checks every expected value against the native libraries; the browser build's
// checks (app/web/checks) check the same values under node.
#include <cerrno>

namespace webcases {

struct Shortest {
    double value;
    const char* text;
};
inline constexpr Shortest kShortestDoubles[] = {
    {0.1, "0.1"},
    {0.1 + 0.2, "0.30000000000000004"},
    {1e21, "1e+21"},
    {1e-7, "1e-07"},
    {123456789012345680.0, "123456789012345680"},
    {5e-324, "5e-324"},
    {1.7976931348623157e308, "1.7976931348623157e+308"},
    {100000, "1e+05"},
    {1e16, "1e+16"},
    {2.5, "2.5"},
    {-0.0, "-0"},
    {1.0 / 3, "0.3333333333333333"},
    {1e-6, "1e-06"},
    {123.456, "123.456"},
    {9007199254740993.0, "9007199254740992"},
    {0.0, "0"},
    {-1234.5, "-1234.5"},
};

struct ShortestFloat {
    float value;
    const char* text;
};
inline constexpr ShortestFloat kShortestFloats[] = {
    {0.1f, "0.1"},     {3.4028235e38f, "3.4028235e+38"},
    {1e-45f, "1e-45"}, {16777216.f, "16777216"},
    {0.3f, "0.3"},     {1e10f, "1e+10"},
};

// Scientific form: the shortest digits (precision < 0), or that many digits after the point.
struct Scientific {
    double value;
    int precision;
    bool asFloat;
    const char* text;
};
inline constexpr Scientific kScientific[] = {
    {1234.5, -1, false, "1.2345e+03"},   {1e-7, -1, false, "1e-07"},
    {0.1, -1, false, "1e-01"},           {0.1, 16, false, "1.0000000000000001e-01"},
    {2.0 / 3, 6, false, "6.666667e-01"}, {0.1, 8, true, "1.00000001e-01"},
    {1e300, 3, false, "1.000e+300"},
};

// from_chars in the general format: the value read, the characters used, the error (0, EINVAL, ERANGE).
struct Parse {
    const char* text;
    double value;  // when error is 0
    int used;
    int error;
};
inline constexpr Parse kParses[] = {
    {"1.5", 1.5, 3, 0},   {"-0.25e2x", -25, 7, 0}, {"1e", 1, 1, 0},         {".5", 0.5, 2, 0},
    {"+1", 0, 0, EINVAL}, {"0x10", 0, 1, 0},       {"1e400", 0, 5, ERANGE}, {"abc", 0, 0, EINVAL},
    {" 1", 0, 0, EINVAL}, {"-", 0, 0, EINVAL},     {"7.", 7, 2, 0},         {"2e+3", 2000, 4, 0},
};

// A JSON text read and written back by OrbJSON.
struct Json {
    const char* in;
    const char* out;
};
inline constexpr Json kJson[] = {
    {"[0.1,1.0e21,1.5e-7,-0.0,3.0,123456.789,1.0e300,0.30000000000000004,2.5e-308]",
     "[0.1,1E+21,1.5E-07,0,3,123456.789,1E+300,0.3,2.5E-308]"},
    {R"({"a":2.5,"b":-1.0e-10,"c":12345678901234567890.0})",
     R"({"a":2.5,"b":-1E-10,"c":1.23456789012346E+19})"},
};

// `text` repeated `times`: its MD5 (OrbSecurity::Md5Sum) and, for the short ones, its Base64.
struct Digest {
    const char* text;
    int times;
    const char* md5;
    const char* base64;  // nullptr: not checked
};
inline constexpr Digest kDigests[] = {
    {"", 1, "d41d8cd98f00b204e9800998ecf8427e", ""},
    {"abc", 1, "900150983cd24fb0d6963f7d28e17f72", "YWJj"},
    {"The quick brown fox jumps over the lazy dog", 1, "9e107d9d372bb6826bd81d3542a419d6",
     "VGhlIHF1aWNrIGJyb3duIGZveCBqdW1wcyBvdmVyIHRoZSBsYXp5IGRvZw=="},
    // Lengths around the 56-byte padding boundary of a 64-byte block, and several blocks.
    {"a", 55, "ef1772b6dff9a122358552954ad0df65", nullptr},
    {"a", 56, "3b0c8ac703f828b04c6c197006d17218", nullptr},
    {"a", 64, "014842d480b571495a4a0363793f7367", nullptr},
    {"a", 1000, "cabe45dcc9ae5b66ba86600cca6b8ba8", nullptr},
    {"f", 1, "8fa14cdd754f91cc6554c9e71929cce7", "Zg=="},
    {"fo", 1, "eed807024939b808083f0031a56e9872", "Zm8="},
};

// Base64 texts that must be refused (length, padding in the middle, a foreign letter).
inline constexpr const char* kBadBase64[] = {"Zm9v=", "Zm=v", "Zm9*", "Z"};

}  // namespace webcases
