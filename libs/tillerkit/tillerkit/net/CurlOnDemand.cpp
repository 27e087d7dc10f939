// The part of libcurl's interface the network layer calls, loaded when it is
// first called instead of when the program starts.
//
// libcurl brings some thirty libraries with it (TLS, Kerberos, LDAP, SSH,
// IDN...), whose loading and relocation would otherwise come before the
// first frame, while nothing speaks to the network before it. The program
// is not linked with libcurl: these definitions open it (RTLD_LOCAL, so its
// own symbols stay its own) and pass each call on. Without the library every
// call fails as libcurl fails when it cannot start: no handles, error codes,
// and the transfers and URL checks built on them report failure.
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <string>

#include "platform/Log.h"

namespace {

constexpr const char* kLibrary = "libcurl.so.4";

void* library() {
  static void* const handle = [] {
    void* opened = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (opened == nullptr) {
      const char* why = dlerror();
      Log::info(std::string("the network is off: ") + (why != nullptr ? why : kLibrary));
    }
    return opened;
  }();
  return handle;
}

// libcurl's function of that name, or null.
template <typename Function>
Function resolve(const char* name) {
  void* lib = library();
  return lib != nullptr ? reinterpret_cast<Function>(dlsym(lib, name)) : nullptr;
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
  static const auto real = resolve<decltype(&curl_global_init)>("curl_global_init");
  return real != nullptr ? real(flags) : CURLE_FAILED_INIT;
}

const char* curl_easy_strerror(CURLcode code) {
  static const auto real = resolve<decltype(&curl_easy_strerror)>("curl_easy_strerror");
  return real != nullptr ? real(code) : "libcurl is not available";
}

void curl_free(void* pointer) {
  static const auto real = resolve<decltype(&curl_free)>("curl_free");
  if (real != nullptr) real(pointer);
}

// --- Easy handles ---------------------------------------------------------------------

CURL* curl_easy_init() {
  static const auto real = resolve<decltype(&curl_easy_init)>("curl_easy_init");
  return real != nullptr ? real() : nullptr;
}

void curl_easy_cleanup(CURL* easy) {
  static const auto real = resolve<decltype(&curl_easy_cleanup)>("curl_easy_cleanup");
  if (real != nullptr) real(easy);
}

// The option's number says the type of its value, as libcurl reads it:
// longs, then pointers (data and functions), then file offsets, then blobs.
CURLcode curl_easy_setopt(CURL* easy, CURLoption option, ...) {
  static const auto real = resolve<decltype(&curl_easy_setopt)>("curl_easy_setopt");
  if (real == nullptr) return CURLE_FAILED_INIT;
  va_list values;
  va_start(values, option);
  CURLcode code = CURLE_OK;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    code = real(easy, option, va_arg(values, long));
  } else if (option >= CURLOPTTYPE_OFF_T && option < CURLOPTTYPE_BLOB) {
    code = real(easy, option, va_arg(values, curl_off_t));
  } else {
    code = real(easy, option, va_arg(values, void*));
  }
  va_end(values);
  return code;
}

// Every piece of information is written through a pointer.
CURLcode curl_easy_getinfo(CURL* easy, CURLINFO info, ...) {
  static const auto real = resolve<decltype(&curl_easy_getinfo)>("curl_easy_getinfo");
  if (real == nullptr) return CURLE_FAILED_INIT;
  va_list values;
  va_start(values, info);
  void* out = va_arg(values, void*);
  va_end(values);
  return real(easy, info, out);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  static const auto real = resolve<decltype(&curl_slist_append)>("curl_slist_append");
  return real != nullptr ? real(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
  static const auto real = resolve<decltype(&curl_slist_free_all)>("curl_slist_free_all");
  if (real != nullptr) real(list);
}

// --- Multi handles --------------------------------------------------------------------

CURLM* curl_multi_init() {
  static const auto real = resolve<decltype(&curl_multi_init)>("curl_multi_init");
  return real != nullptr ? real() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
  static const auto real = resolve<decltype(&curl_multi_cleanup)>("curl_multi_cleanup");
  return real != nullptr ? real(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) {
  static const auto real = resolve<decltype(&curl_multi_add_handle)>("curl_multi_add_handle");
  return real != nullptr ? real(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy) {
  static const auto real = resolve<decltype(&curl_multi_remove_handle)>("curl_multi_remove_handle");
  return real != nullptr ? real(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  static const auto real = resolve<decltype(&curl_multi_perform)>("curl_multi_perform");
  return real != nullptr ? real(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* extra, unsigned int count, int timeoutMs,
                          int* ready) {
  static const auto real = resolve<decltype(&curl_multi_poll)>("curl_multi_poll");
  return real != nullptr ? real(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
  static const auto real = resolve<decltype(&curl_multi_wakeup)>("curl_multi_wakeup");
  return real != nullptr ? real(multi) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  static const auto real = resolve<decltype(&curl_multi_info_read)>("curl_multi_info_read");
  return real != nullptr ? real(multi, left) : nullptr;
}

// --- URLs -----------------------------------------------------------------------------

CURLU* curl_url() {
  static const auto real = resolve<decltype(&curl_url)>("curl_url");
  return real != nullptr ? real() : nullptr;
}

void curl_url_cleanup(CURLU* url) {
  static const auto real = resolve<decltype(&curl_url_cleanup)>("curl_url_cleanup");
  if (real != nullptr) real(url);
}

CURLUcode curl_url_set(CURLU* url, CURLUPart what, const char* part, unsigned int flags) {
  static const auto real = resolve<decltype(&curl_url_set)>("curl_url_set");
  return real != nullptr ? real(url, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}

CURLUcode curl_url_get(CURLU* url, CURLUPart what, char** part, unsigned int flags) {
  static const auto real = resolve<decltype(&curl_url_get)>("curl_url_get");
  return real != nullptr ? real(url, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}

}  // extern "C"
