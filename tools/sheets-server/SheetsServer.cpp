/*
 * Serves spreadsheets held in memory over HTTP and hands out the access tokens needed to read
 * them. The constructor runs Route, which ties each path to a handler. Both API paths pass through
 * Authorize, which looks the bearer token up in the list that Token fills, before Files or
 * Spreadsheets builds the answer. One mutex covers tokens, fault settings and counters, but the
 * sheet list is read without it, so adding sheets must be finished before serving begins. The port
 * has to be bound before listening; Start and Listen both see to that themselves.
 */
#include "tools/sheets-server/SheetsServer.h"

#include <httplib.h>

#include <chrono>
#include <iostream>
#include <random>

#include <nlohmann/json.hpp>

namespace sheetsserver {

namespace {

using nlohmann::json;

// nlohmann's dump() throws on text that is not valid UTF-8, so titles and cell texts have to be
// UTF-8 by the time they get here.
void Answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// The status is given twice, as the HTTP status and inside the body: 404 yields {"error": {"code":
// 404, "status": "NOT_FOUND", "message": ...}}. Token does not use this shape; its errors are a
// flat {"error": "invalid_client"}.
void Error(httplib::Response& res, int status, const std::string& code, const std::string& message) {
    Answer(res, status, json{{"error", {{"code", status}, {"status", code}, {"message", message}}}});
}

std::string RandomHex() {
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    // The generator is shared by all callers and changes state on each draw, so concurrent token
    // requests must take turns.
    std::lock_guard lock(mutex);
    // Sixteen zero-padded hex digits plus the terminating null.
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(generator()));
    return buffer;
}

// 'Sheet name' (quotes doubled inside) or a bare name; a cell range after "!" is ignored.
std::string WorksheetOfRange(const std::string& range) {
    // For example, 'It''s'!A1:B2 gives It's: the doubled quote becomes one, and the next single
    // quote ends the title before the cell range is reached.
    if (!range.empty() && range[0] == '\'') {
        std::string title;
        for (size_t i = 1; i < range.size(); ++i) {
            // The doubled quote has to be tested before the closing one, or a title would end at
            // its first inner quote.
            if (range[i] == '\'' && i + 1 < range.size() && range[i + 1] == '\'')
                title += '\'', ++i;
            else if (range[i] == '\'')
                break;
            else
                title += range[i];
        }
        return title;
    }
    // Without a "!" find returns npos, and substr then keeps the whole range as the title.
    return range.substr(0, range.find('!'));
}

}  // namespace

bool ParseTitleQuery(const std::string& query, std::string& title) {
    const std::string marker = "name = '";
    const size_t start = query.find(marker);
    if (start == std::string::npos) return false;
    // From here on the output is overwritten even if the call fails; an unterminated literal
    // leaves the partial title in it.
    title.clear();
    for (size_t i = start + marker.size(); i < query.size(); ++i) {
        // The character after a backslash is taken as it is, so name = 'It\'s' gives It's. A
        // backslash that ends the query has nothing to escape and is kept.
        if (query[i] == '\\' && i + 1 < query.size())
            title += query[++i];
        else if (query[i] == '\'')
            return true;
        else
            title += query[i];
    }
    return false;  // unterminated literal
}

SheetsServer::SheetsServer(ServerOptions options)
    : options_(std::move(options)), server_(std::make_unique<tools::DeadlineServer>(options_.limits)) {
    Route();
}

// Destroying a joinable std::thread terminates the program, so the serving thread is stopped and
// joined first.
SheetsServer::~SheetsServer() {
    Stop();
}

void SheetsServer::Add(Spreadsheet sheet) {
    // The first sheet without an id becomes "sheet-1-" and 16 hex digits.
    if (sheet.id.empty()) sheet.id = "sheet-" + std::to_string(sheets_.size() + 1) + "-" + RandomHex();
    sheets_.push_back(std::move(sheet));
}

