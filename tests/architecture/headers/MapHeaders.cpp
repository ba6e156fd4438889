// Every map header of Classes compiles, from the top of the game down to the lowest framework library. The order is
// the libraries' order (each before the ones it may use), not the alphabet.
// clang-format off
#include "main/scenes/scenes.h"
#include "main/menus/menus.h"
#include "main/hud/hud.h"
#include "main/battle/battle.h"
#include "main/data/data.h"
#include "editor/layout/layout.h"
#include "editor/actions/actions.h"
#include "framework/app/app.h"
#include "framework/ui/ui.h"
#include "framework/audio/audio.h"
#include "framework/ads/ads.h"
#include "framework/resources/resources.h"
#include "framework/lang/lang.h"
#include "framework/platform/platform.h"
#include "framework/time/time.h"
#include "framework/util/util.h"
#include "framework/tables/tables.h"
#include "framework/net/net.h"
#include "framework/geometry/geometry.h"
#include "framework/save/save.h"
// clang-format on
