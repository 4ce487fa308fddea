#include "platform/ui/Pasteboard.h"

#include <optional>

namespace Native {
namespace {

struct Contents {
  std::optional<std::string> text;
  long changes = 0;
};

Contents& Board() {
  static Contents board;
  return board;
}

}  // namespace

void Pasteboard::SetString(const std::string& utf8) {
  Board().text = utf8;
  ++Board().changes;
}

bool Pasteboard::GetString(std::string& utf8) {
  if (!Board().text) return false;
  utf8 = *Board().text;
  return true;
}

bool Pasteboard::HasString() { return Board().text.has_value(); }

void Pasteboard::Clear() {
  Board().text.reset();
  ++Board().changes;
}

long Pasteboard::ChangeCount() { return Board().changes; }

}  // namespace Native
