#pragma once
// A local stand-in of the spreadsheet service, speaking the REST protocol the reader uses:
//   GET  /drive/v3/files?q=name = '<title>' and ...     spreadsheets by exact title
//   GET  /v4/spreadsheets/<id>                          its worksheets' properties (title, row count)
//   GET  /v4/spreadsheets/<id>?includeGridData=true&ranges='<worksheet>'   the worksheet's cells
//   POST /token                                         OAuth 2 token endpoint (code and refresh grants)
//   GET  /auth                                          the authorization page: shows the access code
// Every API request needs "Authorization: Bearer <access token>" from /token; others answer 401.
// For tests it can expire every token at once or after N uses, fail the next N API requests with 500, and
// delay API answers.
//
//   sheetsserver::ServerOptions options;
//   options.clientId = "id"; options.clientSecret = "secret"; options.refreshToken = "refresh";
//   sheetsserver::SheetsServer server(options);
//   server.Add(sheetsserver::LoadSpreadsheetJson("balance.json"));
//   server.Start();                         // on 127.0.0.1:server.port()
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/http/DeadlineServer.h"
#include "tools/sheets-server/SheetData.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace sheetsserver {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
    std::string clientId;
    std::string clientSecret;
    std::string refreshToken;             // the one refresh token the token endpoint accepts
    std::string authCode = "local-code";  // the code /auth hands out and the code grant accepts
    int tokenUses = 0;     // an access token answers 401 after this many API requests (0: never)
    bool verbose = false;  // one line per request on standard error (never a token)
    // How long a request may take to arrive: a client that trickles its request is dropped at the deadline
    // (answered 408 when it got as far as its body), so slow clients cannot hold every worker.
    tools::RequestLimits limits{.idle = std::chrono::seconds(2),
                                .headers = std::chrono::seconds(2),
                                .whole = std::chrono::seconds(5)};
};

struct ServerStats {
    int apiRequests = 0;  // spreadsheet and file requests, refused ones included
    int tokenRequests = 0;
    int unauthorized = 0;
    int injectedFailures = 0;
    int64_t tooSlow = 0;    // requests dropped because they did not arrive in time
    std::string lastQuery;  // the title of the last spreadsheet query, as received
};

class SheetsServer {
public:
    explicit SheetsServer(ServerOptions options);
    ~SheetsServer();
    SheetsServer(const SheetsServer&) = delete;
    SheetsServer& operator=(const SheetsServer&) = delete;

    // Adds a spreadsheet (an id is made up when it has none). Before Start.
    void Add(Spreadsheet sheet);

    bool Bind(std::string* error = nullptr);
    bool Start(std::string* error = nullptr);  // Bind, then serve on a thread of its own
    void Listen();                             // serve on this thread until Stop
    void Stop();

    int port() const { return port_; }
    std::string url() const;  // "http://127.0.0.1:PORT"
    ServerStats stats() const;

    // Faults, changeable while serving.
    void ExpireTokens();       // every access token handed out so far answers 401 from now on
    void FailNext(int count);  // the next `count` API requests answer 500
    void SetDelayMs(int ms);   // API answers wait this long

private:
    void Route();
    bool Authorize(const httplib::Request& req, httplib::Response& res);
    void Files(const httplib::Request& req, httplib::Response& res);
    void Spreadsheets(const httplib::Request& req, httplib::Response& res, const std::string& id);
    void Token(const httplib::Request& req, httplib::Response& res);
    const Spreadsheet* FindById(const std::string& id) const;

    ServerOptions options_;
    std::vector<Spreadsheet> sheets_;
    std::unique_ptr<tools::DeadlineServer> server_;
    std::thread thread_;
    std::atomic<bool> finished_{false};
    int port_ = 0;
    bool bound_ = false;

    mutable std::mutex mutex_;  // guards everything below
    struct IssuedToken {
        std::string value;
        int uses = 0;
    };
    std::vector<IssuedToken> tokens_;
    int tokenSerial_ = 0;
    int failNext_ = 0;
    int delayMs_ = 0;
    ServerStats stats_;
};

// Reads the title literal of a file query (name = '...', backslash escapes); false when the query has none.
bool ParseTitleQuery(const std::string& query, std::string& title);

}  // namespace sheetsserver
