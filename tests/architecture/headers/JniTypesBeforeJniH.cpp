// The forward declarations first, then <jni.h>: both at once, in this order.
#include "engine/jni/jni_fwd.h"

#include <jni.h>

#include <type_traits>

static_assert(std::is_convertible<jstring, jobject>::value && std::is_convertible<jclass, jobject>::value,
              "the forward-declared types keep jni.h's class hierarchy");
