// The pair of one-shot callbacks of one HTTP request, and the rule that turns a response into exactly one of them.
// Engine thread only.
#pragma once

#include <functional>
#include <string>

namespace brio {
struct HttpResponse;
}

class HttpCallbackHolder {
 public:
  // (HTTP status or 0, text). The text is valid only during the call.
  using Callback = std::function<void(int code, const char* text)>;

  HttpCallbackHolder(Callback success, Callback error);

  // Runs exactly one callback, once; later calls do nothing. A null response, an empty body or a 404 give
  // error(0, "no response"); any other status outside 2xx gives error(status, "HTTP status <status>"); a transport
  // failure gives error(status, the client's error text); else success(status, body).
  void handle(const brio::HttpResponse* response);

 private:
  void fail(int code, const char* text);

  Callback success;
  Callback error;
  bool done = false;
};
