// The debug forms of the system-error throw helpers: each writes its line to the
// debug log before it throws what the plain form throws.
#include "framework/foundation/CSystemError.h"
#include "framework/foundation/DebugMessage.h"
#include "platform/system/Memory.h"

namespace Kalvex {

namespace {
int MemoryCode() {
  int code = static_cast<short>(Native::MemoryError());
  return code ? code : -108;
}

int ResourceCode(int fallback) {
  int code = ResError();
  return code ? code : fallback;
}
}  // namespace

void DSThrow(int code, const char* file, int line) {
  if (code == 0) return;
  DebugMessage("Exception thrown: \"CSystemError from OSThrow\".", file, line, false);
  throw CSystemError(code);
}

void DSThrowNull(const void* p, const char* file, int line) {
  if (p) return;
  DebugMessage("Exception thrown: \"CSystemError from OSThrowNull\".", file, line, false);
  throw CSystemError(-108);
}

void DSThrowMemNull(const void* p, const char* file, int line) {
  if (p) return;
  int code = MemoryCode();  // read before the log line can disturb it
  DebugMessage("Exception thrown: \"CSystemError from OSThrowMemNull\".", file, line, false);
  throw CSystemError(code);
}

void DSThrowResNull(const void* p, const char* file, int line) {
  if (p) return;
  int code = ResourceCode(-192);
  DebugMessage("Exception thrown: \"CSystemError from OSThrowResNull\".", file, line, false);
  throw CSystemError(code);
}

void DSThrowResNeg(short value, const char* file, int line) {
  if (value >= 0) return;
  int code = ResourceCode(-193);
  DebugMessage("Exception thrown: \"CSystemError from OSThrowResNeg\".", file, line, false);
  throw CSystemError(code);
}

void DSThrowQDNull(const void*, const char*, int) {}

}  // namespace Kalvex
