// The save library's map (kri_framework_save): include this for the coded files, the save store and their coders.
//
// - QuickLZ.h: QuickLZ level 3 blocks: compress, stated size, bounded decompress. Pure; any thread.
// - SubstitutionCoder.h: the five fixed substitution tables of every coded file, and their inverses. Pure.
// - DataIO.h: the byte buffer binary records pass through; it owns its bytes unless they are borrowed.
// - UserFileKeyStatus.h: the status every load from the save store answers (saved, never saved, unregistered,
//   missing).
// - NumberRecord.h: the sealed 12-byte record of a number holder, saved and loaded under a key (engine thread).
// - EncodeNum.h, LongEncodeNum.h: the 32- and 64-bit number holders of record fields; plain values.
// - DataCoder.h: the data-coding singleton: text, HTTP, file-name and digit coders, coded text and binary files,
//   checksummed integer lists, JSON reading, compression, the per-key save store under "userdata/" with its key
//   register (under a lock of its own), conversions, and the text of a text id through a lookup the language
//   library installs.
//
// Behind DataCoder, for this library's own use:
// - RecordFiles.h: whole-file reads and crash-safe replacing writes (temporary file, flush, rename), stray
//   temporary files removed at start. No state; any thread.
// - KeyRegister.h: the registered keys in memory and in their file, and which keys may have a file. Any thread,
//   under its own lock.
// - CodedText.h: a character coder over a whole text, deep coding by position, the resource form, line splitting.
// - ChecksummedList.h: the checksummed integer lists (ListChecksum, the running sums).
// - RecordFields.h: the fields of binary records (RecordReader, RecordFields::Field<T>) and their load rules.
// - JsonText.h: the JSON text of engine maps and the engine map of a JSON object.
// - TextConversions.h: hexadecimal digits, cutting at a separator, replacing from the front.
// - CodedFileStream.h: the one streamed coded write (through a temporary file) and read (engine thread).
//
// May use: brio_core, brio_jni, rapidjson, zlib. The number holders save through DataCoder, which loads ints and
// floats through EncodeNum: both sides of that loop stay inside this library.
// Unless a header says otherwise, everything runs on the engine thread.
#pragma once

#include "framework/save/DataCoder.h"
#include "framework/save/DataIO.h"
#include "framework/save/EncodeNum.h"
#include "framework/save/LongEncodeNum.h"
#include "framework/save/NumberRecord.h"
#include "framework/save/QuickLZ.h"
#include "framework/save/SubstitutionCoder.h"
#include "framework/save/UserFileKeyStatus.h"
