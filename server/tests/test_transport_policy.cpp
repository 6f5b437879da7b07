// The built qinglan-caseservice's transport policy: old TLS versions and weak suites refused,
// the certificate read again on SIGHUP without ending the service, plain HTTP beyond loopback
// only when asked for.
#include "service_harness.h"
#include "tls_test_client.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/ssl.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <memory>

using namespace qinglan::caseservice::testing;
using namespace std::chrono_literals;

namespace {

// The child's standard output and error as they come, read from the descriptor (never through stdio).
class ChildOutput {
public:
    explicit ChildOutput(FILE* out) : fd_(fileno(out)) {}
    // What it said up to and including the next line holding needle; empty when it ended or
    // stayed silent for `within` first.
    std::string until(std::string_view needle, std::chrono::milliseconds within = 20s) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        for (;;) {
            const auto at = seen_.find(needle, consumed_);
            const auto lineEnd = at == std::string::npos ? std::string::npos : seen_.find('\n', at);
            if (lineEnd != std::string::npos) {
                std::string said = seen_.substr(consumed_, lineEnd + 1 - consumed_);
                consumed_ = lineEnd + 1;
                return said;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd ready{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return {};
            char chunk[4096];
            const ssize_t got = ::read(fd_, chunk, sizeof chunk);
            if (got <= 0) return {};
            seen_.append(chunk, static_cast<std::size_t>(got));
        }
    }

private:
    int fd_;
    std::string seen_;
    std::size_t consumed_ = 0;
};

// The port in a start line "... listening on SCHEME://HOST:PORT/ ..."; -1 when there is none.
int portIn(const std::string& said) {
    const auto slash = said.find("/ (database");
    const auto colon = slash == std::string::npos ? std::string::npos : said.rfind(':', slash);
    return colon == std::string::npos ? -1 : std::atoi(said.c_str() + colon + 1);
}

// The service binary with its own certificate files in a folder of its own.
class ServiceWithCertificate {
public:
    explicit ServiceWithCertificate(const Pem& pem)
        : dir_(std::filesystem::temp_directory_path() /
               ("qinglan-transport-" + std::to_string(::getpid()) + "-" + std::to_string(++count_))) {
        std::filesystem::create_directories(dir_);
        writePair(pem);
        child_ = startServiceBinary({"--listen", "127.0.0.1:0", "--db", (dir_ / "cases.db").string(), "--tls-cert",
                                     certificateFile().string(), "--tls-key", keyFile().string()},
                                    true);
        output_ = std::make_unique<ChildOutput>(child_.out);
        port_ = portIn(output_->until("listening on https://"));
    }
    ~ServiceWithCertificate() {
        if (child_.pid > 0 && !stopped_) stop();
        if (child_.out) fclose(child_.out);
        std::filesystem::remove_all(dir_);
    }
    int port() const { return port_; }
    pid_t pid() const { return child_.pid; }
    ChildOutput& output() { return *output_; }
    std::filesystem::path certificateFile() const { return dir_ / "cert.pem"; }
    std::filesystem::path keyFile() const { return dir_ / "key.pem"; }
    // Each file replaced whole, as a renewal does.
    void writePair(const Pem& pem) {
        for (const auto& [path, text] :
             {std::pair{certificateFile(), pem.certificate}, std::pair{keyFile(), pem.key}}) {
            std::ofstream(path.string() + ".new", std::ios::binary) << text;
            std::filesystem::rename(path.string() + ".new", path);
        }
    }
    int stop() {
        stopped_ = true;
        kill(child_.pid, SIGTERM);
        return waitForExit(child_.pid, 10s);
    }

private:
    static inline int count_ = 0;
    std::filesystem::path dir_;
    ServiceProcess child_;
    std::unique_ptr<ChildOutput> output_;
    int port_ = -1;
    bool stopped_ = false;
};

const std::string kSmallRequest = "GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";

TEST(TransportPolicy, OldTlsVersionsAndSuitesWithoutAeadOrForwardSecrecyAreRefused) {
    struct Row {
        std::string name;
        KeyKind key;
        int maxVersion;
        std::string cipherList;  // for TLS 1.3: the suites
        bool accepted;
    };
    // The refused ones also at OpenSSL's security level 0, so that only the service can refuse.
    const std::vector<Row> rows = {
        {"TLS 1.0", KeyKind::P256, TLS1_VERSION, "DEFAULT:@SECLEVEL=0", false},
        {"TLS 1.1", KeyKind::P256, TLS1_1_VERSION, "DEFAULT:@SECLEVEL=0", false},
        {"TLS 1.2 CBC-SHA1 with ECDHE", KeyKind::P256, TLS1_2_VERSION, "ECDHE-ECDSA-AES128-SHA:@SECLEVEL=0", false},
        {"TLS 1.2 CBC-SHA256 with ECDHE", KeyKind::P256, TLS1_2_VERSION, "ECDHE-ECDSA-AES128-SHA256:@SECLEVEL=0",
         false},
        {"TLS 1.2 RSA key exchange, CBC-SHA1", KeyKind::Rsa2048, TLS1_2_VERSION, "AES128-SHA:@SECLEVEL=0", false},
        {"TLS 1.2 RSA key exchange, AES-GCM", KeyKind::Rsa2048, TLS1_2_VERSION, "AES128-GCM-SHA256:@SECLEVEL=0", false},
        {"TLS 1.2 ECDHE-ECDSA AES-GCM", KeyKind::P256, TLS1_2_VERSION, "ECDHE-ECDSA-AES128-GCM-SHA256", true},
        {"TLS 1.2 ECDHE-ECDSA ChaCha20-Poly1305", KeyKind::P256, TLS1_2_VERSION, "ECDHE-ECDSA-CHACHA20-POLY1305", true},
        {"TLS 1.2 ECDHE-RSA AES-GCM", KeyKind::Rsa2048, TLS1_2_VERSION, "ECDHE-RSA-AES256-GCM-SHA384", true},
        {"TLS 1.3 AES-GCM", KeyKind::P256, TLS1_3_VERSION, "TLS_AES_128_GCM_SHA256", true},
        {"TLS 1.3 ChaCha20-Poly1305", KeyKind::Rsa2048, TLS1_3_VERSION, "TLS_CHACHA20_POLY1305_SHA256", true},
    };
    ServiceWithCertificate ec(selfSigned("127.0.0.1", KeyKind::P256));
    ServiceWithCertificate rsa(selfSigned("127.0.0.1", KeyKind::Rsa2048));
    ASSERT_GT(ec.port(), 0);
    ASSERT_GT(rsa.port(), 0);
    for (const Row& row : rows) {
        TlsClientSettings client;
        client.minVersion = client.maxVersion = row.maxVersion;
        (row.maxVersion == TLS1_3_VERSION ? client.cipherSuites : client.cipherList) = row.cipherList;
        const auto outcome = tlsExchange(row.key == KeyKind::P256 ? ec.port() : rsa.port(), kSmallRequest, client);
        EXPECT_EQ(outcome.handshake, row.accepted) << row.name << ": " << outcome.version << " " << outcome.cipher;
        if (!row.accepted || !outcome.handshake) continue;
        EXPECT_EQ(outcome.cipher, row.cipherList.substr(0, row.cipherList.find(':'))) << row.name;
        EXPECT_TRUE(outcome.response.starts_with("HTTP/1.1 404")) << row.name << ": " << outcome.response;
        // The key share the client sends first is taken: no second round trip to ask for another.
        EXPECT_EQ(outcome.group, "x25519") << row.name;
    }

    // The check an administrator runs, where the openssl program is there; the same call with
    // TLS 1.2 shows that the call itself works.
    if (std::filesystem::exists("/usr/bin/openssl")) {
        const auto sClient = [&](const std::string& version) {
            return std::system(("timeout 20 /usr/bin/openssl s_client -connect 127.0.0.1:" + std::to_string(ec.port()) +
                                " " + version + " -cipher DEFAULT:@SECLEVEL=0 </dev/null >/dev/null 2>&1")
                                   .c_str());
        };
        EXPECT_NE(sClient("-tls1_1"), 0);
        EXPECT_EQ(sClient("-tls1_2"), 0);
    }
    EXPECT_EQ(ec.stop(), 0);
    EXPECT_EQ(rsa.stop(), 0);
}

TEST(TransportPolicy, SighupReadsTheCertificateAgainKeepsTheOldOneWhenTheNewIsBadAndNeverEnds) {
    const Pem first = selfSigned("first.example");
    const Pem renewed = selfSigned("renewed.example");
    ServiceWithCertificate service(first);
    ASSERT_GT(service.port(), 0);
    EXPECT_EQ(tlsExchange(service.port(), {}).served, first.certificate);

    service.writePair(renewed);
    kill(service.pid(), SIGHUP);
    const std::string said = service.output().until("SIGHUP: ");
    EXPECT_NE(said.find("now serving the TLS certificate CN=renewed.example"), std::string::npos) << said;
    EXPECT_EQ(tlsExchange(service.port(), {}).served, renewed.certificate);

    const Pem stranger = selfSigned("stranger.example");
    struct Broken {
        std::string name;
        Pem pair;
        std::string why;
    };
    const std::vector<Broken> broken = {
        {"key of another certificate", {renewed.certificate, stranger.key}, "does not belong to the certificate"},
        {"certificate not PEM", {"not a certificate\n", renewed.key}, "holds no usable PEM certificate"},
        {"key not PEM",
         {renewed.certificate, "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"},
         "holds no usable unencrypted PEM private key"},
        {"expired", selfSigned("expired.example", KeyKind::P256, -7200, -3600), "expired on"},
    };
    for (const Broken& row : broken) {
        service.writePair(row.pair);
        kill(service.pid(), SIGHUP);
        const std::string log = service.output().until("SIGHUP: ");
        EXPECT_NE(log.find("kept the TLS certificate in use (CN=renewed.example"), std::string::npos)
            << row.name << log;
        EXPECT_NE(log.find(row.why), std::string::npos) << row.name << ": " << log;
        EXPECT_EQ(tlsExchange(service.port(), {}).served, renewed.certificate) << row.name;
    }
    std::filesystem::remove(service.keyFile());
    kill(service.pid(), SIGHUP);
    const std::string missing = service.output().until("SIGHUP: ");
    EXPECT_NE(missing.find("cannot read " + service.keyFile().string()), std::string::npos) << missing;
    EXPECT_EQ(tlsExchange(service.port(), kSmallRequest).response.substr(0, 12), "HTTP/1.1 404");
    EXPECT_EQ(service.stop(), 0);
}

TEST(TransportPolicy, PlainHttpBeyondLoopbackNeedsInsecureHttp) {
    const auto db = std::filesystem::temp_directory_path() / ("qinglan-plain-" + std::to_string(::getpid()) + ".db");
    auto refused = startServiceBinary({"--listen", "0.0.0.0:0", "--db", db.string()}, true);
    ChildOutput refusal(refused.out);
    const std::string why = refusal.until("--insecure-http");
    EXPECT_NE(why.find("plain HTTP on an address other than loopback"), std::string::npos) << why;
    EXPECT_EQ(waitForExit(refused.pid, 10s), 1);
    EXPECT_FALSE(std::filesystem::exists(db)) << "refused before the database is made";
    fclose(refused.out);

    auto child = startServiceBinary({"--listen", "0.0.0.0:0", "--db", db.string(), "--insecure-http"}, true);
    ChildOutput output(child.out);
    const std::string started = output.until("listening on http://0.0.0.0:");
    EXPECT_NE(started.find("warning: plain HTTP beyond this machine"), std::string::npos) << started;
    const int port = portIn(started);
    ASSERT_GT(port, 0) << started;
    // A SIGHUP without TLS is told and changes nothing.
    kill(child.pid, SIGHUP);
    EXPECT_NE(output.until("SIGHUP: ").find("no TLS certificate to read again"), std::string::npos);
    httplib::Client client("127.0.0.1", port);
    const auto reply = client.Get("/nothing");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404);
    kill(child.pid, SIGTERM);
    EXPECT_EQ(waitForExit(child.pid, 10s), 0);
    fclose(child.out);
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(db.string() + suffix);
}

}  // namespace
