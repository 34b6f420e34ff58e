/*
 * Checks a level from its scene file, without playing it, and reports with file, line and column
 * what is wrong: dangling ids, timelines without length, choices without buttons or captions, dead
 * ends and endless chains. Checker::Run first lists the scene's objects as numbered nodes, and the
 * later steps name objects by that number. Timelines are read by the engine's own reader with
 * Checker as its context, where detached placeholders stand in for scene objects. From each
 * timeline only its length and the objects it leaves shown or hidden are kept, and the walk
 * through the choices is played on those alone. LevelsInBuild supplies level names, CheckLevel
 * checks one.
 */
#include "tools/levelcheck/LevelCheck.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/core/ComponentBinder.h"
#include "engine/core/DataValue.h"
#include "engine/core/GameObject.h"
#include "engine/data/DataParser.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/Resources.h"
#include "engine/timeline/Timeline.h"
#include "engine/timeline/TimelineTracks.h"
#include "game/levellist/LevelList.h"

namespace levelcheck {

using engine::DataValue;

// Run also uses this text to recognise duplicates, so the same message at two places stays two
// problems.
std::string Problem::Text() const {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

namespace {

// The numbers a scene file may give as winState; ReadEntries accepts the names as well.
constexpr int kWinStateNone = 0, kWinStateWin = 1, kWinStateLose = 2;
// A level is a handful of steps; far more distinct stages than this means the choices loop or explode.
constexpr size_t kMaxStages = 4096;
constexpr const char* kCaptionTable = "localization/commontext/English_local.json";

// An object of the scene file.
struct Node {
    std::string name;
    std::string id;
    // Index into the checker's node list, -1 for a root. Parents are listed before their children,
    // so it is smaller than the node's own index.
    int parent = -1;
    bool active = true;
    // Points into the checker's expanded copy of the objects, which must not change once nodes
    // exist.
    const DataValue* value = nullptr;
};

struct Button {
    int node = -1;
    std::string msg;
    // The msg value in the file, where problems with this button are reported.
    const DataValue* at = nullptr;
};

// What a timeline does that the walk through the level needs: how long it lasts and which objects it
// leaves shown or hidden at its end.
struct TimelineInfo {
    double duration = 0;
    // Node index and whether it is active, in track order; when two tracks steer the same object
    // the later one decides.
    std::vector<std::pair<int, bool>> activeAtEnd;
};

struct Entry {
    std::string key;
    const DataValue* at = nullptr;  // the entry's timelineKey (where its problems are reported)
    // Like nextDir, the index of the node that carries the TimelinePlayer, or -1 for none.
    int director = -1;
    int nextDir = -1;
    int winState = kWinStateNone;
};

// Accepts null and values that are not objects, so lookups can be nested and the result tested
// once at the end.
const DataValue* Member(const DataValue* v, std::string_view key) {
    return v && v->IsObject() ? v->Get(key) : nullptr;
}

std::string Describe(const std::vector<std::string>& path) {
    if (path.empty()) return "the opening timeline";
    std::string s;
    for (const auto& k : path) s += (s.empty() ? "'" : " > '") + k + "'";
    return s;
}

// Made for one level and one call of Run, which adds to the members without clearing them and
// moves the problems out at the end.
class Checker final : public engine::DataContext {
public:
    Checker(const std::string& level, bool load) : level_(level), sceneFile_(level + ".scene"), load_(load) {}

    ~Checker() override {
        // The placeholders were created detached from any scene, so the checker destroys them
        // itself.
        for (auto& [node, obj] : placeholders_)
            if (obj) engine::Object::Destroy(obj.get());
    }

    std::vector<Problem> Run() {
        // Tested before the path is joined to the assets folder, so nothing outside that folder is
        // opened.
        if (!engine::Resources::IsSafePath(level_)) {
            problems_.push_back({sceneFile_, 0, 0, "not a level path inside the assets folder"});
            return problems_;
        }
        std::string error;
        auto doc = engine::DataParser::ParseFile(engine::Resources::AssetsDir() + "/" + sceneFile_,
                                                 sceneFile_, error);
        if (!doc) {
            problems_.push_back(FromParserError(error, sceneFile_));
            return problems_;
        }
        scene_ = std::move(*doc);
        // Error names this file; ReadLinked exchanges it while a timeline file is being read.
        file_ = sceneFile_;
        // Asks the engine's own builder as well. Its complaints come as plain text and are split
        // back into file, line, column and message.
        if (load_) {
            std::vector<std::string> errors;
            engine::ObjectBuilder::CheckScene(engine::Resources::AssetsDir() + "/" + sceneFile_, sceneFile_,
                                              &errors);
            for (const std::string& e : errors) problems_.push_back(FromBuilderError(e));
        }
        const DataValue* objects = Member(&scene_, "objects");
        if (!objects || !objects->IsArray()) {
            Error(scene_, "a scene file needs \"objects\": [...]");
            return problems_;
        }
        // Template instances written out: the buttons, captions and players inside them count as the scene's.
        expanded_ = *objects;
        // Expansion is finished for the whole list before Collect takes pointers into it;
        // replacing an element later would leave those pointers dangling.
        for (DataValue& o : expanded_.items) o = engine::ObjectBuilder::ExpandTemplates(o);
        for (const DataValue& o : expanded_.items) Collect(o, -1);
        // Searches the objects as the file writes them, yet compares with ids collected from the
        // expanded ones, so an id that a template brings in counts as known.
        CheckReferences(*objects);
        // The order is needed: ReadDirector looks up the players, and the buttons and the walk
        // look up the director's entries.
        ReadPlayers();
        ReadDirector();
        CheckCaptions();
        if (director_) {
            CheckButtons();
            Walk();
        }
        std::set<std::string> seen;
        std::vector<Problem> unique;
        // Different steps can find the same fault, for instance the builder and this checker. The
        // first report is kept and the order stays.
        for (auto& p : problems_)
            if (seen.insert(p.Text()).second) unique.push_back(std::move(p));
        return unique;
    }

    // The keys of the first winning path the walk found.
    const std::vector<std::string>& winningPath() const { return winningPath_; }

    // DataContext: how timelines are read.
    void Error(const DataValue& at, const std::string& message) override {
        problems_.push_back({file_, at.line, at.column, message});
    }
    // The value passed in must have a "ref" member. For an unknown id assign is not called, so the
    // target stays as it was. Otherwise it gets a placeholder, which ReadTimeline later maps back
    // to the node.
    void ResolveObject(const DataValue& reference, std::function<void(engine::GameObject*)> assign) override {
        const DataValue* id = reference.Get("ref");
        auto it = ids_.find(id->text);
        if (it == ids_.end()) return Error(*id, "dangling reference '" + id->text + "'");
        assign(Placeholder(it->second));
    }
    std::shared_ptr<void> LoadAsset(std::type_index type, const DataValue& at,
                                    const std::string& path) override {
        auto asset = engine::Resources::LoadUntyped(type, path);
        if (!asset) Error(at, "cannot load resource '" + path + "'");
        return asset;
    }
    bool ReadLinked(const DataValue& at, const std::string& path, const std::string& extension,
                    const std::function<void(const DataValue&)>& read) override {
        const std::string origin = path + extension;
        if (!engine::Resources::IsSafePath(path)) {
            Error(at, "'" + origin + "' is not inside the assets folder");
            return false;
        }
        std::string error;
        auto doc =
            engine::DataParser::ParseFile(engine::Resources::AssetsDir() + "/" + origin, origin, error);
        if (!doc) {
            // The parser reads regular files only: a named pipe or a link to a device there is named as
            // such, not as missing (and never waited on).
            std::error_code ec;
            if (!std::filesystem::exists(
                    std::filesystem::symlink_status(engine::Resources::AssetsDir() + "/" + origin, ec)))
                Error(at, "cannot find '" + origin + "'");
            else
                problems_.push_back(FromParserError(error, origin));
            return false;
        }
        // While read runs, errors are placed in the linked file; the outer name is put back
        // afterwards.
        std::string outer = std::exchange(file_, origin);
        // Kept in a member because ReadTimeline still needs the document's positions after the
        // read is over.
        linkedDoc_ = *doc;
        read(linkedDoc_);
        // Set only on success, which is how ReadTimeline tells a file that was read from one that
        // failed.
        linkedFile_ = file_;
        file_ = std::move(outer);
        return true;
    }

private:
    // "file:line:column: message" from the builder, taken apart again.
    static Problem FromBuilderError(const std::string& error) {
        // The file name is taken to be what precedes the first colon; without a colon the whole
        // text becomes the message.
        const size_t colon = error.find(':');
        return FromParserError(error, colon == std::string::npos ? std::string() : error.substr(0, colon));
    }
    // "file:line:column: message" from the parser, taken apart again.
    static Problem FromParserError(const std::string& error, const std::string& file) {
        Problem p{file, 0, 0, error};
        if (error.rfind(file + ": ", 0) == 0) p.message = error.substr(file.size() + 2);  // no position
        if (error.rfind(file + ":", 0) == 0) {
            size_t a = file.size() + 1, b = error.find(':', a),
                   c = b == std::string::npos ? b : error.find(':', b + 1);
            if (c != std::string::npos) {
                p.line = std::atoi(error.substr(a, b - a).c_str());
                p.column = std::atoi(error.substr(b + 1, c - b - 1).c_str());
                p.message = error.substr(c + 1 + (error.size() > c + 1 && error[c + 1] == ' ' ? 1 : 0));
            }
        }
        return p;
    }

    void Collect(const DataValue& o, int parent) {
        if (!o.IsObject()) return Error(o, "expected an object");
        Node n;
        n.parent = parent;
        n.value = &o;
        if (const DataValue* name = o.Get("name"); name && name->IsString()) n.name = name->text;
        if (const DataValue* active = o.Get("active"); active && active->IsBool()) n.active = active->boolean;
        // The index is fixed before the recursion, and the node is stored before its children,
        // because they record it as their parent.
        const int index = static_cast<int>(nodes_.size());
        if (const DataValue* id = o.Get("id")) {
            if (!id->IsString())
                Error(*id, "expected an id string");
            else if (!ids_.emplace(id->text, index).second)
                Error(*id, "id '" + id->text + "' given twice");
            else
                n.id = id->text;
        }
        nodes_.push_back(std::move(n));
        if (const DataValue* children = o.Get("children"); children && children->IsArray())
            for (const DataValue& c : children->items) Collect(c, index);
    }

    // Components of a node with their type name.
    template <typename F>
    void ForEachComponent(int node, F&& f) {
        const DataValue* comps = Member(nodes_[node].value, "components");
        if (!comps || !comps->IsArray()) return;
        // Entries without a type string are passed over. The callback gets null when a component
        // has no fields, which Member accepts.
        for (const DataValue& c : comps->items) {
            const DataValue* type = Member(&c, "type");
            if (type && type->IsString()) f(type->text, c, Member(&c, "fields"));
        }
    }
    bool HasComponent(int node, const std::string& type) {
        bool found = false;
        ForEachComponent(
            node, [&](const std::string& t, const DataValue&, const DataValue*) { found |= t == type; });
        return found;
    }

    // Every {"ref": id} of the scene file names one of its ids (timelines are checked when they are read).
    void CheckReferences(const DataValue& v, bool inPlayer = false) {
        if (v.IsObject()) {
            const DataValue* ref = v.Get("ref");
            if (ref && ref->IsString() && !ids_.count(ref->text))
                Error(*ref, "dangling reference '" + ref->text + "'");
            const DataValue* type = v.Get("type");
            const bool player = type && type->IsString() && type->text == "TimelinePlayer";
            // Skips just the timeline field of a TimelinePlayer. The component sets the flag for
            // its members, its fields object hands it no further than one level, and there the key
            // timeline is left out; references in the player's other fields are still checked.
            for (const auto& [key, member] : v.members)
                if (!(inPlayer && key == "timeline"))
                    CheckReferences(member, player || (inPlayer && key == "fields"));
        } else if (v.IsArray()) {
            for (const DataValue& item : v.items) CheckReferences(item);
        }
    }

    // Created on first use and then reused, so tracks that name the same object get the same
    // pointer; byObject_ is the way back from pointer to node.
    engine::GameObject* Placeholder(int node) {
        auto& obj = placeholders_[node];
        if (!obj) {
            obj = engine::GameObject::CreateDetached(nodes_[node].name);
            byObject_[obj.get()] = node;
        }
        return obj.get();
    }

    void ReadPlayers() {
        for (int n = 0; n < static_cast<int>(nodes_.size()); ++n) {
            ForEachComponent(n, [&](const std::string& type, const DataValue& comp, const DataValue* fields) {
                if (type != "TimelinePlayer") return;
                Player p;
                p.at = &comp;
                const DataValue* awake = Member(fields, "playOnAwake");
                // A player starts by itself unless the file says false: a missing field, or one
                // that is no boolean, counts as true.
                p.playOnAwake = !awake || !awake->IsBool() || awake->boolean;
                p.info = ReadTimeline(n, comp, Member(fields, "timeline"));
                players_[n] = std::move(p);
            });
        }
    }

    TimelineInfo ReadTimeline(int node, const DataValue& comp, const DataValue* field) {
        TimelineInfo info;
        if (!field) {
            Error(comp, "this TimelinePlayer has no timeline");
            return info;
        }
        engine::Timeline timeline;
        // Cleared before the read, so that a name in it afterwards can only come from this
        // timeline.
        linkedFile_.clear();
        engine::Timeline::Read(timeline, *field, *this);
        info.duration = timeline.Duration();
        const bool linked = field->IsString();
        if (linked && linkedFile_.empty()) return info;  // the file is missing or broken: already said
        // Written as a negation so that a duration that is not a number is caught too.
        if (!(info.duration > 0)) {
            const DataValue& doc = linked ? linkedDoc_ : *field;
            const DataValue* duration = Member(&doc, "duration");
            // Reported at the duration value if there is one, otherwise at the start of the
            // timeline, in the linked file or in the scene, whichever holds it.
            problems_.push_back({linked ? linkedFile_ : file_, (duration ? *duration : doc).line,
                                 (duration ? *duration : doc).column,
                                 "the timeline lasts no time: give it a positive \"duration\""});
        }
        for (const auto& track : timeline.tracks) {
            const auto* activation = dynamic_cast<const engine::ActivationTrack*>(track.get());
            if (!activation) continue;
            // A track without a target acts on the object that carries the player.
            int target = node;
            if (activation->target) {
                auto it = byObject_.find(activation->target.get());
                if (it == byObject_.end()) continue;
                target = it->second;
            }
            // Asked at the very end of the timeline, because the walk needs only the state it
            // leaves behind.
            info.activeAtEnd.emplace_back(target, activation->IsActiveAt(info.duration, info.duration));
        }
        return info;
    }

    // The TimelinePlayer a reference field names; -1 when it is absent, null or names nothing.
    int PlayerOf(const DataValue* v, const std::string& what) {
        if (!v || v->IsNull()) return -1;
        const DataValue* ref = Member(v, "ref");
        if (!ref || !ref->IsString()) {
            Error(*v, "expected a reference {\"ref\": \"id\"} to the " + what);
            return -1;
        }
        auto it = ids_.find(ref->text);
        if (it == ids_.end()) return -1;  // reported as dangling
        // The id exists but its object carries no player, which is a different mistake from a
        // dangling id and gets its own message.
        if (!players_.count(it->second)) {
            Error(*ref, "'" + ref->text + "' has no TimelinePlayer (the " + what + ")");
            return -1;
        }
        return it->second;
    }

    void ReadDirector() {
        for (int n = 0; n < static_cast<int>(nodes_.size()); ++n) {
            ForEachComponent(n, [&](const std::string& type, const DataValue& comp, const DataValue* fields) {
                if (type != "TimeLineMgr") return;
                // Only the first manager is read; a further one is reported and its entries are
                // ignored.
                if (director_) return Error(comp, "a second TimeLineMgr: a level has one");
                director_ = &comp;
                ReadEntries(comp, fields);
            });
        }
        if (!director_) Error(scene_, "no TimeLineMgr in the scene: nothing would play the choices");
    }

    void ReadEntries(const DataValue& comp, const DataValue* fields) {
        const DataValue* first = Member(fields, "fistDir");
        opening_ = PlayerOf(first, "opening timeline");
        // Where problems of the walk as a whole are reported: the opening reference, or the
        // component when that is missing.
        openingAt_ = first ? first : &comp;
        if (!first || first->IsNull()) Error(comp, "no opening timeline: set \"fistDir\"");
        std::map<std::string, const DataValue*> keys;
        const DataValue* datas = Member(fields, "_datas");
        if (!datas || !datas->IsArray() || datas->items.empty())
            return Error(fields ? *fields : comp, "no choices: \"_datas\" is empty");
        for (const DataValue& d : datas->items) {
            Entry e;
            const DataValue* key = Member(&d, "timelineKey");
            if (!key || !key->IsString() || key->text.empty()) {
                Error(d, "a choice needs a \"timelineKey\"");
                continue;
            }
            e.key = key->text;
            e.at = key;
            // The first entry with a key stays in force; the repeated one is reported with the
            // first one's line and dropped.
            if (auto [it, fresh] = keys.emplace(e.key, key); !fresh) {
                Error(*key, "choice key '" + e.key + "' given twice (first at line " +
                                std::to_string(it->second->line) + ")");
                continue;
            }
            const DataValue* dir = Member(&d, "director");
            e.director = PlayerOf(dir, "timeline of '" + e.key + "'");
            if (!dir || dir->IsNull()) Error(*key, "choice '" + e.key + "' has no timeline (\"director\")");
            e.nextDir = PlayerOf(Member(&d, "nextDir"), "follow-up of '" + e.key + "'");
            if (const DataValue* w = Member(&d, "winState")) {
                // By name, as the game reads it ("Lose"), or by number.
                int state = -1;
                // -1 marks a value that is neither a known name nor exactly 0, 1 or 2, so 1.5 is
                // refused before the cast could cut it to 1. After such an error the entry keeps
                // None and the walk treats it as going on.
                if (w->IsString())
                    state = w->text == "None"   ? kWinStateNone
                            : w->text == "Win"  ? kWinStateWin
                            : w->text == "Lose" ? kWinStateLose
                                                : -1;
                else if (w->IsNumber() && (w->number == kWinStateNone || w->number == kWinStateWin ||
                                           w->number == kWinStateLose))
                    state = static_cast<int>(w->number);
                if (state < 0)
                    Error(
                        *w,
                        "winState is 0 (go on), 1 (win) or 2 (lose), or by name \"None\", \"Win\", \"Lose\"");
                else
                    e.winState = state;
            }
            // Stored even when its timeline is missing, so that its buttons are not reported as
            // unknown on top of that.
            entries_[e.key] = e;
            // Keeps the order of the file, which the map, sorted by key, would lose.
            order_.push_back(e.key);
        }
        // Without a valid opening, opening_ is -1 and matches no node, so each player that starts
        // by itself is reported here.
        for (const auto& [node, p] : players_) {
            if (node == opening_ && !p.playOnAwake)
                Error(*p.at, "the opening timeline must play on awake (\"playOnAwake\": true)");
            else if (node != opening_ && p.playOnAwake)
                Error(*p.at, "only the opening timeline plays on awake: set \"playOnAwake\": false");
        }
    }

    void CheckButtons() {
        // Compares both ways: each button needs an entry, and each entry a button. Hidden buttons
        // count, as a later stage may show them.
        std::set<std::string> sent;
        for (int n = 0; n < static_cast<int>(nodes_.size()); ++n) {
            ForEachComponent(n, [&](const std::string& type, const DataValue& comp, const DataValue* fields) {
                if (type != "SendMsgBtn" && type != "RewardSendMsgBtn") return;
                const DataValue* msg = Member(fields, "msg");
                if (!msg || !msg->IsString() || msg->text.empty())
                    return Error(comp, "a choice button without \"msg\"");
                if (!entries_.count(msg->text))
                    return Error(*msg, "no timeline for choice '" + msg->text + "'");
                // Only buttons with a known entry get this far, so the walk can look up the entry
                // of a listed button without a check.
                buttons_.push_back({n, msg->text, msg});
                sent.insert(msg->text);
            });
        }
        for (const auto& key : order_)
            if (!sent.count(key)) Error(*entries_[key].at, "no button sends choice '" + key + "'");
    }

    // Every caption the level shows through LocalText is in the English table (the localization tests keep
    // the other languages' keys the same as English).
    void CheckCaptions() {
        std::set<std::string> keys;
        bool read = false;
        for (int n = 0; n < static_cast<int>(nodes_.size()); ++n) {
            ForEachComponent(n, [&](const std::string& type, const DataValue&, const DataValue* fields) {
                const DataValue* key = Member(fields, "localizationKey");
                if (type != "LocalText" || !key || !key->IsString() || key->text.empty()) return;
                // The table is read once, and only if the level has a localized text. When it
                // cannot be read the set stays empty and each such caption is reported as missing.
                if (!read) {
                    read = true;
                    std::string error;
                    auto table = engine::DataParser::ParseFile(
                        engine::Resources::AssetsDir() + "/" + kCaptionTable, kCaptionTable, error);
                    if (table && table->IsObject())
                        for (const auto& m : table->members) keys.insert(m.key);
                }
                if (!keys.count(key->text))
                    Error(*key, "no caption '" + key->text + "' in " + std::string(kCaptionTable));
            });
        }
    }

    // ----- the walk through the level -----
    using Stage = std::vector<bool>;  // which objects are active

    // Works on its own copy, so the caller's stage stays usable for the next choice. A player of
    // -1 changes nothing.
    Stage Apply(Stage s, int player) const {
        if (player < 0) return s;
        for (const auto& [node, active] : players_.at(player).info.activeAtEnd) s[node] = active;
        return s;
    }
    // An object is shown only when it and each of its ancestors is active, so the climb ends at
    // the first inactive one or past the root.
    bool Shown(const Stage& s, int node) const {
        for (; node >= 0; node = nodes_[node].parent)
            if (!s[node]) return false;
        return true;
    }
    // One character of value 0 or 1 per object, so two stages have equal keys exactly when the
    // same objects are active.
    static std::string KeyOf(const Stage& s) { return std::string(s.begin(), s.end()); }

    void Walk() {
        // No usable opening means no stage to start from; that has already been reported.
        if (opening_ < 0) return;
        Stage start(nodes_.size());
        for (size_t i = 0; i < nodes_.size(); ++i) start[i] = nodes_[i].active;
        std::vector<std::string> path;
        Visit(Apply(start, opening_), path, openingAt_);
        if (!won_) Error(*openingAt_, "no winning path from the opening timeline");
    }

    // Depth first over stages. onPath_ holds the stages of the current chain and done_ those fully
    // explored: meeting the first kind is a loop, meeting the second just ends the branch. at is
    // the place in the file of the choice that led here.
    void Visit(const Stage& stage, std::vector<std::string>& path, const DataValue* at) {
        const std::string key = KeyOf(stage);
        if (done_.count(key)) return;
        if (done_.size() + onPath_.size() > kMaxStages) {
            // Said once, although many branches may run into the limit.
            if (!tooMany_) Error(*openingAt_, "the choices lead through too many stages to check");
            tooMany_ = true;
            return;
        }
        onPath_.insert(key);
        std::vector<std::string> offered;
        for (const Button& b : buttons_)
            if (Shown(stage, b.node) && std::find(offered.begin(), offered.end(), b.msg) == offered.end())
                offered.push_back(b.msg);
        if (offered.empty())
            Error(*at, "after " + Describe(path) + " no choice is shown, yet the level goes on");
        CheckStepBack(path, offered);
        for (const std::string& k : offered) {
            const Entry& e = entries_.at(k);
            if (e.winState == kWinStateWin) {
                // The first win found is kept as the winning path. The walk still goes on, since
                // other branches may hold problems.
                if (!won_) {
                    winningPath_ = path;
                    winningPath_.push_back(k);
                }
                won_ = true;
                continue;
            }
            if (e.winState == kWinStateLose) continue;
            // The choice's own timeline first, then its follow-up on top: when the first hides a
            // panel and the second shows it again, the panel ends up shown.
            Stage next = Apply(Apply(stage, e.director), e.nextDir);
            path.push_back(k);
            // The current stage is on the path as well, so a choice that changes nothing counts as
            // a loop too.
            if (onPath_.count(KeyOf(next)))
                Error(*e.at,
                      "after " + Describe(path) + " the same choices come back: this chain never ends");
            else
                Visit(next, path, e.at);
            path.pop_back();
        }
        onPath_.erase(key);
        done_.insert(key);
    }

    // A loss steps back to the follow-up of the choice before it (or the opening when there is none). A
    // choice that goes on without a follow-up leaves nothing to step back to: a loss right after it would
    // strand the player, so every such choice from which a losing one is offered is a problem.
    void CheckStepBack(const std::vector<std::string>& path, const std::vector<std::string>& offered) {
        // Right after the opening a loss steps back to the opening itself, so nothing can be
        // missing.
        if (path.empty()) return;
        const Entry& before = entries_.at(path.back());
        if (before.winState != kWinStateNone || before.nextDir >= 0) return;
        for (const std::string& k : offered)
            if (entries_.at(k).winState == kWinStateLose) {
                Error(*before.at, "after " + Describe(path) + " the losing choice '" + k +
                                      "' would step back to nothing: give '" + before.key +
                                      "' a follow-up (\"nextDir\") that shows its choices again");
                // One report is enough, since a single follow-up on the earlier choice cures it
                // for the other losing choices too.
                return;
            }
    }

    struct Player {
        const DataValue* at = nullptr;
        bool playOnAwake = true;
        TimelineInfo info;
    };

    std::string level_, sceneFile_, file_;
    bool load_ = false;
    DataValue scene_;
    DataValue expanded_;  // the scene's objects with template instances written out
    DataValue linkedDoc_;
    // Empty unless the latest timeline came from a file that could be read.
    std::string linkedFile_;
    std::vector<Problem> problems_;
    std::vector<Node> nodes_;
    std::unordered_map<std::string, int> ids_;
    std::unordered_map<int, engine::Ref<engine::GameObject>> placeholders_;
    std::unordered_map<const engine::GameObject*, int> byObject_;
    // Keyed by node index, the same number that entries store for their timelines.
    std::map<int, Player> players_;
    const DataValue* director_ = nullptr;
    int opening_ = -1;
    const DataValue* openingAt_ = nullptr;
    std::map<std::string, Entry> entries_;
    std::vector<std::string> order_;
    std::vector<Button> buttons_;
    std::set<std::string> done_, onPath_;
    bool won_ = false, tooMany_ = false;
    std::vector<std::string> winningPath_;  // the first found
};

}  // namespace

// winningPath may be null. If given it is overwritten even when there are problems, and is empty
// when no win was found.
std::vector<Problem> CheckLevel(const std::string& level, bool load, std::vector<std::string>* winningPath) {
    Checker checker(level, load);
    std::vector<Problem> problems = checker.Run();
    if (winningPath) *winningPath = checker.winningPath();
    return problems;
}

std::vector<std::string> LevelsInBuild(std::vector<Problem>& problems) {
    // The game's own reading of the build list, so that both report the same problems at the same places.
    const game::LevelList list = game::LevelList::Read(engine::Resources::AssetsDir());
    // Appended to whatever the caller already collected.
    for (const auto& p : list.problems())
        problems.push_back({game::LevelList::kFile, p.line, p.column, p.message});
    // Each level once, and only those with a scene file (a missing one is a problem above already).
    std::vector<std::string> levels;
    std::set<std::string> seen;
    for (const std::string& level : list.levels())
        if (!level.empty() && seen.insert(level).second && engine::Resources::IsSafePath(level) &&
            !engine::Resources::Locate(level, {".scene"}).empty())
            levels.push_back(level);
    return levels;
}

}  // namespace levelcheck
