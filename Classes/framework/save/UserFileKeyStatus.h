// Answer of every load from the per-key save store.
#pragma once

enum UserFileKeyStatus : int {
  UserFileKeyStatus_Saved = 0,         // file present and key registered
  UserFileKeyStatus_NeverSaved = 1,    // no file, not registered
  UserFileKeyStatus_Unregistered = 2,  // file present, not registered
  UserFileKeyStatus_Missing = 3,       // registered, but the file is missing, unreadable, empty or damaged
};
