// Where movies may be read from: the network only over https with a
// certificate the system trusts, or as plain http from this machine.
#include "tillerkit/media/MovieDecoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "MediaFixtures.h"
#include "platform/Config.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnv.h"

namespace {

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The sample movie streamed from a test server on this machine plays; the
// same request to an https server whose certificate nobody vouches for is
// refused in the handshake, before anything is asked of it; plain http to
// another machine is refused before any connection.
TEST(MovieDecoder, NetworkMoviesNeedHttpsWithATrustedCertificateOrThisMachine) {
  LoopbackServer loopback;
  LoopbackReply movie = LoopbackReply::with(200, fileBytes(generatedResource("sample_movie.mov")));
  movie.contentType = "video/quicktime";
  loopback.serve("/movie.mov", movie);
  // Its certificate is trusted by nobody: the decoder is not told of its file.
  LoopbackServer untrusted(LoopbackServer::Scheme::Https);
  ASSERT_NE(untrusted.port(), 0);

  const struct {
    std::string url;
    bool opens;
  } cases[] = {
      {loopback.url("/movie.mov"), true},
      {untrusted.url("/movie.mov"), false},
      {"http://192.0.2.1:9/movie.mov", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    MovieDecoder decoder;
    std::string error;
    EXPECT_EQ(decoder.open(c.url, nullptr, error), c.opens) << error;
    EXPECT_EQ(decoder.width(), c.opens ? 96 : 0);
  }
  EXPECT_TRUE(untrusted.requests().empty());
}

// A movie asked for over https stays on https through every redirect: one
// to the same https server plays; one to plain http, on this machine or on
// another, is refused before anything is sent there, and says why.
TEST(MovieDecoder, AnHttpsMovieNeverFollowsARedirectToPlainHttp) {
  LoopbackServer secure(LoopbackServer::Scheme::Https);
  ASSERT_NE(secure.port(), 0);
  ScopedEnv trust(Config::environmentName("http_ca_file"), secure.certificateFile());
  Config::reload();
  LoopbackServer plain;
  LoopbackReply movie = LoopbackReply::with(200, fileBytes(generatedResource("sample_movie.mov")));
  movie.contentType = "video/quicktime";
  secure.serve("/movie.mov", movie);
  plain.serve("/movie.mov", movie);
  secure.serve("/moved", LoopbackReply::redirect(secure.url("/movie.mov")));
  secure.serve("/to-this-machine", LoopbackReply::redirect(plain.url("/movie.mov")));
  secure.serve("/to-another", LoopbackReply::redirect("http://192.0.2.1:9/movie.mov"));

  const struct {
    std::string path;
    bool opens;
  } cases[] = {
      {"/movie.mov", true},
      {"/moved", true},
      {"/to-this-machine", false},
      {"/to-another", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    MovieDecoder decoder;
    std::string error;
    EXPECT_EQ(decoder.open(secure.url(c.path), nullptr, error), c.opens) << error;
    EXPECT_EQ(decoder.width(), c.opens ? 96 : 0);
    if (!c.opens) {
      EXPECT_NE(error.find("would leave https"), std::string::npos) << error;
    }
  }
  EXPECT_TRUE(plain.requests().empty());
  trust.restore();
  Config::reload();
}

}  // namespace
