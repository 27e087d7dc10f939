#include "tillerkit/media/MovieDecoder.h"

#include <dlfcn.h>

#include "platform/Config.h"
#include "platform/Paths.h"
#include "tillerkit/media/JpegMovieCodec.h"
#include "tillerkit/net/HTTPTransferWorker.h"
#include "tillerkit/net/URLUtils.h"

namespace {

constexpr const char* kPluginFile = "libgulpo-movies.so";

// The plug-in's entry point, or why there is none.
struct MoviePlugin {
  MovieCodecEntryPoint entry = nullptr;
  std::string error;
};

// Looks for the plug-in beside the executable, then where the build put it
// (for the build's own programs: tests and benchmarks live in folders of
// their own). Loaded once, at the first movie, and kept for the run.
MoviePlugin loadPlugin() {
  MoviePlugin plugin;
  std::string reasons;
  for (const std::string& path :
       {Paths::executableDir() + "/" + kPluginFile, std::string(GULPO_MOVIE_PLUGIN)}) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = dlerror();
      reasons += std::string(reasons.empty() ? "" : "; ") + (why != nullptr ? why : path);
      continue;
    }
    plugin.entry = reinterpret_cast<MovieCodecEntryPoint>(dlsym(handle, kMovieCodecEntryPoint));
    if (plugin.entry != nullptr) {
      return plugin;
    }
    reasons += std::string(reasons.empty() ? "" : "; ") + path + " has no movie decoder";
    dlclose(handle);
  }
  plugin.error = "movies cannot be decoded: " + reasons;
  return plugin;
}

const MoviePlugin& plugin() {
  static const MoviePlugin loaded = loadPlugin();
  return loaded;
}

}  // namespace

MovieDecoder::MovieDecoder() = default;

MovieDecoder::~MovieDecoder() = default;

bool MovieDecoder::open(const std::string& url, std::function<bool()> interrupt,
                        std::string& error) {
  codec_.reset();
  // Plain http crosses the network in clear: only a server on this machine
  // (a test's) is read that way.
  if (isNetworkURL(url) && !isSecureWebURL(url)) {
    error = "refused: a network movie is read over https only: " + urlForLog(url);
    return false;
  }
  // The game's own movies play without loading the plug-in (and the many
  // libraries behind it); any other file is the plug-in's.
  if (!isNetworkURL(url)) {
    auto own = std::make_unique<JpegMovieCodec>();
    std::string notOwn;
    if (own->open(url, MovieNetworkPolicy{}, nullptr, notOwn)) {
      codec_ = std::move(own);
      return true;
    }
  }
  const MoviePlugin& movies = plugin();
  if (movies.entry == nullptr) {
    error = movies.error;
    return false;
  }
  codec_.reset(movies.entry());
  if (!codec_) {
    error = "out of memory";
    return false;
  }
  // As for every other request: the configured authorities, the rule of
  // redirects and the limits of a request.
  const HTTPLimits limits = HTTPTransferWorker::limitsFor(HTTPRequest{}.timeoutSeconds);
  const MovieNetworkPolicy network{
      Config::string("http_ca_file", ""),
      [url](const std::string& to) { return redirectRefusal(url, to); }, limits.idleSeconds,
      limits.totalSeconds};
  return codec_->open(url, network, std::move(interrupt), error);
}

MovieDecoder::Output MovieDecoder::next(MovieVideoFrame& video, MovieAudioChunk& audio) {
  return codec_ ? codec_->next(video, audio) : Output::End;
}

std::string MovieDecoder::failure() const { return codec_ ? codec_->failure() : ""; }

int MovieDecoder::width() const { return codec_ ? codec_->width() : 0; }

int MovieDecoder::height() const { return codec_ ? codec_->height() : 0; }

bool MovieDecoder::hasAudio() const { return codec_ && codec_->hasAudio(); }

int MovieDecoder::audioChannels() const { return codec_ ? codec_->audioChannels() : 0; }

int MovieDecoder::audioRate() const { return codec_ ? codec_->audioRate() : 0; }

double MovieDecoder::duration() const { return codec_ ? codec_->duration() : 0; }
