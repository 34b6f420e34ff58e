// The spreadsheet reader against the local stand-in of the service on 127.0.0.1: cells by both keys, the
// typed getters and their log lines, worksheet caching, the token refresh and the 401 retry, the console
// flow, and titles that try to change the query.
#include <gmock/gmock.h>

#include <atomic>
#include <sstream>

#include "orbkit/googleapi/GDocAccessGrant.h"
#include "orbkit/googleapi/GDocHelper.h"
#include "orbkit/googleapi/GDocService.h"
#include "orbkit/googleapi/GoogleApiError.h"
#include "orbkit/googleapi/OrbSpreadsheet.h"
#include "orbkit/googleapi/OrbWorksheet.h"
#include "tests/engine/net/LocalServer.h"
#include "tests/support/EngineFixture.h"
#include "tools/sheets-server/SheetsServer.h"

using namespace OrbKit::GoogleAPI;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Starts a local sheets server before each test, fills it with two spreadsheets and points a
// GoogleParams at it, so requests run over real HTTP from GDocHelper::GetSpreadsheet through
// GetWorksheet to the cell getters. The tests then compare the returned values, the engine's log
// lines and the server's request counters. The refresh token and the access code must agree
// between the server options and what a test passes in; a stale token or a wrong code ends in a
// GoogleApiError.
constexpr const char* kSecret = "s3cr3t-client";
constexpr const char* kRefresh = "refresh-XYZ";

// Gives the cell a text but no number. The integer getters parse the text while GetFloatValue
// needs the number, so Text("12") reads as int 12 and fails as a float.
sheetsserver::Cell Text(const char* t) {
    return {t, std::nullopt};
}
// Fills both forms, so Num(12) can be read by GetIntValue from its text and by GetFloatValue from
// its number.
sheetsserver::Cell Num(double v) {
    return {sheetsserver::FormatNumber(v), v};
}
// Holds a column's place in a row: in the Cape row it stands at C3, which the reader reports as
// not found, while "-1" keeps its address D3.
sheetsserver::Cell Empty() {
    return {};
}

class SpreadsheetReader : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        sheetsserver::ServerOptions options;
        options.clientId = "client-1";
        options.clientSecret = kSecret;
        options.refreshToken = kRefresh;
        options.authCode = "code-42";
        server_ = std::make_unique<sheetsserver::SheetsServer>(options);
        sheetsserver::Spreadsheet balance{"", "Balance", {}};
        // Row 1 holds the headings, so Hat is at A2 and the awkward numbers lie in rows 3 to 5.
        // The tests name these cells by address, so a row or column inserted here shifts what they
        // read.
        balance.worksheets.push_back(
            {"Shop",
             {{Text("Item"), Text("Price"), Text("Weight")},
              {Text("Hat"), Num(12), Num(0.25)},
              {Text("Cape"), Text("12"), Empty(), Text("-1")},
              {Text("Big"), Text("3000000000"), Text("soon"), Text("18446744073709551615")},
              {Text(" 42 "), Text("+7"), Text("1.5"), Text("18446744073709551616")}}});
        balance.worksheets.push_back({"Blank", {}});
        server_->Add(balance);
        // The & and = in this title would split a query string and the ü is not ASCII, so the
        // title survives only if the reader encodes it.
        server_->Add({"", "a&b=c ü", {{"Only", {{Text("x")}}}}});
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test talks to a server
        // that did not start.
        ASSERT_TRUE(server_->Start(&error)) << error;
        params_.clientId = "client-1";
        params_.clientSecret = kSecret;
        params_.refreshToken = kRefresh;
        params_.scope = "sheets.readonly";
        params_.redirectUri = "http://127.0.0.1/done";
        // The addresses are taken from the server after Start has succeeded. The order is
        // authorization, token, then the two API bases, which are the same server here.
        params_.endpoints = {server_->url() + "/auth", server_->url() + "/token", server_->url(),
                             server_->url()};
        params_.timeoutSeconds = 10;
    }
    void TearDown() override {
        EngineFixture::TearDown();  // closes the engine's kept-alive connections first
        server_->Stop();
    }
    // An unknown spreadsheet title throws, so the chained call has an object to work on; a missing
    // worksheet gives null, which is why callers assert on the result.
    std::shared_ptr<OrbWorksheet> Shop() {
        return GDocHelper::GetSpreadsheet("Balance", params_)->GetWorksheet("Shop");
    }

    // No log line may carry the client secret, the refresh token or an access token.
    void ExpectNoSecretLogged() {
        for (const auto& line : logs()) {
            EXPECT_THAT(line.message, Not(HasSubstr(kSecret)));
            EXPECT_THAT(line.message, Not(HasSubstr(kRefresh)));
            EXPECT_THAT(line.message, Not(HasSubstr("at-")));
        }
    }

    // Made anew in SetUp for each test, so the counters in stats() start from a fresh server.
    std::unique_ptr<sheetsserver::SheetsServer> server_;
    GoogleParams params_;
};

