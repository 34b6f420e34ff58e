/*
 * Gives the subcommand groups their common handling of arguments and standard input. A group with
 * subcommands first takes the name off args, then checks for help, and only then parses what is
 * left, since Parse treats a help option as unknown. Input is read in chunks, and ReadInput is
 * built on the same loop with a size limit added.
 */
#include "app/orbkit/Command.h"

#include <iostream>
#include <istream>
#include <ostream>

namespace orbkit_tool {

// Looks at every argument before "--", including one that would be an option's value: "--grid
// --help" asks for help.
bool CommandContext::WantsHelp() const {
    for (const std::string& arg : args) {
        if (arg == "--") return false;
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

int CommandContext::PrintHelp(const char* text) const {
    out << text;
    return 0;
}

std::string CommandContext::ReadInput(std::size_t maxBytes) const {
    std::string bytes;
    ForEachInputChunk(std::size_t{1} << 16, [&](std::string_view chunk) {
        // bytes never grows past maxBytes, so the subtraction can't wrap. The check runs before
        // the append, which keeps an oversized input from being stored.
        if (chunk.size() > maxBytes - bytes.size())
            throw CommandError("standard input is larger than " + std::to_string(maxBytes >> 20) +
                               " MiB, the most this command reads");
        bytes.append(chunk);
    });
    return bytes;
}

// The view passed to take points into a buffer that the next read overwrites, so take must copy
// what it wants to keep. chunkBytes must be above 0, as an empty read never reaches the end of the
// stream.
void CommandContext::ForEachInputChunk(std::size_t chunkBytes,
                                       const std::function<void(std::string_view)>& take) const {
    std::string chunk(chunkBytes, '\0');
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The last read usually comes up short and sets the fail state, yet gcount still tells how
        // many bytes arrived.
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > 0) take(std::string_view(chunk.data(), got));
    }
    if (in.bad()) throw CommandError("cannot read standard input");
}

std::string CommandContext::TakeSubcommand(const char* groupUsage) {
    if (args.empty()) throw CommandError(std::string("missing subcommand; usage: ") + groupUsage);
    std::string name = args.front();
    args.erase(args.begin());
    return name;
}

Options Options::Parse(const std::vector<std::string>& args, const std::set<std::string>& valueNames,
                       const std::set<std::string>& flagNames) {
    Options options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument count as positional.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            options.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (valueNames.contains(name)) {
            if (equals != std::string::npos) {
                options.values[name] = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like, so "--from -3,4" works. When
                // an option is repeated, the last value wins.
                options.values[name] = args[++i];
            } else {
                throw CommandError("option " + name + " needs a value");
            }
        } else if (flagNames.contains(name) && equals == std::string::npos) {
            options.flags.insert(name);
        } else {
            throw CommandError("unknown option " + arg);
        }
    }
    return options;
}

// The reference points into values and lasts only as long as this Options does. An empty value, as
// in "--grid=", counts as given.
const std::string& Options::Required(const std::string& name) const {
    const auto found = values.find(name);
    if (found == values.end()) throw CommandError("missing option " + name);
    return found->second;
}

}  // namespace orbkit_tool
