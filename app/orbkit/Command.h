#pragma once
// The shared shape of orbkit's subcommand groups: each group gets its arguments (after the group name)
// and the three standard streams, and returns the exit status. A group reports a failure by throwing
// CommandError with one line of text; main prints it as "orbkit: <text>" and exits with status 1.
//
//   int RunMd5(CommandContext& context) {
//       if (context.WantsHelp()) return context.PrintHelp(kMd5Help);
//       context.out << OrbKit::OrbSecurity::Md5Sum(context.ReadInput()) << '\n';
//       return 0;
//   }
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orbkit_tool {

class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandContext {
    std::vector<std::string> args;  // after the group (and subcommand) name
    std::istream& in;
    std::ostream& out;

    bool WantsHelp() const;
    int PrintHelp(const char* text) const;
    // All of standard input, as bytes; CommandError beyond maxBytes (commands that need their whole input
    // in memory read at most this much; the others stream).
    static constexpr std::size_t kMaxInputBytes = std::size_t{64} << 20;
    std::string ReadInput(std::size_t maxBytes = kMaxInputBytes) const;
    // Standard input in pieces of at most chunkBytes, as they come.
    void ForEachInputChunk(std::size_t chunkBytes, const std::function<void(std::string_view)>& take) const;
    // The next argument as a subcommand name, removed from args; CommandError when it is missing.
    std::string TakeSubcommand(const char* groupUsage);
};

// Options of one command: "--name VALUE" (or "--name=VALUE") for value options, "--name" for flags,
// everything else positional ("--" ends the options). Unknown options are a CommandError.
struct Options {
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
    std::vector<std::string> positional;

    static Options Parse(const std::vector<std::string>& args, const std::set<std::string>& valueNames,
                         const std::set<std::string>& flagNames);
    bool Has(const std::string& name) const { return values.contains(name) || flags.contains(name); }
    const std::string& Required(const std::string& name) const;
};

struct CommandGroup {
    const char* name;
    const char* summary;  // one line for `orbkit --help`
    int (*run)(CommandContext& context);
};

}  // namespace orbkit_tool
