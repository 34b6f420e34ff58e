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
    if (options.positional.size() > 1) throw CommandError("md5 takes at most one TEXT (quote it)");
    const std::string data = options.positional.empty() ? context.ReadInput() : options.positional.front();
    context.out << OrbKit::OrbSecurity::Md5Sum(data) << '\n';
    return 0;
}

}  // namespace

CommandGroup MakeMd5Command() {
    return {"md5", "MD5 digest of a text or of standard input", &Run};
}

}  // namespace orbkit_tool
