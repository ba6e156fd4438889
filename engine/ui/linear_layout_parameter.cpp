/*
 * Creates parameters through the autorelease helper; the accessors are inline in the header.
 */
#include "engine/ui/linear_layout_parameter.h"

namespace brio {

LinearLayoutParameter* LinearLayoutParameter::create() { return createAutoreleased<LinearLayoutParameter>(); }

}  // namespace brio
