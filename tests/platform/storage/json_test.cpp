// JSON records: exact compact text, strict types, errors the caller can handle, no half reads.
#include <gtest/gtest.h>

#include <random>

#include "platform/storage/JsonUtility.h"

using namespace engine;

namespace {

// Checks that JsonUtility writes records as exact compact text, reads them back equal, and refuses
// bad text with a message while the target keeps its old values. Each record type names its
// members in one JsonFields template, and that template serves both writing and reading. The tests
// go from exact strings through a round trip and a table of bad inputs to seeded random edits,
// which feed both the small and the large record type.
struct ArrayHolder {
    std::vector<int> array;
    template <class Json>
    void JsonFields(Json& json) {
        json.Field("array", array);
    }
};

struct Point {
    float x = 0;
    float y = 0;
    template <class Json>
    void JsonFields(Json& json) {
        json.Field("x", x);
        json.Field("y", y);
    }
    // Compares member by member without tolerance, so the round-trip tests hold only if floats
    // come back bit for bit equal in value. A NaN would make a record unequal to itself.
    bool operator==(const Point&) const = default;
};

// Mixes text, bool, 64-bit, floating, nested, list and map members in one record. The tests fill
// it by position, so reordering members changes what their initialisers mean.
struct Report {
    std::string phase = "ready";
    bool won = false;
    long long frames = 0;
    double score = 0;
    Point where;
    std::vector<Point> path;
    std::vector<std::string> texts;
    std::map<std::string, int> counts;
    template <class Json>
    void JsonFields(Json& json) {
        json.Field("phase", phase);
        json.Field("won", won);
        json.Field("frames", frames);
        json.Field("score", score);
        json.Field("where", where);
        json.Field("path", path);
        json.Field("texts", texts);
        json.Field("counts", counts);
    }
    bool operator==(const Report&) const = default;
};

} // namespace

TEST(Json, TheOwnedSkinsRecordIsWrittenWithoutSpacesAndReadBack) {
    EXPECT_EQ(JsonUtility::ToJson(ArrayHolder{{0, 5, 3}}), R"({"array":[0,5,3]})");
    EXPECT_EQ(JsonUtility::ToJson(ArrayHolder{}), R"({"array":[]})");
    EXPECT_EQ(JsonUtility::FromJson<ArrayHolder>(R"({"array":[0,5,3]})").array, (std::vector<int>{0, 5, 3}));
    // Whitespace and unknown members are fine; a missing member keeps its default.
    EXPECT_EQ(JsonUtility::FromJson<ArrayHolder>(" { \"other\" : 1 , \"array\" : [ -2 ] } ").array,
              (std::vector<int>{-2}));
    // With no "array" member in the text the vector keeps its default, and that is not an error.
    EXPECT_TRUE(JsonUtility::FromJson<ArrayHolder>("{}").array.empty());
}

TEST(Json, NestedRecordsListsMapsAndFloatsRoundTrip) {
    // The values are picked to be lossy if mishandled: 1234567890123 does not fit 32 bits, 0.1f
    // has no exact binary form, and the strings need a quote escape, a newline escape and
    // multi-byte UTF-8.
    Report report{"won",           true,          1234567890123LL, 17.25, {0.1f, -3}, {{1, 2}, {3.5f, 4}},
                  {"a\"b", "ü\n"}, {{"coins", 3}}};
    const std::string text = JsonUtility::ToJson(report);
    // 0.1f must appear as 0.1, not as the longer digits it shows once widened to double, and -3
    // keeps a ".0" that marks it as a float.
    EXPECT_NE(text.find(R"("where":{"x":0.1,"y":-3.0})"), std::string::npos) << text;
    EXPECT_EQ(JsonUtility::FromJson<Report>(text), report);
}

