// The classes of the layout's action maps ("P"): single bits, so that a set of classes is a mask.
#pragma once

enum EditorActionClass : int {
  EditorActionClass_Interval = 1,
  EditorActionClass_Instant = 2,
  EditorActionClass_Ease = 4,
  EditorActionClass_Repeat = 8,
  EditorActionClass_RepeatForever = 16,
  EditorActionClass_Composite = 32,
};
