// The tables library's map (kri_framework_tables): include this for reading the game's coded tables.
//
// - VerinValueMap.h: a non-owning view of a parsed JSON node or an engine value, with typed getters, lookups,
//   loops and (engine values) insertion. The viewed tree must outlive the view.
// - StaticInfo.h: base of every table row (its id), the row loops over a coded table and the cell readers
//   (lists, sets, groups, colours).
// - SelfStaticInfo.h: the row base its table's reader fills from one row.
// - BaseDynamicInfo.h, DynamicInfo.h: run-time records bound to a table row (the row is not owned).
//
// May use: save (and what it may use).
// Tables are read on the engine thread; a view is used by one thread at a time.
#pragma once

#include "framework/tables/BaseDynamicInfo.h"
#include "framework/tables/DynamicInfo.h"
#include "framework/tables/SelfStaticInfo.h"
#include "framework/tables/StaticInfo.h"
#include "framework/tables/VerinValueMap.h"
