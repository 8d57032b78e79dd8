// Text from outside made into UTF-8: valid text passes unchanged, each byte that does not begin a
// well-formed sequence becomes one U+FFFD.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/utf8.h"

namespace tf {
namespace {

TEST(Utf8Test, EveryIllFormedByteBecomesOneReplacementCharacter) {
  const std::string R = "\xef\xbf\xbd";
  struct Case {
    const char* what;
    std::string in, out;
  };
  const Case cases[] = {
      {"ascii", "Main Camera", "Main Camera"},
      {"two, three and four bytes", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x94", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x94"},
      {"the last code point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
      {"a NUL stays", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"a stray continuation byte", "a\x80z", "a" + R + "z"},
      {"latin-1", "caf\xe9", "caf" + R},
      {"cut short at the end", "ok\xe2\x82", "ok" + R + R},
      {"cut short by a new character", "\xc3" "a", R + "a"},
      {"overlong slash", "\xc0\xaf", R + R},
      {"overlong three bytes", "\xe0\x80\xaf", R + R + R},
      {"a surrogate", "\xed\xa0\x80", R + R + R},
      {"past U+10FFFF", "\xf4\x90\x80\x80", R + R + R + R},
      {"bytes never used", "\xfe\xff", R + R},
  };
  for (const Case& c : cases) EXPECT_EQ(valid_utf8(c.in), c.out) << c.what;
}

}  // namespace
}  // namespace tf
