// Feeds arbitrary text to the deployment-settings reader, as a user file over a known default: it either
// reads or fails with one line naming the file and line; every typed read of what it holds gives a value
// within the range asked for (or the default), whatever the text says.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Config.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    engine::Config config;
    if (!config.LoadText("[t]\ntimeout = 30\ncount = 3\nflag = true\nname = \"x\"\n[empty]\n",
                         "default.toml"))
        std::abort();
    config.KnowLoadedKeys();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!config.LoadText(text, "user.toml", &error)) {
        if (error.rfind("user.toml:", 0) != 0) std::abort();
        return 0;
    }
    const double timeout = config.Double("t.timeout", 30, 0, 86400);
    if (!(timeout >= 0 && timeout <= 86400)) std::abort();
    const long long count = config.Int("t.count", 3, -5, 5);
    if (count < -5 || count > 5) std::abort();
    (void)config.Bool("t.flag", true);
    (void)config.String("t.name");
    const double any = config.Double("t.timeout");
    if (std::isnan(any) || std::isinf(any)) std::abort();
    return 0;
}