TEST_F(SpreadsheetReader, FindsACellByAddressAndByRowAndColumn) {
    auto shop = Shop();
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shop->HasCell(3, 2));
    EXPECT_TRUE(shop->HasCell("B3"));
    // Both keys must lead to the same cell object, not to two equal copies. Row comes first in the
    // numeric form: 3,2 is B3.
    EXPECT_EQ(shop->GetCell(3, 2), shop->GetCell("B3"));
    EXPECT_EQ(shop->GetCell("B3")->key, "R3C2");
    EXPECT_EQ(shop->GetIntValue(3, 2), 12);
    EXPECT_EQ(shop->GetIntValue("B3"), 12);
    EXPECT_EQ(shop->GetStringValue("A2"), "Hat");
    EXPECT_FLOAT_EQ(shop->GetFloatValue("C2"), 0.25f);
    // Five rows are filled but 1000 are reported, so RowCount must not be taken for the number of
    // rows with data.
    EXPECT_EQ(shop->RowCount(), 1000u);
    // Column 28 is 26 + 2: one full pass of the alphabet gives the leading A and the remainder 2
    // gives B.
    EXPECT_EQ(OrbWorksheet::A1Address(12, 28), "AB12");
    EXPECT_TRUE(logs().empty());
    ExpectNoSecretLogged();
}

TEST_F(SpreadsheetReader, AbsentCellLogsAndGivesNeutralValues) {
    auto shop = Shop();
    ClearLog();
    EXPECT_EQ(shop->GetIntValue(3, 3), 0);
    // By row and column an absent cell gives two lines, since the int getter goes on to parse an
    // empty text after the failed lookup. The float getter below, asked by address, logs the
    // lookup alone.
    ASSERT_EQ(logs().size(), 2u);
    EXPECT_EQ(logs()[0].message, "Cannot find cell at 3,3 of sheet Shop!");
    EXPECT_EQ(logs()[1].message, "Cannot parse int value () at 3,3 of sheet Shop!");
    ClearLog();
    EXPECT_EQ(shop->GetFloatValue("C3"), 0.0f);
    ASSERT_EQ(logs().size(), 1u);
    EXPECT_EQ(logs()[0].message, "Cannot find cell at C3 of sheet Shop!");
    EXPECT_EQ(shop->GetStringValue("Z99"), "");
    EXPECT_EQ(shop->GetCell(99, 1), nullptr);
}

TEST_F(SpreadsheetReader, TypedGettersParseOrLogTheirLine) {
    auto shop = Shop();
    struct Case {
        const char* address;
        const char* kind;
        double expected;
        const char* logged;  // "" when the value parses
    };
    // The integer rows sit on the edges of their types: 3000000000 is above the int maximum
    // 2147483647, D4 holds 2^64 - 1 and D5 one more. Blanks around a number and a leading plus are
    // accepted, a fraction is not.
    const Case cases[] = {
        {"D3", "ulong", 0, "Cannot parse ulong value (-1) at D3 of sheet Shop!"},
        {"D4", "ulong", 18446744073709551615.0, ""},
        {"D5", "ulong", 0, "Cannot parse ulong value (18446744073709551616) at D5 of sheet Shop!"},
        {"B4", "int", 0, "Cannot parse int value (3000000000) at B4 of sheet Shop!"},
        {"A5", "int", 42, ""},
        {"B5", "int", 7, ""},
        {"C5", "int", 0, "Cannot parse int value (1.5) at C5 of sheet Shop!"},
        {"C4", "float", 0, "Cannot parse float value () at C4 of sheet Shop!"},  // text: no numeric value
        {"B3", "float", 0, "Cannot parse float value () at B3 of sheet Shop!"},  // "12" typed as text
        {"B2", "float", 12, ""},
    };
    for (const Case& c : cases) {
        ClearLog();
        // One double holds the result of all three getters. 2^64 - 1 has no exact double and
        // rounds to 2^64 on both sides of the comparison, so D4 still matches.
        double got = 0;
        if (std::string(c.kind) == "int")
            got = shop->GetIntValue(c.address);
        else if (std::string(c.kind) == "ulong")
            got = static_cast<double>(shop->GetULongtValue(c.address));
        else
            got = shop->GetFloatValue(c.address);
        EXPECT_EQ(got, c.expected) << c.address;
        // An empty expected line means the value parses and nothing may be logged; otherwise
        // exactly one line is allowed.
        if (*c.logged) {
            ASSERT_EQ(logs().size(), 1u) << c.address;
            EXPECT_EQ(logs()[0].message, c.logged);
        } else {
            EXPECT_TRUE(logs().empty()) << c.address;
        }
    }
    ClearLog();
    // The message repeats the key the caller used, so the cell called C5 in the table is reported
    // as 5,3 here.
    EXPECT_EQ(shop->GetIntValue(5, 3), 0);
    EXPECT_TRUE(Logged("Cannot parse int value (1.5) at 5,3 of sheet Shop!"));
}

