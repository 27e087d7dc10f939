// Where movies may be read from: the network only over https with a
// certificate the system trusts, or as plain http from this machine.
#include "tillerkit/media/MovieDecoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "MediaFixtures.h"
#include "support/LoopbackServer.h"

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

}  // namespace
