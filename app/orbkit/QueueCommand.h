#pragma once
// orbkit queue: prints the tracker's queue file as JSON lines and writes one from such lines.
//
//   orbkit queue dump orbt.bin > events.jsonl
//   orbkit queue write orbt.bin < events.jsonl
//
// One event per line: {"time":1700000000,"action":"level_win","v":["3",null],"level":3,"confVersion":0,
// "appVersion":"1.0.0","persist":true}.
#include <string>

#include "app/orbkit/Command.h"
#include "orbkit/services/TrackItem.h"

namespace orbkit_tool {

CommandGroup MakeQueueCommand();

// One event as a JSON line (without the line feed).
std::string QueueItemToJson(const OrbKit::TrackItem& item);
// The event of one JSON line; CommandError naming what is wrong. "persist" may be left out (true).
OrbKit::TrackItem QueueItemFromJson(const std::string& line);

}  // namespace orbkit_tool
