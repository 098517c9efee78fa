/*
 * Identifies TMessage by the address of its own ClassId function.
 */
#include "core/foundation/message.h"

TClassId TMessage::ClassId() { return KX_CLASS_ID_OF(TMessage::ClassId); }
