#pragma once
// The general pasteboard's text. Both back ends keep it in the process for now;
// the change count moves with every write, as readers use it to see new content.
#include <string>

namespace Native {

class Pasteboard {
 public:
  // Replaces the contents with UTF-8 text.
  static void SetString(const std::string& utf8);
  // False when the pasteboard holds no text.
  static bool GetString(std::string& utf8);
  static bool HasString();
  static void Clear();
  static long ChangeCount();
};

}  // namespace Native