bool SheetsServer::Bind(std::string* error) {
    // A repeated call keeps the port already bound, so Start or Listen may follow an explicit
    // Bind.
    if (bound_) return true;
    // Binding to any port returns the port chosen, while binding to a fixed one returns only
    // success; both are turned into a port number, with -1 for failure.
    port_ = options_.port == 0 ? server_->bind_to_any_port(options_.host)
                               : (server_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port_ <= 0) {
        if (error) *error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
        return false;
    }
    // Many clients at once (slow ones among them) must not wait in the kernel for a retransmission.
    server_->WidenListenQueue(1024);
    bound_ = true;
    return true;
}

bool SheetsServer::Start(std::string* error) {
    if (!Bind(error)) return false;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        // Set once listening ends, so the wait below also stops when the server gives up before it
        // ever runs.
        finished_ = true;
    });
    while (!server_->is_running() && !finished_) std::this_thread::yield();
    return !finished_;
}

void SheetsServer::Listen() {
    if (Bind()) server_->listen_after_bind();
}

void SheetsServer::Stop() {
    // The stop has to come before the join, because the thread ends only when listen_after_bind
    // returns.
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string SheetsServer::url() const {
    return "http://" + options_.host + ":" + std::to_string(port_);
}

ServerStats SheetsServer::stats() const {
    std::lock_guard lock(mutex_);
    ServerStats stats = stats_;
    // This count is kept by the deadline server, not in stats_, so it is filled in on the copy.
    stats.tooSlow = server_->expired();
    return stats;
}

void SheetsServer::ExpireTokens() {
    std::lock_guard lock(mutex_);
    // Emptying the list is enough, since Authorize accepts only values found in it. The refresh
    // token stays valid, so clients can fetch a new access token.
    tokens_.clear();
}

void SheetsServer::FailNext(int count) {
    std::lock_guard lock(mutex_);
    failNext_ = count;
}

void SheetsServer::SetDelayMs(int ms) {
    std::lock_guard lock(mutex_);
    delayMs_ = ms;
}

// The pointer refers into sheets_, and a later Add may move the elements and leave it dangling.
const Spreadsheet* SheetsServer::FindById(const std::string& id) const {
    for (const auto& sheet : sheets_)
        if (sheet.id == id) return &sheet;
    return nullptr;
}

void SheetsServer::Route() {
    if (options_.verbose) {
        server_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
            std::cerr << req.method << " " << req.path << " " << res.status
                      << "\n";  // no query: it may hold a code
        });
    }
    server_->Post("/token", [this](const httplib::Request& req, httplib::Response& res) { Token(req, res); });
    server_->Get("/auth", [this](const httplib::Request& req, httplib::Response& res) {
        if (req.get_param_value("client_id") != options_.clientId) {
            res.status = 400;
            res.set_content("unknown client\n", "text/plain");
            return;
        }
        res.set_content("Your access code: " + options_.authCode + "\n", "text/plain");
    });
    server_->Get("/drive/v3/files", [this](const httplib::Request& req, httplib::Response& res) {
        if (Authorize(req, res)) Files(req, res);
    });
    // The pattern takes exactly one path segment as the id. The query is not part of the match, so
    // requests with and without grid data both arrive here.
    server_->Get(R"(/v4/spreadsheets/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        if (Authorize(req, res)) Spreadsheets(req, res, req.matches[1]);
    });
}

bool SheetsServer::Authorize(const httplib::Request& req, httplib::Response& res) {
    int delay = 0;
    {
        // This lock ends before the sleep; holding it would make delayed requests wait for one
        // another and block stats().
        std::lock_guard lock(mutex_);
        ++stats_.apiRequests;
        delay = delayMs_;
    }
    if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    std::lock_guard lock(mutex_);
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    bool valid = false;
    if (header.compare(0, prefix.size(), prefix) == 0) {
        const std::string value = header.substr(prefix.size());
        for (auto& token : tokens_) {
            if (token.value != value) continue;
            // Judged before the use is counted: with tokenUses = 2 the requests seeing 0 and 1
            // pass, and the third sees 2 and is refused.
            valid = options_.tokenUses == 0 || token.uses < options_.tokenUses;
            ++token.uses;
        }
    }
    if (!valid) {
        ++stats_.unauthorized;
        Error(res, 401, "UNAUTHENTICATED", "Request had invalid authentication credentials.");
        return false;
    }
    // Checked after the token, so a request refused with 401 does not use up an injected failure,
    // whereas an injected failure does use up one token use.
    if (failNext_ > 0) {
        --failNext_;
        ++stats_.injectedFailures;
        Error(res, 500, "INTERNAL", "Internal error encountered.");
        return false;
    }
    return true;
}

