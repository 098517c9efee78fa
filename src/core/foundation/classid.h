#pragma once
// Run-time type identity without the language's RTTI: a class id is the address of a
// static function unique to the class, held in a pointer-sized integer.

#include <cstdint>

using TClassId = uintptr_t;

#define KX_CLASS_ID_OF(fn) (reinterpret_cast<TClassId>(&(fn)))
