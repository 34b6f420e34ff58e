// orbkit: the framework's command-line toolbox. Reads standard input, writes standard output; exit status
// 0 on success, 1 with one line on standard error otherwise.
#include <iostream>
#include <string>
#include <vector>

#include "app/orbkit/CommandGroups.h"
#include "engine/core/Log.h"

namespace {

using orbkit_tool::CommandContext;
using orbkit_tool::CommandGroup;

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid. Its order is also the order of the help text.
const std::vector<CommandGroup>& Groups() {
#define ORBKIT_LIST_GROUP(Name) orbkit_tool::Make##Name##Command(),
    // Each name in the macro list becomes a call followed by a comma: Md5 turns into
    // orbkit_tool::MakeMd5Command(). The comma left after the last one is allowed in a braced
    // list.
    static const std::vector<CommandGroup> groups = {ORBKIT_COMMAND_GROUPS(ORBKIT_LIST_GROUP)};
#undef ORBKIT_LIST_GROUP
    return groups;
}

void PrintUsage(std::ostream& out) {
    out << "usage: orbkit <command> [arguments]\n\n"
           "The OrbKit framework's toolbox: reads standard input, writes standard output.\n\ncommands:\n";
    for (const CommandGroup& group : Groups()) {
        std::string name = group.name;
        // Pads the name to a column of ten characters; a longer name would be cut in the listing.
        name.resize(10, ' ');
        out << "  " << name << group.summary << '\n';
    }
    out << "\nRun 'orbkit <command> --help' for the options of a command.\n";
}

}  // namespace

int main(int argc, char** argv) {
    // This has to come before the first use of the standard streams, since its effect after input
    // or output is not guaranteed.
    std::ios::sync_with_stdio(false);
    // The library's own log lines would add to the one line of error text this tool promises.
    engine::Log::SetConsoleEnabled(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.empty()) throw orbkit_tool::CommandError("missing command (see orbkit --help)");
        if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
            PrintUsage(std::cout);
            return 0;
        }
        for (const CommandGroup& group : Groups()) {
            if (args[0] != group.name) continue;
            CommandContext context{{args.begin() + 1, args.end()}, std::cin, std::cout};
            const int status = group.run(context);
            // Output may still sit in the buffer, and a full disk shows only once it is written.
            // Flushing before the test turns such a loss into exit status 1.
            std::cout.flush();
            if (!std::cout) throw orbkit_tool::CommandError("cannot write standard output");
            return status;
        }
        throw orbkit_tool::CommandError("unknown command '" + args[0] + "' (see orbkit --help)");
    } catch (const orbkit_tool::CommandError& e) {
        // Output produced before the failure is pushed out first, so it precedes the error line
        // when both streams go to one terminal.
        std::cout.flush();
        std::cerr << "orbkit: " << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "orbkit: " << e.what() << '\n';
        return 1;
    }
}
