#include "griddata/checks/count_format.h"

#include <gtest/gtest.h>

namespace griddata {
namespace {

TEST(GroupThousands, GroupsEveryThreeDigitsFromTheRight) {
  const struct {
    int64_t n;
    const char* separator;
    const char* expected;
  } cases[] = {
      {0, ",", "0"},
      {999, ",", "999"},
      {1000, ",", "1,000"},
      {1528887, ",", "1,528,887"},
      {10000000, ",", "10,000,000"},
      {-1234, ",", "-1,234"},
      {1234567, "\xC2\xA0", "1\xC2\xA0" "234\xC2\xA0" "567"},  // a no-break space, as some locales use
      {INT64_MAX, ".", "9.223.372.036.854.775.807"},
  };
  for (const auto& c : cases) EXPECT_EQ(GroupThousands(c.n, c.separator), c.expected) << c.n;
}

TEST(GroupedOrdinal, SuffixFollowsTheLastTwoDigits) {
  const struct {
    int64_t n;
    const char* expected;
  } cases[] = {
      {1, "1st"},   {2, "2nd"},       {3, "3rd"},       {4, "4th"},     {10, "10th"},   {11, "11th"},
      {12, "12th"}, {13, "13th"},     {21, "21st"},     {22, "22nd"},   {23, "23rd"},   {101, "101st"},
      {111, "111th"}, {112, "112th"}, {4001, "4,001st"}, {4000, "4,000th"}, {1000013, "1,000,013th"},
  };
  for (const auto& c : cases) EXPECT_EQ(GroupedOrdinal(c.n), c.expected) << c.n;
  EXPECT_EQ(GroupedOrdinal(1002, "."), "1.002nd");
}

}  // namespace
}  // namespace griddata
