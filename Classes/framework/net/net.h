// The net library's map (kri_framework_net): include this for the program's HTTP requests.
//
// - HttpCallbackHolder.h: the one-shot success and error callbacks of one request and the rule that picks one.
// - HttpSender.h: the HTTP singleton: base server URL, GET and POST, the game-server, game-setting, server-time
//   and web-time requests and their reply parsers. Requests run on the engine client's worker; every callback
//   runs once on the engine thread.
//
// May use: brio_net, brio_core.
// Unless a header says otherwise, everything runs on the engine thread.
#pragma once

#include "framework/net/HttpCallbackHolder.h"
#include "framework/net/HttpSender.h"
