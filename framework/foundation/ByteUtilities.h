#pragma once
// Byte utilities shared by the name tables and blocks: C-string length, the
// bucket hash, and PackBits run-length packing.

namespace Kalvex {

// The length of a C string; 0 for null.
unsigned int SymbolLength(const char* text);

// The key read as a big-endian base-256 number modulo the modulus (computed
// byte by byte in 32 bits); 0 for a null key, a length of 0 or a modulus of 0.
unsigned int HashIndex(const void* key, unsigned int length, unsigned int modulus);

// Packs length bytes into PackBits packets; returns the bytes written (at most
// length + (length + 127) / 128).
unsigned int PackBytes(const void* source, void* destination, unsigned int length);

// Unpacks packets from the sourceLength bytes of source until length bytes are
// produced; writes never more than length bytes (the last packet is cut) and
// never reads past the source. Returns the packed bytes consumed; `produced`, when
// given, receives the bytes written, which is below length when the source ran out.
unsigned int UnpackBytes(const void* source, unsigned int sourceLength, void* destination, unsigned int length,
                         unsigned int* produced = nullptr);
// The same with the source length given last.
unsigned int UnpackBytes(const void* source, void* destination, unsigned int length, unsigned int sourceLength);

} // namespace Kalvex
