/*
 * Takes URLs apart, builds query strings and decides which addresses may be used, with libcurl's
 * URL parser doing the parsing. The URL checks start in parseHandle, which turns down blanks and
 * control characters before the parser sees them, and work on lower-case parts, so plain == is
 * enough to compare them. redirectRefusal joins these checks into one reason text, empty when the
 * redirect may be followed. No state is kept between calls.
 */
#include "tillerkit/net/URLUtils.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

bool isUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool hasBlankOrControl(const std::string& text) {
  // Without the cast, a byte such as 0xC3 would be negative where char is signed, and would count
  // as a control character.
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

struct URLHandleFree {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using URLHandle = std::unique_ptr<CURLU, URLHandleFree>;

// Any scheme is parsed (not only those libcurl speaks), so that callers can
// tell "not allowed" from "not a URL".
URLHandle parseHandle(const std::string& url) {
  if (url.empty() || hasBlankOrControl(url)) return nullptr;
  URLHandle handle(curl_url());
  if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(),
                              CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return nullptr;
  }
  return handle;
}

// libcurl allocates the text, so it is copied and then released with curl_free. A part that cannot
// be read gives none.
std::optional<std::string> part(CURLU* handle, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(handle, which, &text, 0) != CURLUE_OK || text == nullptr) {
    return std::nullopt;
  }
  std::string value(text);
  curl_free(text);
  return value;
}

}  // namespace

std::string percentEncode(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (isUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High four bits first: a space, 0x20, becomes %20.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string buildQueryString(const std::vector<std::pair<std::string, std::string>>& items) {
  std::string out;
  for (const auto& [name, value] : items) {
    // Each item adds at least its "=", so the text is empty only before the first one.
    if (!out.empty()) out += '&';
    out += percentEncode(name);
    out += '=';
    out += percentEncode(value);
  }
  return out;
}

std::optional<URLParts> parseURL(const std::string& url) {
  URLHandle handle = parseHandle(url);
  if (!handle) return std::nullopt;
  auto scheme = part(handle.get(), CURLUPART_SCHEME);
  auto host = part(handle.get(), CURLUPART_HOST);
  if (!scheme) return std::nullopt;
  // A missing host is not an error here; isWebURL and isSecureWebURL turn the empty name down.
  std::string hostName = host ? lowerCase(*host) : std::string();
  // "[::1]" becomes "::1", the form isLoopbackHost compares with.
  if (hostName.size() >= 2 && hostName.front() == '[' && hostName.back() == ']') {
    hostName = hostName.substr(1, hostName.size() - 2);
  }
  return URLParts{lowerCase(*scheme), hostName};
}

bool isWebURL(const std::string& url) {
  auto parts = parseURL(url);
  return parts && (parts->scheme == "http" || parts->scheme == "https") && !parts->host.empty();
}

bool isSecureWebURL(const std::string& url) {
  auto parts = parseURL(url);
  if (!parts || parts->host.empty()) return false;
  return parts->scheme == "https" || (parts->scheme == "http" && isLoopbackHost(parts->host));
}

bool isLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "::1") return true;
  // Numeric only: a name such as "127.example.net" may resolve anywhere.
  in_addr address{};
  return inet_pton(AF_INET, host.c_str(), &address) == 1 &&
         (ntohl(address.s_addr) >> 24) == 127;
}

std::string redirectRefusal(const std::string& from, const std::string& to) {
  const std::string refusal = "a redirect to " + urlForLog(to);
  if (!isWebURL(to)) return refusal + " is not to an http or https address";
  // A `from` that does not parse counts as not https. `to` can be dereferenced because isWebURL
  // has already parsed it.
  if (parseURL(from).value_or(URLParts{}).scheme == "https" && parseURL(to)->scheme != "https") {
    return refusal + " would leave https";
  }
  // Only a plain http target can still fail here, when its host is not this machine.
  if (!isSecureWebURL(to)) return refusal + " would cross the network in clear";
  return "";
}

std::string resolveURL(const std::string& base, const std::string& reference) {
  URLHandle handle = parseHandle(base);
  // Setting a URL on a handle that already holds one resolves it against that one: with the base
  // path /a/b, the reference "c" gives /a/c.
  if (!handle || reference.empty() || hasBlankOrControl(reference) ||
      curl_url_set(handle.get(), CURLUPART_URL, reference.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
          CURLUE_OK) {
    return "";
  }
  return part(handle.get(), CURLUPART_URL).value_or("");
}

std::string urlForLog(const std::string& url) {
  URLHandle handle = parseHandle(url);
  if (!handle) return url.substr(0, url.find_first_of("?#"));
  // Rebuilt from the parts that say where the request went; everything a
  // caller may have put secrets in is left out.
  curl_url_set(handle.get(), CURLUPART_USER, nullptr, 0);
  curl_url_set(handle.get(), CURLUPART_PASSWORD, nullptr, 0);
  curl_url_set(handle.get(), CURLUPART_OPTIONS, nullptr, 0);
  curl_url_set(handle.get(), CURLUPART_QUERY, nullptr, 0);
  curl_url_set(handle.get(), CURLUPART_FRAGMENT, nullptr, 0);
  return part(handle.get(), CURLUPART_URL).value_or("");
}
