#pragma once
// Every subcommand group of orbkit, one line each. Group Foo lives in FooCommand.cpp, which defines
// `orbkit_tool::CommandGroup orbkit_tool::MakeFooCommand()`; adding a group is one line here.
#include "app/orbkit/Command.h"

#define ORBKIT_COMMAND_GROUPS(GROUP) \
    GROUP(Md5)                       \
    GROUP(Xxtea)                     \
    GROUP(Lzf)                       \
    GROUP(Json)                      \
    GROUP(Astar)                     \
    GROUP(Queue)                     \
    GROUP(Sheet)

namespace orbkit_tool {

#define ORBKIT_DECLARE_GROUP(Name) CommandGroup Make##Name##Command();
ORBKIT_COMMAND_GROUPS(ORBKIT_DECLARE_GROUP)
#undef ORBKIT_DECLARE_GROUP

}  // namespace orbkit_tool
