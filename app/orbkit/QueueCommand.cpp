/*
 * Converts between the tracker's binary queue file and JSON lines, one event per line. Dumping
 * reads and decodes the whole file, then turns each event into a line; writing parses every line
 * into an event and collects them all before the file is touched. The two event conversions are
 * mirror images, so dumped lines can be fed back to the writer. Problems travel as CommandError,
 * to which the writer adds the number of the offending line.
 */
#include "app/orbkit/QueueCommand.h"

#include <climits>
#include <iostream>
#include <sstream>

#include "app/orbkit/CommandGroups.h"
#include "engine/files/SafeFile.h"
#include "engine/serialization/NrbfReader.h"
#include "orbkit/services/TrackQueueFile.h"
#include "orbkit/utils/OrbJSON.h"

namespace orbkit_tool {

namespace {

using OrbKit::TrackItem;
using OrbKit::TrackQueueFile;
using OrbKit::Utils::OrbJSON;
using OrbKit::Utils::OrbJSONObject;
using OrbKit::Utils::OrbJSONObjectPtr;

constexpr const char* kGroupUsage = "orbkit queue dump|write FILE";

constexpr const char* kHelp =
    "usage: orbkit queue dump FILE\n"
    "       orbkit queue write FILE\n\n"
    "The event tracker's queue file (orbt.bin in the game's data folder).\n"
    "  dump    prints its events, one JSON object per line, in queue order\n"
    "  write   writes FILE from such lines on standard input (replacing it atomically)\n\n"
    "A line: "
    "{\"time\":1700000000,\"action\":\"level_win\",\"v\":[\"3\",null],\"level\":3,\"confVersion\":0,\n"
    "         \"appVersion\":\"1.0.0\",\"persist\":true}\n"
    "time, level and confVersion are 32-bit integers; v holds strings or null; persist may be left out.\n";

constexpr const char* kDumpHelp =
    "usage: orbkit queue dump FILE\n\n"
    "Prints the events of the tracker's queue file FILE as JSON lines (time, action, v, level, confVersion,\n"
    "appVersion, persist).\n";

constexpr const char* kWriteHelp =
    "usage: orbkit queue write FILE < events.jsonl\n\n"
    "Writes the tracker's queue file FILE from JSON lines on standard input (blank lines are skipped);\n"
    "the file is replaced atomically, and only when every line is a valid event.\n";

std::string TakeFile(CommandContext& context) {
    const Options options = Options::Parse(context.args, {}, {});
    if (options.positional.size() != 1)
        throw CommandError(std::string("expected one FILE; usage: ") + kGroupUsage);
    return options.positional.front();
}

int Dump(CommandContext& context) {
    if (context.WantsHelp()) return context.PrintHelp(kDumpHelp);
    const std::string path = TakeFile(context);
    std::string error;
    // The read is capped at the NRBF reader's default file size limit, taken from a temporary
    // limits object. The error text is shared with the decoding step below, and each step is
    // checked before the next one runs.
    const auto bytes = engine::SafeFile::Read(path, engine::NrbfReadLimits{}.maxFileBytes, &error);
    if (!bytes) throw CommandError("cannot read the queue file: " + error);
    const auto items = TrackQueueFile::Decode(*bytes, &error);
    if (!items) throw CommandError(path + " is not a tracker queue file: " + error);
    // The whole file has been decoded by now, so a damaged queue ends in an error without a
    // partial listing before it.
    for (const TrackItem& item : *items) context.out << QueueItemToJson(item) << '\n';
    return 0;
}

int Write(CommandContext& context) {
    if (context.WantsHelp()) return context.PrintHelp(kWriteHelp);
    const std::string path = TakeFile(context);
    std::istringstream lines(context.ReadInput());
    std::vector<TrackItem> items;
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // The carriage return is in the set because getline leaves it on lines that end in CR LF;
        // an empty line of such a file would otherwise be parsed as JSON and fail.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            items.push_back(QueueItemFromJson(line));
        } catch (const CommandError& e) {
            throw CommandError("line " + std::to_string(number) + ": " + e.what());
        }
    }
    std::string error;
    // Reached only when every line has parsed, so a bad line leaves an existing file as it was.
    // Input without events gives an empty list, which is still passed on to be written.
    if (!TrackQueueFile::Write(path, items, &error)) throw CommandError(error);
    return 0;
}