TEST(Json, BadTextOrTheWrongShapeIsAnErrorAndLeavesTheRecordUntouched) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Syntax errors need just the "JSON:" prefix, while shape errors must give the path with a
    // zero-based index: in [1,2.5] the culprit is array[1]. 3000000000 is a whole number but lies
    // above the int maximum of 2147483647.
    const std::vector<Case> cases = {
        {"", "JSON:"},
        {R"({"array":[1,)", "JSON:"},
        {R"({"array":[1]} trailing)", "JSON:"},
        {R"([0,5,3])", "expected an object"},
        {R"({"array":"0,5"})", "at array: expected an array, found a string"},
        {R"({"array":[1,2.5]})", "at array[1]: expected an integer, found a number"},
        {R"({"array":[3000000000]})", "at array[0]: integer out of range"},
        {R"({"array":[null]})", "found null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with a 7 so a partial read would show: [1,2.5] has a good first element before
        // the bad one.
        ArrayHolder holder{{7}};
        const Status status = JsonUtility::FromJsonOverwrite(c.text, holder);
        ASSERT_FALSE(status.Ok());
        EXPECT_NE(status.Error().find(c.says), std::string::npos) << status.Error();
        EXPECT_EQ(holder.array, std::vector<int>{7});
        // The returning form has no Status to hand back, so the same text must throw.
        EXPECT_THROW((void)JsonUtility::FromJson<ArrayHolder>(c.text), JsonError);
    }
    Report report;
    report.path = {{1, 1}};
    // "phase" and path[0] read well before path[1].x turns out to be a string, so the failure
    // comes late, after good values have been seen.
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite(R"({"phase":"x","path":[{"x":1},{"x":"no"}]})", report).Ok());
    EXPECT_EQ(report.phase, "ready")
        << "a failed read changes nothing, not even the members read before the error";
    EXPECT_EQ(report.path.size(), 1u);
}

TEST(Json, InvalidUtf8AndNonFiniteNumbersStillGiveValidJson) {
    Report report;
    // The bytes 0xff and 0xfe never occur in valid UTF-8.
    report.phase = std::string("a\xff\xfe") + "b";
    report.score = std::numeric_limits<double>::quiet_NaN();
    const std::string text = JsonUtility::ToJson(report);
    // JSON has no NaN, so the writer puts null; the text is valid but does not read back into a
    // double.
    EXPECT_NE(text.find("\"score\":null"), std::string::npos);
    Report back;
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite(text, back).Ok()) << "null is not a number";
    EXPECT_NE(text.find("a\xEF\xBF\xBD"), std::string::npos) << "bad bytes become U+FFFD";
}

// Thousands of mutated texts: every one is either read or refused with a message.
TEST(Json, MutatedInputsAreReadOrRefusedButNeverCrash) {
    Report seedRecord{"won", true, 42, 3.5, {1, 2}, {{1, 2}}, {"x"}, {{"k", 1}}};
    const std::vector<std::string> seeds = {R"({"array":[0,5,3]})", JsonUtility::ToJson(seedRecord)};
    // A fixed seed gives the same edits on each run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::string alphabet = "{}[]\":,0123456789-.eE \\ntfalsu\xff";
    int read = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string text = seeds[i % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 4);
        // Erasing can use up the text, and the modulo by its size below would then divide by zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 4) {
            case 0:
                text[at] = alphabet[random() % alphabet.size()];
                break;
            case 1:
                text.erase(at, 1 + random() % 3);
                break;
            case 2:
                text.insert(at, 1, alphabet[random() % alphabet.size()]);
                break;
            case 3:
                // Repeats up to 7 characters in place, which yields doubled brackets, digits or
                // members.
                text.insert(at, text.substr(at, random() % 8));
                break;
            }
        }
        ArrayHolder holder;
        Report report;
        const Status a = JsonUtility::FromJsonOverwrite(text, holder);
        const Status b = JsonUtility::FromJsonOverwrite(text, report);
        for (const Status* s : {&a, &b}) {
            if (s->Ok())
                ++read;
            else
                EXPECT_FALSE(s->Error().empty());
        }
        // Whatever was accepted must survive another write and read unchanged.
        if (b.Ok()) {
            EXPECT_EQ(JsonUtility::FromJson<Report>(JsonUtility::ToJson(report)), report);
        }
    }
    EXPECT_GT(read, 0) << "some mutations stay valid, so the success path is exercised too";
}
