// orbkit sheet: reads cells of an online spreadsheet through the spreadsheet reader, and runs the console
// flow that obtains its refresh token.
#include <cstdlib>
#include <memory>

#include "app/orbkit/CommandGroups.h"
#include "engine/core/Engine.h"
#include "orbkit/googleapi/GDocAccessGrant.h"
#include "orbkit/googleapi/GDocHelper.h"
#include "orbkit/googleapi/GoogleApiError.h"
#include "orbkit/googleapi/OrbSpreadsheet.h"
#include "orbkit/googleapi/OrbWorksheet.h"

namespace orbkit_tool {

namespace {

using namespace OrbKit::GoogleAPI;

constexpr const char* kHelp =
    "usage: orbkit sheet --title T --worksheet W (--cell A1 | --row R --col C | --dump) [--config FILE]\n"
    "       orbkit sheet auth [--config FILE]\n\n"
    "Reads an online spreadsheet with the deployment settings of section [googleapi] (client id and\n"
    "secret, refresh token, endpoints; see assets/config/default.toml), from the default configuration,\n"
    "FILE, then CROSSROADS_GOOGLEAPI_* environment variables.\n"
    "  --cell A1         prints the value text of that cell\n"
    "  --row R --col C   the same by row and column (1-based)\n"
    "  --dump            prints every cell as ADDRESS<TAB>VALUE, row by row\n"
    "  auth              the one-time console flow: prints the authorization URL, reads the access code\n"
    "                    from standard input and prints the refresh token to store as\n"
    "                    googleapi.refresh_token\n";

// The reader talks through the engine's web requests: a bare engine (no scene, settings in memory) with
// the deployment settings.
std::unique_ptr<engine::Engine> MakeEngine(const Options& options) {
    engine::EngineConfig config;
    const char* assets = std::getenv("CROSSROADS_ASSETS");
    // A variable that is set but empty counts as unset, so the directory fixed at build time is
    // used in both cases.
    config.assetsDir = assets && *assets ? assets : CROSSROADS_ASSET_DIR;
    if (options.values.contains("--config")) config.userConfigFile = options.values.at("--config");
    config.consoleLog = false;
    return std::make_unique<engine::Engine>(config);
}

uint32_t Positive(const std::string& text, const char* what) {
    // The order matters: stoul runs only once the text is known to be one to nine digits, so it
    // cannot throw. The largest accepted value, 999999999, fits 32 bits, so the cast below loses
    // nothing. "007" gives 7, while "0", "+7" and "-1" are refused.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos ||
        std::stoul(text) == 0)
        throw CommandError(std::string(what) + " needs a whole number from 1");
    return static_cast<uint32_t>(std::stoul(text));
}

int Auth(CommandContext& context) {
    const Options options = Options::Parse(context.args, {"--config"}, {});
    // The variable is not used again but must stay in scope: the settings and the web requests of
    // the next call depend on a living engine.
    auto running = MakeEngine(options);
    GDocAccessGrant::GetRefreshToken(GoogleParams::FromConfig(), context.in, context.out);
    return 0;
}

int Read(CommandContext& context) {
    const Options options = Options::Parse(
        context.args, {"--title", "--worksheet", "--cell", "--row", "--col", "--config"}, {"--dump"});
    const std::string& title = options.Required("--title");
    const std::string& name = options.Required("--worksheet");
    // The flags are added as numbers, with the row and column pair counting once. "--row 2 --col
    // 3" gives 0 + 1 + 0 = 1 and passes; adding --cell gives 2, and no form at all gives 0.
    const int forms =
        options.Has("--cell") + (options.Has("--row") || options.Has("--col")) + options.Has("--dump");
    if (forms != 1) throw CommandError("give exactly one of --cell, --row/--col, --dump (see --help)");
    uint32_t row = 0, col = 0;
    // Either half of the pair enters here, so that a lone --row is caught when --col is required.
    // This happens before the engine is built, so wrong arguments fail without a web request.
    if (options.Has("--row") || options.Has("--col")) {
        row = Positive(options.Required("--row"), "--row");
        col = Positive(options.Required("--col"), "--col");
    }
    auto running = MakeEngine(options);
    auto spreadsheet = GDocHelper::GetSpreadsheet(title, GoogleParams::FromConfig());
    auto worksheet = spreadsheet->GetWorksheet(name);
    // A missing worksheet is a null pointer, unlike a missing spreadsheet, which arrives as an
    // exception that RunSheet translates.
    if (!worksheet) throw CommandError("spreadsheet \"" + title + "\" has no worksheet \"" + name + "\"");
    if (options.Has("--dump")) {
        for (const OrbCell* cell : worksheet->Cells())
            context.out << cell->address << '\t' << cell->value << '\n';
        return 0;
    }
    // Exactly one form was given and the dump has already returned, so without --cell both row and
    // col hold checked numbers rather than their initial zeros.
    const bool found = options.Has("--cell") ? worksheet->HasCell(options.values.at("--cell"))
                                             : worksheet->HasCell(row, col);
    // Testing for the cell first makes a missing one a failure with exit status 1, which a script
    // can tell apart from a cell whose text is empty.
    if (!found) {
        const std::string where = options.Has("--cell") ? options.values.at("--cell")
                                                        : std::to_string(row) + "," + std::to_string(col);
        throw CommandError("no cell at " + where + " of sheet " + name);
    }
    context.out << (options.Has("--cell") ? worksheet->GetStringValue(options.values.at("--cell"))
                                          : worksheet->GetStringValue(row, col))
                << '\n';
    return 0;
}

int RunSheet(CommandContext& context) {
    if (context.WantsHelp()) return context.PrintHelp(kHelp);
    // Errors of the spreadsheet library are rethrown as CommandError with their text kept, the
    // same type the argument checks throw.
    try {
        if (!context.args.empty() && context.args.front() == "auth") {
            // The word is removed so that the option parser sees only what follows it. It is
            // recognised as the first argument only; after an option such as --config the command
            // is treated as a cell read.
            context.args.erase(context.args.begin());
            return Auth(context);
        }
        return Read(context);
    } catch (const SpreadsheetNotFoundError& e) {
        throw CommandError(e.what());
    } catch (const GoogleApiError& e) {
        throw CommandError(e.what());
    }
}

}  // namespace

CommandGroup MakeSheetCommand() {
    return {"sheet", "cells of an online spreadsheet, and its OAuth console flow", RunSheet};
}

}  // namespace orbkit_tool
