// The outcome of one HTTP request, handed to the request's callback on the engine thread.
#pragma once

#include <string>

namespace brio {

struct HttpResponse {
  // Copies of the request's address and tag.
  std::string url;
  std::string tag;
  // True when a complete HTTP reply arrived, whatever its status (check responseCode: a 404 or 500 reply is a
  // succeeded exchange). False for transport failures: refused, unreachable, time-out, aborted, bad address.
  bool succeeded = false;
  // The HTTP status of the reply; 0 when none arrived.
  long responseCode = 0;
  // Reply body bytes (may hold zero bytes).
  std::string body;
  // Raw reply header bytes as received: status line and header lines, each ending with CR LF (after redirects:
  // those of every reply in the chain, in order). The body is the last reply's.
  std::string headers;
  // What went wrong when succeeded is false (the transport's own text); empty otherwise.
  std::string errorText;
};

}  // namespace brio
