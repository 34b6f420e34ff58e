#include <iostream>

#include "app/orbkit/Command.h"
#include "app/orbkit/CommandGroups.h"
#include "orbkit/utils/LZF.h"

namespace orbkit_tool {

namespace {

constexpr const char* kGroupUsage = "orbkit lzf compress|decompress";

constexpr const char* kHelp =
    "usage: orbkit lzf compress|decompress\n\n"
    "LZF (liblzf's block format, no header) from standard input to standard output.\n\n"
    "  compress     compresses the input\n"
    "  decompress   decompresses it; fails on data that is not an LZF stream\n";

constexpr const char* kCompressHelp =
    "usage: orbkit lzf compress\n\nCompresses standard input to standard output.\n";
constexpr const char* kDecompressHelp =
    "usage: orbkit lzf decompress\n\nDecompresses standard input to standard output; fails on corrupt "
    "data.\n";

int Run(CommandContext& context) {
    if (!context.args.empty() && (context.args.front() == "--help" || context.args.front() == "-h")) {
        return context.PrintHelp(kHelp);
    }
    const std::string action = context.TakeSubcommand(kGroupUsage);
    if (action != "compress" && action != "decompress") {
        throw CommandError("unknown lzf subcommand '" + action + "'; usage: " + kGroupUsage);
    }
    if (context.WantsHelp()) return context.PrintHelp(action == "compress" ? kCompressHelp : kDecompressHelp);
    const Options options = Options::Parse(context.args, {}, {});
    if (!options.positional.empty())
        throw CommandError("unexpected argument '" + options.positional.front() + "'");
    const std::string input = context.ReadInput();
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(input.data()),
                                              input.size());
    OrbKit::Utils::LZF lzf;
    std::vector<std::uint8_t> output;
    try {
        output = action == "compress" ? lzf.CompressBytes(bytes) : lzf.DecompressBytes(bytes);
    } catch (const OrbKit::Utils::LZFDataError& e) {
        throw CommandError(std::string("corrupt LZF data (") + e.what() + ")");
    } catch (const std::out_of_range& e) {
        throw CommandError(e.what());
    }
    context.out.write(reinterpret_cast<const char*>(output.data()),
                      static_cast<std::streamsize>(output.size()));
    return 0;
}

}  // namespace

CommandGroup MakeLzfCommand() {
    return {"lzf", "LZF compression and decompression", &Run};
}

}  // namespace orbkit_tool