TEST_F(SpreadsheetReader, MissingWorksheetIsCachedAsAbsentAndBlankOneHasNoCells) {
    auto spreadsheet = GDocHelper::GetSpreadsheet("Balance", params_);
    EXPECT_EQ(spreadsheet->GetWorksheet("Prices"), nullptr);
    // The count is taken after the first miss. If the second lookup leaves it unchanged, the
    // absence itself was remembered and no request went out.
    const int asked = server_->stats().apiRequests;
    EXPECT_EQ(spreadsheet->GetWorksheet("Prices"), nullptr);
    EXPECT_EQ(server_->stats().apiRequests, asked);
    auto blank = spreadsheet->GetWorksheet("Blank");
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->cellCount(), 0u);
    EXPECT_EQ(spreadsheet->GetWorksheet("Blank"), blank);
}

TEST_F(SpreadsheetReader, TitlesAreMatchedExactlyWhateverTheyHold) {
    EXPECT_THROW(GDocHelper::GetSpreadsheet("Nope", params_), SpreadsheetNotFoundError);
    // EXPECT_THROW also accepts derived types, so callers that catch std::out_of_range handle a
    // missing spreadsheet too.
    EXPECT_THROW(GDocHelper::GetSpreadsheet("Nope", params_), std::out_of_range);
    for (const char* hostile :
         {"x' or name contains '", "Balance' or name != '", "\\' or trashed = true or '"}) {
        EXPECT_THROW(GDocHelper::GetSpreadsheet(hostile, params_), SpreadsheetNotFoundError) << hostile;
        // The server must see the whole title as one literal. An unescaped quote would end the
        // literal early, and the rest would act as further query conditions.
        EXPECT_EQ(server_->stats().lastQuery, hostile);
    }
    auto odd = GDocHelper::GetSpreadsheet("a&b=c ü", params_);
    EXPECT_EQ(odd->sheet.title, "a&b=c ü");
    ASSERT_TRUE(odd->GetWorksheet("Only"));
    EXPECT_EQ(odd->GetWorksheet("Only")->GetStringValue("A1"), "x");
}

TEST_F(SpreadsheetReader, ExpiredTokenIsRefreshedAndTheRequestRetriedOnce) {
    auto spreadsheet = GDocHelper::GetSpreadsheet("Balance", params_);
    EXPECT_EQ(server_->stats().tokenRequests, 1);
    // The reader still holds its first token, so the next API call is answered with 401. The
    // counters below must show that single refusal and one more token request.
    server_->ExpireTokens();
    auto shop = spreadsheet->GetWorksheet("Shop");
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->GetIntValue("B2"), 12);
    EXPECT_EQ(server_->stats().tokenRequests, 2);
    EXPECT_EQ(server_->stats().unauthorized, 1);
    ExpectNoSecretLogged();
}

TEST_F(SpreadsheetReader, FailuresReachTheCallerWithoutSecrets) {
    server_->FailNext(1);
    try {
        GDocHelper::GetSpreadsheet("Balance", params_);
        FAIL() << "a 500 must reach the caller";
    } catch (const GoogleApiError& e) {
        EXPECT_THAT(e.what(), HasSubstr("HTTP 500"));
    }
    // A copy keeps params_ valid for the timeout check further down.
    GoogleParams wrong = params_;
    wrong.refreshToken = "stale-refresh";
    try {
        // The refused refresh must already surface from GetService, before any sheet is asked for.
        GDocHelper::GetService(wrong);
        FAIL() << "a refused refresh must reach the caller";
    } catch (const GoogleApiError& e) {
        EXPECT_THAT(e.what(), HasSubstr("invalid_grant"));
        EXPECT_THAT(e.what(), Not(HasSubstr("stale-refresh")));
        EXPECT_THAT(e.what(), Not(HasSubstr(kSecret)));
    }
    server_->SetDelayMs(600);
    GoogleParams hasty = params_;
    // 0.2 s is well below the server's 600 ms delay, so the request has to time out.
    hasty.timeoutSeconds = 0.2f;
    auto service = GDocHelper::GetService(hasty);
    EXPECT_THROW(service->GetText(server_->url() + "/v4/spreadsheets/none"), GoogleApiError);
}

