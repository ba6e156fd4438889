// Runs one HTTP exchange with libcurl on the calling thread (used by the net workers; not a public API).
#pragma once

#include <atomic>
#include <cstdio>
#include <string>

#include "engine/net/http_request.h"
#include "engine/net/http_response.h"

namespace brio {

// Time-outs of one transfer in whole seconds; a value <= 0 sets no limit of ours.
// connect: the time to open the connection (libcurl keeps its own 300 s ceiling when ours is off).
// read: the transfer is aborted when fewer than 1 byte per second arrives for that many seconds in a row
//       (CURLOPT_LOW_SPEED_*), so a reply that stalls is cut while a slow but steady one goes on.
struct TransferLimits {
  int connectSeconds = 0;
  int readSeconds = 0;
};

class CurlTransfer {
 public:
  // Performs request (its callback is not called) and fills response. The body goes to bodyFile when given,
  // else into response.body. Redirects are followed (at most 5, http and https only). The transfer ends early,
  // as a failure, once cancelled becomes true (checked about once a second while idle, on every chunk otherwise).
  // A transfer that is already cancelled when it starts fails at once, without touching the transfer library.
  static void perform(const HttpRequest& request, const TransferLimits& limits, const std::atomic<bool>& cancelled,
                      HttpResponse& response, std::FILE* bodyFile = nullptr);

  // Sets up the transfer library once per process. The clients call it on the thread that makes them, so the set-up
  // never first runs on a worker (at exit, a worker's first set-up would meet a TLS library already cleaned up).
  static void initGlobal();

  // url without its query, fragment and user credentials, for log lines (queries may carry ids and tokens).
  static std::string urlForLog(const std::string& url);
};

}  // namespace brio
