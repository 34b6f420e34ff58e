/*
 * Builds the md5 command of the toolbox: its run function takes at most one positional text,
 * hashes that text or, without one, the bytes of standard input, and writes the digest with a line
 * feed to the command's output stream.
 */
#include "app/orbkit/Command.h"
#include "app/orbkit/CommandGroups.h"
#include "orbkit/services/OrbSecurity.h"

#include <iostream>

namespace orbkit_tool {

namespace {

constexpr const char* kHelp =
    "usage: orbkit md5 [TEXT]\n\n"
    "Prints the MD5 digest (32 lower-case hex digits) of TEXT, or of the bytes of standard input when no\n"
    "TEXT is given. Use '--' before a TEXT that starts with '-'.\n";

int Run(CommandContext& context) {
    if (context.WantsHelp()) return context.PrintHelp(kHelp);
    const Options options = Options::Parse(context.args, {}, {});
    // An unquoted hello world arrives as two arguments whose original spacing is lost, so it is
    // refused rather than joined and hashed.
    if (options.positional.size() > 1) throw CommandError("md5 takes at most one TEXT (quote it)");
    // Standard input is digested as it comes: any length, little memory.
    context.out << (options.positional.empty() ? OrbKit::OrbSecurity::Md5Sum(context.in)
                                               : OrbKit::OrbSecurity::Md5Sum(options.positional.front()))
                << '\n';
    return 0;
}

}  // namespace

CommandGroup MakeMd5Command() {
    return {"md5", "MD5 digest of a text or of standard input", &Run};
}

}  // namespace orbkit_tool