int Run(CommandContext& context) {
    // Only the first argument is tested here, so in "queue dump --help" the flag is left for the
    // subcommand, which prints its own help.
    if (!context.args.empty() && (context.args.front() == "--help" || context.args.front() == "-h"))
        return context.PrintHelp(kHelp);
    const std::string action = context.TakeSubcommand(kGroupUsage);
    if (action == "dump") return Dump(context);
    if (action == "write") return Write(context);
    throw CommandError("unknown queue subcommand '" + action + "'; usage: " + kGroupUsage);
}

// Fetches a required member and checks its kind, so callers may use the result without a null
// test. A member that is absent and one that is JSON null both come back as a null pointer, hence
// the single message for the two. The last parameter completes the sentence after "is not" and so
// carries its own article.
OrbJSONObjectPtr Member(const OrbJSONObject& object, const char* key, OrbJSONObject::Kind kind,
                        const char* what) {
    OrbJSONObjectPtr value = object.Get(key);
    if (!value) throw CommandError(std::string("\"") + key + "\" is missing or null");
    if (value->kind() != kind) throw CommandError(std::string("\"") + key + "\" is not " + what);
    return value;
}

int32_t Int32Member(const OrbJSONObject& object, const char* key) {
    const int64_t value = Member(object, key, OrbJSONObject::Kind::Int, "an integer")->l();
    // The range is tested on the 64-bit value, before narrowing: 2147483647 passes, while
    // 2147483648 is refused instead of turning into a negative number.
    if (value < INT32_MIN || value > INT32_MAX)
        throw CommandError(std::string("\"") + key + "\" is out of range");
    return static_cast<int32_t>(value);
}

}  // namespace

std::string QueueItemToJson(const TrackItem& item) {
    OrbJSONObjectPtr o = OrbJSONObject::CreateDict();
    o->Set("time", item.time);
    o->Set("action", item.action);
    OrbJSONObjectPtr v = OrbJSONObject::CreateList();
    // An entry without a value becomes a null pointer in the list, which the reading side turns
    // back into an empty optional. A null entry and an empty string therefore stay distinct.
    for (const auto& value : item.v) {
        if (value)
            v->Add(*value);
        else
            v->Add(OrbJSONObjectPtr());
    }
    o->Set("v", v);
    o->Set("level", item.level);
    o->Set("confVersion", item.confVersion);
    o->Set("appVersion", item.appVersion);
    o->Set("persist", item.persist);
    return OrbJSON::Serialize(o);
}

TrackItem QueueItemFromJson(const std::string& line) {
    std::string error;
    const auto parsed = OrbJSON::TryDeserialize(line, &error);
    if (!parsed) throw CommandError("invalid JSON: " + error);
    // Valid JSON can still hold no object: the outer optional reports syntax errors, while the
    // pointer inside it may itself be null. Both must be tested before the reference below is
    // taken.
    if (!*parsed || !(*parsed)->isDict()) throw CommandError("not a JSON object");
    const OrbJSONObject& o = **parsed;
    TrackItem item;
    item.time = Int32Member(o, "time");
    item.action = Member(o, "action", OrbJSONObject::Kind::String, "a string")->s();
    const OrbJSONObjectPtr v = Member(o, "v", OrbJSONObject::Kind::List, "an array");
    for (int i = 0; i < v->count(); ++i) {
        const OrbJSONObjectPtr value = v->Get(i);
        if (!value) {
            item.v.emplace_back(std::nullopt);
        } else if (value->kind() == OrbJSONObject::Kind::String) {
            item.v.emplace_back(value->s());
        } else {
            throw CommandError("\"v\" holds something other than strings and null");
        }
    }
    item.level = Int32Member(o, "level");
    item.confVersion = Int32Member(o, "confVersion");
    item.appVersion = Member(o, "appVersion", OrbJSONObject::Kind::String, "a string")->s();
    // A null "persist" looks the same as an absent one here, so both keep the default of
    // TrackItem; another value must be a boolean.
    if (o.Get("persist")) item.persist = Member(o, "persist", OrbJSONObject::Kind::Bool, "a boolean")->b();
    // Without this check a misspelt "persist" would be ignored and the default used silently. The
    // required members need no such help, since a misspelling of theirs already shows up as a
    // missing member. A new field has to be added to this list as well as to the two conversions.
    for (const auto& [key, value] : *o.dict()) {
        (void)value;
        if (key != "time" && key != "action" && key != "v" && key != "level" && key != "confVersion" &&
            key != "appVersion" && key != "persist")
            throw CommandError("unknown member \"" + key + "\"");
    }
    return item;
}

CommandGroup MakeQueueCommand() {
    return {"queue", "print or write the event tracker's queue file as JSON lines", &Run};
}

}  // namespace orbkit_tool
