/*
 * Compresses or decompresses standard input to standard output as raw bytes. The two directions
 * use memory differently: decompression passes each chunk through a decoder and writes as it goes,
 * while compression first collects the bounded input and then writes one block. Both share the
 * same write function and the same translation of library exceptions into CommandError.
 */
#include <iostream>

#include "app/orbkit/Command.h"
#include "app/orbkit/CommandGroups.h"
#include "orbkit/utils/LZF.h"
#include "orbkit/utils/LZFStreamDecoder.h"

namespace orbkit_tool {

namespace {

constexpr const char* kGroupUsage = "orbkit lzf compress|decompress";

constexpr const char* kHelp =
    "usage: orbkit lzf compress|decompress\n\n"
    "LZF (liblzf's block format, no header) from standard input to standard output.\n\n"
    "  compress     compresses the input\n"
    "  decompress   decompresses it as it comes (any length); fails where the data stops being an LZF\n"
    "               stream, after writing what came before\n\n"
    "compress reads at most 64 MiB.\n";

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
    // The action has been checked above, so anything but "compress" is "decompress" here and
    // further down.
    if (context.WantsHelp()) return context.PrintHelp(action == "compress" ? kCompressHelp : kDecompressHelp);
    const Options options = Options::Parse(context.args, {}, {});
    if (!options.positional.empty())
        throw CommandError("unexpected argument '" + options.positional.front() + "'");
    // Writes by length, not as text, since the data may hold zero bytes.
    auto write = [&](std::span<const std::uint8_t> bytes) {
        context.out.write(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<std::streamsize>(bytes.size()));
    };
    try {
        if (action == "decompress") {
            // As it comes: a corrupt stream is found where it breaks, whatever its length.
            OrbKit::Utils::LZFStreamDecoder decoder;
            // Chunks are cut every 64 KiB without regard to the format, so the one decoder has to
            // live across all of them. Output written before a failure stays written; a caller
            // must go by the exit status.
            context.ForEachInputChunk(std::size_t{1} << 16, [&](std::string_view chunk) {
                decoder.Feed({reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size()}, write);
            });
            // Has to follow the last chunk: only now is it known that no more input is coming.
            decoder.Finish(write);
            return 0;
        }
        // The compressor needs the whole block: its input is bounded.
        const std::string input = context.ReadInput();
        OrbKit::Utils::LZF lzf;
        write(lzf.CompressBytes({reinterpret_cast<const std::uint8_t*>(input.data()), input.size()}));
    } catch (const OrbKit::Utils::LZFDataError& e) {
        throw CommandError(std::string("corrupt LZF data (") + e.what() + ")");
    } catch (const std::out_of_range& e) {
        throw CommandError(e.what());
    }
    return 0;
}

}  // namespace

// Run is local to this file, as in the other command files, and is reached only through the
// pointer returned here.
CommandGroup MakeLzfCommand() {
    return {"lzf", "LZF compression and decompression", &Run};
}

}  // namespace orbkit_tool
