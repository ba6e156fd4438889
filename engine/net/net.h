// The net module's map: include this for everything the engine offers over HTTP.
//
// - HttpClient (http_client.h): the process-wide client; send(HttpRequest) runs requests one at a time on one
//   worker thread and hands each HttpResponse to the request's callback on the engine thread. Connect and read
//   time-outs in whole seconds, shared by all later requests.
// - HttpRequest / HttpResponse (http_request.h, http_response.h): plain values. "succeeded" means a complete HTTP
//   reply arrived, whatever its status.
// - Downloader (downloader.h): GETs into memory or into a file on its own worker; success and error callbacks on
//   the engine thread; only 2xx replies succeed.
// - Manifest (manifest.h): the hot-update manifest's JSON form, dotted version comparison, asset name checks.
// - AssetsManager (assets_manager.h): downloads what changed between the local and the remote manifest into a
//   storage folder, verifies MD5s, and reports EventAssetsManager events (event_assets_manager.h, codes 0-10)
//   to EventListenerAssetsManager listeners (event_listener_assets_manager.h).
//
// curl_transfer.h and net_worker.h are the module's internals.
#pragma once

#include "engine/net/assets_manager.h"
#include "engine/net/downloader.h"
#include "engine/net/event_assets_manager.h"
#include "engine/net/event_listener_assets_manager.h"
#include "engine/net/http_client.h"
#include "engine/net/http_request.h"
#include "engine/net/http_response.h"
#include "engine/net/manifest.h"
