// One HTTP request as handed to HttpClient::send(): method, address, body, headers, tag and the response callback.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/net/http_response.h"

namespace brio {

enum class HttpMethod { Get, Post, Put, Delete };

// A plain value: send() takes its own copy, so the caller may reuse or drop it at once.
struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  // Full address, "http://" or "https://" only (other schemes fail, redirects to them too).
  std::string url;
  // Bytes sent as the body of POST and PUT (may hold zero bytes); ignored for GET and DELETE.
  std::string body;
  // Extra header lines, each "Name: value".
  std::vector<std::string> headers;
  // Free text copied into the response.
  std::string tag;
  // Runs once on the engine thread with the outcome; may be empty.
  std::function<void(const HttpResponse&)> onResponse;
  // Per-request time-outs in whole seconds; 0 uses the client's (HttpClient::setTimeoutForConnect/Read).
  int connectTimeoutSeconds = 0;
  int readTimeoutSeconds = 0;
};

}  // namespace brio