void SheetsServer::Files(const httplib::Request& req, httplib::Response& res) {
    std::string title;
    if (!ParseTitleQuery(req.get_param_value("q"), title)) {
        Error(res, 400, "INVALID_ARGUMENT", "Invalid Value");
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stats_.lastQuery = title;
    }
    // Sheets sharing the title are all listed, and no match is still a 200 with an empty array.
    json files = json::array();
    for (const auto& sheet : sheets_)
        if (sheet.title == title) files.push_back({{"id", sheet.id}, {"name", sheet.title}});
    Answer(res, 200, json{{"files", files}});
}

void SheetsServer::Spreadsheets(const httplib::Request& req, httplib::Response& res, const std::string& id) {
    const Spreadsheet* sheet = FindById(id);
    if (!sheet) {
        Error(res, 404, "NOT_FOUND", "Requested entity was not found.");
        return;
    }
    json sheets = json::array();
    // An absent parameter reads as an empty string, so a plain request gets only the worksheet
    // properties.
    if (req.get_param_value("includeGridData") != "true") {
        for (size_t i = 0; i < sheet->worksheets.size(); ++i) {
            const Worksheet& w = sheet->worksheets[i];
            sheets.push_back({{"properties",
                               {{"sheetId", i},
                                {"title", w.title},
                                {"gridProperties", {{"rowCount", w.rowCount()}, {"columnCount", 26}}}}}});
        }
        Answer(res, 200, json{{"sheets", sheets}});
        return;
    }
    const std::string wanted = WorksheetOfRange(req.get_param_value("ranges"));
    for (const Worksheet& w : sheet->worksheets) {
        if (w.title != wanted) continue;
        json rows = json::array();
        for (const auto& row : w.rows) {
            json values = json::array();
            for (const Cell& cell : row) {
                // An empty cell stays in the row as {}, because cells are placed by position: "a",
                // "", "b" must give three values, or "b" would shift a column left.
                json value = json::object();
                if (!cell.text.empty()) {
                    value["formattedValue"] = cell.text;
                    value["effectiveValue"] =
                        cell.number ? json{{"numberValue", *cell.number}} : json{{"stringValue", cell.text}};
                }
                values.push_back(value);
            }
            rows.push_back(json{{"values", values}});
        }
        json data = json::object();
        if (!rows.empty()) data["rowData"] = rows;  // a worksheet without cells has no row data at all
        sheets.push_back(json{{"data", json::array({data})}});
        Answer(res, 200, json{{"sheets", sheets}});
        return;
    }
    Error(res, 400, "INVALID_ARGUMENT", "Unable to parse range: " + wanted);
}

void SheetsServer::Token(const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    ++stats_.tokenRequests;
    if (req.get_param_value("client_id") != options_.clientId ||
        req.get_param_value("client_secret") != options_.clientSecret) {
        Answer(res, 401, json{{"error", "invalid_client"}});
        return;
    }
    const std::string grant = req.get_param_value("grant_type");
    // The lifetime is only announced; tokens end here through ExpireTokens or the use limit, not
    // by the clock.
    json answer{{"token_type", "Bearer"}, {"expires_in", 3599}};
    if (grant == "authorization_code") {
        if (req.get_param_value("code") != options_.authCode) {
            Answer(res, 400, json{{"error", "invalid_grant"}});
            return;
        }
        answer["refresh_token"] = options_.refreshToken;
    } else if (grant == "refresh_token") {
        if (req.get_param_value("refresh_token") != options_.refreshToken) {
            Answer(res, 400, json{{"error", "invalid_grant"}});
            return;
        }
    } else {
        Answer(res, 400, json{{"error", "unsupported_grant_type"}});
        return;
    }
    // The serial number keeps tokens distinct even if the random part were to repeat.
    const std::string token = "at-" + std::to_string(++tokenSerial_) + "-" + RandomHex();
    tokens_.push_back({token, 0});
    answer["access_token"] = token;
    Answer(res, 200, answer);
}

}  // namespace sheetsserver
