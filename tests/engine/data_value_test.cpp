// Field values as codecs see them (engine/data/data_value.h): what a codec builds owns its data,
// and what is read out of it keeps it alive; a value read from data and written back by a
// built-in codec prints as the data wrote it, which is what the driver's `get` answers.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/data/class_builder.h"
#include "engine/data/data_json.h"
#include "engine/data/field_codec.h"

namespace tf {
namespace {

TEST(DataValueTest, WhatIsReadOutOfABuiltValueOutlivesIt) {
  DataValue item, member, missing;
  {
    DataValue list = DataValue::list({1, 2.5f, "three", DataValue::object({{"on", true}})});
    item = list[2];
    member = list[3]["on"];
    missing = list[3]["off"];
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].as_int(), 1);
    EXPECT_EQ(list[1].as_number(), 2.5);
  }
  EXPECT_EQ(item.as_text(), "three");
  EXPECT_TRUE(member.as_bool());
  EXPECT_TRUE(missing.is_null());
  EXPECT_EQ(DataValue().dump(), "null");
}

class NoObjects : public LoadContext {
 public:
  Runtime& runtime() override { return rt_; }
  Object* object_at(std::string_view) override { return nullptr; }

 private:
  Runtime rt_;
};

template <class T>
std::string round_trip(const std::string& text) {
  NoObjects ctx;
  nlohmann::json data = nlohmann::json::parse(text);
  T value{};
  if (std::string err = FieldCodec<T>::read(view_of(data), value, ctx); !err.empty()) return "error: " + err;
  return FieldCodec<T>::write(value).dump();
}

TEST(DataValueTest, BuiltInCodecsWriteBackWhatTheyRead) {
  struct Case {
    std::string (*trip)(const std::string&);
    const char* text;
  } const cases[] = {
      {&round_trip<int>, "-7"},
      {&round_trip<float>, "0.25"},
      {&round_trip<bool>, "true"},
      {&round_trip<std::string>, "\"UI/star\""},
      {&round_trip<Vec2>, "[1.5,-2.0]"},
      {&round_trip<Vec3>, "[0.0,1.0,-10.0]"},
      {&round_trip<Color>, "[1.0,0.5,0.0,1.0]"},
      {&round_trip<std::vector<int>>, "[3,1,2]"},
      {&round_trip<std::vector<std::string>>, "[\"a\",\"b\"]"},
      {&round_trip<ObjectRef>, "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.trip(c.text), c.text);
}

}  // namespace
}  // namespace tf
