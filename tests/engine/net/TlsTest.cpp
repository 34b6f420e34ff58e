// TLS peers are verified: an HTTPS server on 127.0.0.1 with a certificate made for the test is refused
// until the deployment's CA file names that certificate, and even then only under the name it was made for.
#include <gmock/gmock.h>

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/net/WebRequest.h"
#include "tests/engine/net/LocalServer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestCertificate.h"

using namespace engine;

namespace {

constexpr int kFrameCap = 5'000'000;

class TlsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        dir = test::MakeTempDir("tls-");
        ASSERT_TRUE(test::MakeCertificate(dir + "/cert.pem", dir + "/key.pem"));
        EngineFixture::SetUp();
        server = std::make_unique<test::LocalServer>(
            std::make_unique<httplib::SSLServer>((dir + "/cert.pem").c_str(), (dir + "/key.pem").c_str()));
        server->server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("secret", "text/plain");
        });
        ASSERT_GT(server->Start(), 0);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        server.reset();
        test::RemoveTree(dir);
    }
    std::shared_ptr<WebRequest> Run(const std::string& url) {
        auto r = WebRequest::Get(url);
        r->Send();
        EXPECT_TRUE(StepUntil([&] { return r->isDone(); }, kFrameCap));
        return r;
    }

    std::string dir;
    std::unique_ptr<test::LocalServer> server;
};

TEST_F(TlsTest, UnknownCertificateIsRefused) {
    auto r = Run(server->Url("/hello", "https"));
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_EQ(r->error(), "Unable to complete SSL connection");
    EXPECT_EQ(r->text(), "");
}

TEST_F(TlsTest, TrustedCertificateIsAcceptedOnlyForItsOwnName) {
    engine().deployment().Set("net.ca_file", dir + "/cert.pem");
    auto ok = Run(server->Url("/hello", "https"));
    EXPECT_EQ(ok->error(), "");
    EXPECT_EQ(ok->text(), "secret");

    std::string url = server->Url("/hello", "https");
    url.replace(url.find("127.0.0.1"), 9, "localhost");  // same server, a name the certificate lacks
    auto wrongName = Run(url);
    EXPECT_TRUE(wrongName->isNetworkError());
    EXPECT_EQ(wrongName->text(), "");
}

}  // namespace
