#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Building and checking the URLs the program sends to servers and opens.

// Percent-encodes every byte except the unreserved characters of RFC 3986
// (A-Z a-z 0-9 - . _ ~), with upper-case hex digits: safe as a query name or
// value and as a path segment.
std::string percentEncode(std::string_view text);

// "name=value" items joined by "&", names and values percent-encoded, in the
// given order.
std::string buildQueryString(const std::vector<std::pair<std::string, std::string>>& items);

// The parts of an absolute URL that decide where it goes.
struct URLParts {
  std::string scheme;  // lower case
  std::string host;    // lower case, without IPv6 brackets
};

// The scheme and host of an absolute URL, or none when it is not one (or
// holds spaces or control characters).
std::optional<URLParts> parseURL(const std::string& url);

// An http or https URL with a host.
bool isWebURL(const std::string& url);

// An https URL with a host, or an http URL to this machine (a test server):
// where what is sent must not cross the network in clear.
bool isSecureWebURL(const std::string& url);

// 127.0.0.0/8, ::1 or "localhost".
bool isLoopbackHost(const std::string& host);

// Why a request first sent to `from` must not follow a redirect to `to`
// ("a redirect to ... would leave https"), or "" when it may: only to an http
// or https URL where what it carries does not cross the network in clear
// (isSecureWebURL), and from https only to https. The one rule of every
// redirect the program follows, streamed movies included.
std::string redirectRefusal(const std::string& from, const std::string& to);

// The absolute URL that `reference` (a redirect's "Location": absolute, or
// relative to `base`) names; "" when it names none.
std::string resolveURL(const std::string& base, const std::string& reference);

// The URL without credentials, query and fragment, for log lines and alert
// texts: query values may carry identifiers or keys. Text that is not a URL
// (a file name) is cut at its first "?" or "#".
std::string urlForLog(const std::string& url);
