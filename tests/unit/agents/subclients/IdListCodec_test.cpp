// The id list text: writer and reader agree for any ids, the reader appends,
// and parts that hold no number give no id.
#include <gtest/gtest.h>

#include <limits>
#include <list>
#include <string>

#include "agents/subclients/IdListCodec.h"

namespace {

using Ids = std::list<unsigned long>;

// Each case is checked in both directions. The written text must match exactly, and reading that
// text into an empty list must give back the same ids in the same order. The largest unsigned long
// shows that no digits are lost at the top of the range.
TEST(IdListCodec, WritesIdsJoinedByOneBlank)
{
    struct Case {
        Ids ids;
        std::string text;
    };
    const Case cases[] = {
        {{}, ""},
        {{7}, "7"},
        {{5, 17, 0}, "5 17 0"},
        {{104, 125, 127}, "104 125 127"},
        {{std::numeric_limits<unsigned long>::max(), 1}, "18446744073709551615 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(subclients::encodeIdList(c.ids), c.text);
        Ids back;
        subclients::decodeIdList(c.text, back);
        EXPECT_EQ(back, c.ids) << c.text;
    }
}

TEST(IdListCodec, ReadAppendsToTheCallersList)
{
    Ids ids{9};
    // An empty text appends nothing and leaves the earlier ids in place.
    subclients::decodeIdList("3 4", ids);
    EXPECT_EQ(ids, (Ids{9, 3, 4}));
    subclients::decodeIdList("", ids);
    EXPECT_EQ(ids, (Ids{9, 3, 4}));
}

TEST(IdListCodec, PartsWithoutANumberAreSkipped)
{
    struct Case {
        std::string text;
        Ids ids;
    };
    const Case cases[] = {
        {" ", {}},
        {"1  2", {1, 2}},
        {" 1 2 ", {1, 2}},
        {"x 5 y7 8z", {5, 8}},
        {"0 abc 0", {0, 0}},
    };
    // A part gives an id when it starts with digits, so "8z" gives 8. A part that starts with a
    // letter, such as "y7", gives none.
    for (const Case& c : cases) {
        Ids ids;
        subclients::decodeIdList(c.text, ids);
        EXPECT_EQ(ids, c.ids) << '"' << c.text << '"';
    }
}

}  // namespace
