/*
 * Reads JSON text from standard input and writes it back in the library's own compact form. Run
 * settles the help, the subcommand and stray arguments before it touches the input, so a wrong
 * command line fails without waiting for data. The whole value is read before anything is written.
 */
#include <iostream>

#include "app/orbkit/Command.h"
#include "app/orbkit/CommandGroups.h"
#include "orbkit/utils/OrbJSON.h"

namespace orbkit_tool {

namespace {

constexpr const char* kGroupUsage = "orbkit json parse";

constexpr const char* kHelp =
    "usage: orbkit json parse\n\n"
    "  parse   reads standard input with the framework's JSON reader (comments, optional commas, ...)\n"
    "          and writes the value back with its writer as one line of compact JSON\n";

constexpr const char* kParseHelp =
    "usage: orbkit json parse\n\n"
    "Reads standard input with the framework's forgiving JSON reader and writes the value back as compact\n"
    "JSON. Text that reads as nothing (blank text, an unclosed container) is written as null. At most\n"
    "64 MiB of input (the tree it reads into takes many times that).\n";

int Run(CommandContext& context) {
    // Only a leading help option shows the group's text; "parse --help" gets the longer one below.
    // This has to precede TakeSubcommand, which would take "--help" for the action.
    if (!context.args.empty() && (context.args.front() == "--help" || context.args.front() == "-h")) {
        return context.PrintHelp(kHelp);
    }
    const std::string action = context.TakeSubcommand(kGroupUsage);
    if (action != "parse")
        throw CommandError("unknown json subcommand '" + action + "'; usage: " + kGroupUsage);
    if (context.WantsHelp()) return context.PrintHelp(kParseHelp);
    // With both name sets empty, any option is refused as unknown.
    const Options options = Options::Parse(context.args, {}, {});
    if (!options.positional.empty())
        throw CommandError("unexpected argument '" + options.positional.front() + "'");
    const std::string input = context.ReadInput();
    std::string error;
    const std::optional<OrbKit::Utils::OrbJSONObjectPtr> value =
        OrbKit::Utils::OrbJSON::TryDeserialize(input, &error);
    // An empty optional means the reader failed; text that merely reads as nothing goes on to be
    // written as null.
    if (!value) throw CommandError("invalid JSON: " + error);
    context.out << OrbKit::Utils::OrbJSON::Serialize(*value) << '\n';
    return 0;
}

}  // namespace

CommandGroup MakeJsonCommand() {
    return {"json", "read and rewrite JSON with the framework's reader and writer", &Run};
}

}  // namespace orbkit_tool
