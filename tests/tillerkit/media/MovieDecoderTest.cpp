// Where movies may be read from: the network only over https with a
// certificate the system trusts, or as plain http from this machine.
#include "tillerkit/media/MovieDecoder.h"

#include <gtest/gtest.h>

#include "MediaFixtures.h"
#include "platform/Config.h"
#include "support/LoopbackServer.h"
#include "support/ScopedEnv.h"

namespace {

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

// The frames of a movie decoded to its end: how many, and how the last ended.
struct Decoded {
  int frames = 0;
  std::string failure;
};

Decoded decodeAll(MovieDecoder& decoder) {
  Decoded decoded;
  MovieVideoFrame video;
  MovieAudioChunk audio;
  for (MovieDecoder::Output output;
       (output = decoder.next(video, audio)) != MovieDecoder::Output::End;) {
    if (output == MovieDecoder::Output::Video) ++decoded.frames;
  }
  decoded.failure = decoder.failure();
  return decoded;
}

// A server that ignores byte ranges sends the whole movie for each request:
// it is skipped to the byte wanted, and the movie plays as from a server
// that answers the ranges.
TEST(MovieDecoder, AMoviePlaysFromAServerThatIgnoresByteRanges) {
  LoopbackServer server;
  LoopbackReply movie = LoopbackReply::with(200, sampleMovieWithFreeSpace());
  movie.contentType = "video/quicktime";
  server.serve("/ranges.mov", movie);
  movie.ignoresRanges = true;
  server.serve("/whole.mov", movie);
  for (const char* path : {"/ranges.mov", "/whole.mov"}) {
    SCOPED_TRACE(path);
    MovieDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.open(server.url(path), nullptr, error)) << error;
    const Decoded decoded = decodeAll(decoder);
    EXPECT_EQ(decoded.frames, 7);
    EXPECT_EQ(decoded.failure, "");
  }
  std::vector<std::string> ranges;
  for (const LoopbackRequest& request : server.requests()) {
    if (!request.header("range").empty()) ranges.push_back(request.target);
  }
  EXPECT_EQ(ranges,
            (std::vector<std::string>{"/ranges.mov", "/ranges.mov", "/whole.mov", "/whole.mov"}));
}

// A stream that fails after the movie opened ends the movie and says why.
TEST(MovieDecoder, AStreamCutOffAfterTheOpeningSaysWhy) {
  LoopbackServer server;
  serveMovieCutOffAfterItsOpening(server, "/cut.mov");
  MovieDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.open(server.url("/cut.mov"), nullptr, error)) << error;
  const Decoded decoded = decodeAll(decoder);
  EXPECT_LT(decoded.frames, 7);
  EXPECT_EQ(decoded.failure, "transfer closed with 1000 bytes remaining to read");
}

// The stream keeps the limits of every request: a server that trickles the
// movie a byte at a time fails the opening at the whole limit, one that
// answers nothing fails it at the idle limit, each saying so. Each case's
// other limit is far off, so that a busy machine's pause between two bytes
// cannot end it by the wrong one.
TEST(MovieDecoder, AStreamKeepsTheLimitsOfEveryRequest) {
  LoopbackServer server;
  server.serve("/trickle.mov", LoopbackReply::trickle(sampleMovieWithFreeSpace(), 20));
  server.serve("/silence.mov", LoopbackReply::stalled());
  const struct {
    const char* path;
    const char* idleMs;
    const char* totalMs;
    const char* error;
  } cases[] = {
      {"/trickle.mov", "5000", "600", "not open after 0.6 s"},
      {"/silence.mov", "300", "5000", "no answer for 0.3 s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ScopedEnv env(Config::environmentName("http_idle_limit_ms"), c.idleMs);
    env.set(Config::environmentName("http_total_limit_ms"), c.totalMs);
    MovieDecoder decoder;
    std::string error;
    EXPECT_FALSE(decoder.open(server.url(c.path), nullptr, error));
    EXPECT_EQ(error, c.error);
  }
  server.releaseStalled();
}

}  // namespace