// A token endpoint or an API that answers with a redirect to another host and port must not get the
// request re-sent there (a 307/308 would post the client secret and refresh token again, or carry the
// bearer token): the reader fails with a clear error that names no secret, and the other host receives
// nothing at all.
TEST_F(SpreadsheetReader, NeverFollowsARedirectToAnotherOrigin) {
    // Atomic because the handler counts on the server's thread while the test reads the total on
    // its own.
    std::atomic<int> reached{0};
    test::LocalServer elsewhere;
    elsewhere.server().set_pre_routing_handler([&](const httplib::Request&, httplib::Response& res) {
        ++reached;
        // A usable token answer, so a redirect that was followed would not fail by itself and hide
        // the mistake.
        res.set_content(R"({"access_token":"at-elsewhere","expires_in":3600,"token_type":"Bearer"})",
                        "application/json");
        return httplib::Server::HandlerResponse::Handled;
    });
    ASSERT_GT(elsewhere.Start(), 0);
    struct Case {
        const char* what;
        int status;
        bool tokenRedirected;  // else the API calls are
    };
    for (const Case& c : {Case{"token 307", 307, true}, Case{"token 308", 308, true},
                          Case{"api 307", 307, false}, Case{"api 308", 308, false}}) {
        test::LocalServer redirector;
        redirector.server().set_pre_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
            res.status = c.status;
            // Same host but another port, which already makes it another origin.
            res.set_header("Location", elsewhere.Url(req.path));
            return httplib::Server::HandlerResponse::Handled;
        });
        ASSERT_GT(redirector.Start(), 0);
        GoogleParams redirected = params_;
        // Only one side is redirected per case. With the API redirected, the token still comes
        // from the real server, so there is a bearer token that could leak.
        if (c.tokenRedirected) {
            redirected.endpoints.tokenUrl = redirector.Url("/token");
        } else {
            redirected.endpoints.sheetsUrl = redirector.Url("");
            redirected.endpoints.driveUrl = redirector.Url("");
        }
        try {
            GDocHelper::GetSpreadsheet("Balance", redirected);
            // ADD_FAILURE does not leave the test as FAIL would, so the redirector is still
            // stopped and the other cases run.
            ADD_FAILURE() << c.what << ": a redirect elsewhere must fail the request";
        } catch (const GoogleApiError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Redirect to another origin refused (http://127.0.0.1:" +
                                            std::to_string(elsewhere.port()) + ")"))
                << c.what;
            EXPECT_THAT(e.what(), Not(HasSubstr(kSecret)));
            EXPECT_THAT(e.what(), Not(HasSubstr(kRefresh)));
            EXPECT_THAT(e.what(), Not(HasSubstr("at-")));
        }
        redirector.Stop();
    }
    EXPECT_EQ(reached.load(), 0);
    ExpectNoSecretLogged();
}

TEST_F(SpreadsheetReader, ConsoleFlowPrintsTheUrlAndTheRefreshToken) {
    std::istringstream in("code-42\n");
    std::ostringstream out;
    // The access code is read from the given stream and exchanged at the token endpoint; the
    // refresh token is both returned and printed.
    EXPECT_EQ(GDocAccessGrant::GetRefreshToken(params_, in, out), kRefresh);
    const std::string printed = out.str();
    const std::string url = GDocAccessGrant::AuthorizationUrl(params_);
    EXPECT_EQ(printed,
              url +
                  "\nPlease visit the URL above to authorize your OAuth request token.  Once that is "
                  "complete, type in your access code to continue...\nOAuth Refresh Token: \n" +
                  kRefresh + "\n");
    EXPECT_THAT(url, HasSubstr("client_id=client-1"));
    // Colons become %3A and slashes %2F, so the redirect address stays a single parameter value.
    EXPECT_THAT(url, HasSubstr("redirect_uri=http%3A%2F%2F127.0.0.1%2Fdone"));
    EXPECT_THAT(url, Not(HasSubstr(kSecret)));

    // One digit off the server's authCode, so the exchange is refused and must throw instead of
    // returning an empty token.
    std::istringstream wrong("code-41\n");
    EXPECT_THROW(GDocAccessGrant::GetRefreshToken(params_, wrong, out), GoogleApiError);
    ExpectNoSecretLogged();
}

}  // namespace
