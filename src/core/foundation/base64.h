#pragma once
// Base64 (the standard alphabet, "=" padding, no line breaks). No terminator is written
// or expected.

unsigned long Base64EncodeGetLength(unsigned long n);
unsigned long Base64Encode(void* dst, const void* src, unsigned long n);
unsigned long Base64DecodeGetLength(unsigned long n);
// Decodes without validation; an input not a multiple of 4 long is read as if completed
// with "=". dst must hold Base64DecodeGetLength(n) bytes.
unsigned long Base64Decode(void* dst, const void* src, unsigned long n);
