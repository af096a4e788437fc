/*
 * Checks how skeleton JSON becomes SkeletonData and what is reported when it cannot. Text goes
 * straight to the parser for the field checks and for a table of malformed rigs, where the error
 * must name the file and the JSON path at fault. Further tests go through real files: the example
 * in the format document, files that fail before any skeleton is read, and temporary asset folders
 * loaded through Resources and Template, where problems are looked for in the captured log.
 */
#include "engine/skeleton/SkeletonData.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "SkeletonTestData.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/testing/HeadlessRunner.h"
#include "support/TempAssets.h"

namespace lw {
namespace {

using test::parseSkeleton;

TEST(SkeletonData, ReadsBonesSlotsAttachmentsAndAnimations) {
    // The document mixes stated and omitted fields: "back" has a null attachment, and the only key
    // of "long" has no time, so its length of 2 can come only from the explicit duration.
    auto data = parseSkeleton(R"({
      "bones": [{"name": "root"},
                {"name": "arm", "parent": "root", "x": 3, "y": 4, "rotation": 30, "scaleX": 2, "scaleY": 0.5}],
      "slots": [{"name": "back", "bone": "root", "attachment": null},
                {"name": "hand", "bone": "arm", "color": "#ff000080", "attachment": "open"}],
      "attachments": {"hand": {"open": {"image": "Pics/hand", "x": 1, "y": 2, "rotation": 90,
                                        "scaleX": 1.5, "scaleY": 1, "width": 40, "height": 30}}},
      "animations": {
        "wave": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 0.75, "value": 20}]}}},
        "long": {"duration": 2, "slots": {"hand": {"alpha": [{"value": 0.5}]}}}
      }})");
    ASSERT_TRUE(data);
    ASSERT_EQ(data->bones().size(), 2u);
    const BoneData& arm = data->bones()[1];
    // Names are resolved to indexes while reading: a parent is an index into bones(), so 0 is
    // "root".
    EXPECT_EQ(arm.parent, 0);
    // Lengths are picture pixels at 100 per unit unless the file says otherwise.
    EXPECT_FLOAT_EQ(arm.x, 0.03f);
    EXPECT_FLOAT_EQ(arm.y, 0.04f);
    EXPECT_FLOAT_EQ(arm.rotation, 30);
    EXPECT_FLOAT_EQ(arm.scaleY, 0.5f);
    ASSERT_EQ(data->slots().size(), 2u);
    // -1 stands for no attachment in the setup pose. Any other value is an index into the slot's
    // own attachments, such as the 0 of "hand" below.
    EXPECT_EQ(data->slots()[0].attachment, -1);
    const SlotData& hand = data->slots()[1];
    EXPECT_EQ(hand.bone, 1);
    // The last two hex digits of #ff000080 are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(hand.color.a, 128 / 255.0f, 1e-6);
    ASSERT_EQ(hand.attachment, 0);
    EXPECT_EQ(hand.attachments[0].image, "Pics/hand");
    // Attachment sizes and offsets go through the same scale as bones: 40 / 100 is 0.4 units.
    EXPECT_FLOAT_EQ(hand.attachments[0].width, 0.4f);
    EXPECT_FLOAT_EQ(hand.attachments[0].x, 0.01f);
    // The end of an animation is its last key, or its explicit duration.
    ASSERT_TRUE(data->findAnimation("wave"));
    EXPECT_FLOAT_EQ(data->findAnimation("wave")->duration, 0.75f);
    EXPECT_FLOAT_EQ(data->findAnimation("long")->duration, 2);
    // An unknown name gives null and not an error, so callers have to check the result.
    EXPECT_EQ(data->findAnimation("nope"), nullptr);
}

struct MalformedCase {
    // Also becomes the test's name, so two cases need labels that still differ once their
    // punctuation and spaces are replaced.
    const char* what;
    // Must be well-formed JSON. The test parses it without an error string, so a syntax error
    // would throw instead of reaching the skeleton reader.
    const char* json;
    const char* path;  // the JSON path the error must name
};

class SkeletonDataMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(SkeletonDataMalformed, NamesFileAndJsonPath) {
    std::string error;
    auto data = SkeletonData::parse(nlohmann::json::parse(GetParam().json), "Rigs/bad.json", error);
    // Failure is a null result plus a filled error string. The path is looked for as a substring,
    // so the message is free to say more around it.
    EXPECT_FALSE(data);
    EXPECT_NE(error.find("Rigs/bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().path), std::string::npos) << error;
}

// Each case gives the path of the exact key or list element to blame, even for a key that is
// absent, such as the missing height. In the first case "b" does exist but comes later, so the
// rule is that a parent stands before its children. The oversized values are chosen to be valid
// JSON numbers: 3e38 still fits a float, 1e308 fits only a double, and 3600000 degrees are 10000
// turns.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonDataMalformed,
    ::testing::Values(
        MalformedCase{"parent after child",
                      R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
                      "$.bones[0].parent"},
        MalformedCase{"misspelt key", R"({"bones": [{"name": "a", "rotaton": 3}]})",
                      "$.bones[0].rotaton"},
        MalformedCase{"text for a number", R"({"bones": [{"name": "a", "x": "3"}]})",
                      "$.bones[0].x"},
        MalformedCase{"duplicate bone", R"({"bones": [{"name": "a"}, {"name": "a"}]})",
                      "$.bones[1].name"},
        MalformedCase{"slot on no bone",
                      R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})",
                      "$.slots[0].bone"},
        MalformedCase{
            "bad colour",
            R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})",
            "$.slots[0].color"},
        MalformedCase{
            "missing setup attachment",
            R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "x"}]})",
            "$.slots[0].attachment"},
        MalformedCase{"attachment without size",
                      R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
                          "attachments": {"s": {"x": {"image": "p", "width": 3}}}})",
                      "$.attachments.s.x.height"},
        MalformedCase{"keys out of order",
                      R"({"bones": [{"name": "a"}], "animations": {"1": {"bones": {"a": {"rotate":
                          [{"time": 1, "value": 0}, {"time": 0.5, "value": 1}]}}}}})",
                      "$.animations.1.bones.a.rotate[1].time"},
        MalformedCase{"unknown curve",
                      R"({"bones": [{"name": "a"}], "animations": {"1": {"bones": {"a": {"rotate":
                          [{"time": 0, "value": 0, "curve": "smooth"}]}}}}})",
                      "$.animations.1.bones.a.rotate[0].curve"},
        MalformedCase{"bezier time out of range",
                      R"({"bones": [{"name": "a"}], "animations": {"1": {"bones": {"a": {"scale":
                          [{"time": 0, "value": [1, 1], "curve": [1.5, 0, 0.5, 1]}]}}}}})",
                      "$.animations.1.bones.a.scale[0].curve[0]"},
        MalformedCase{
            "translate with one number",
            R"({"bones": [{"name": "a"}], "animations": {"1": {"bones": {"a": {"translate":
                          [{"time": 0, "value": 3}]}}}}})",
            "$.animations.1.bones.a.translate[0].value"},
        MalformedCase{"animation of an unknown slot",
                      R"({"bones": [{"name": "a"}], "animations": {"2": {"slots": {"eye": {"alpha":
                          [{"time": 0, "value": 1}]}}}}})",
                      "$.animations.2.slots.eye"},
        // Finite but absurd numbers stall the frame that poses them: refused at load.
        MalformedCase{"bone far away", R"({"bones": [{"name": "a", "x": 3e38}]})", "$.bones[0].x"},
        MalformedCase{"attachment scaled beyond a float",
                      R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
                          "attachments": {"s": {"x": {"image": "p", "width": 3, "height": 3,
                                                      "scaleY": 1e308}}}})",
                      "$.attachments.s.x.scaleY"},
        MalformedCase{"a rotate key of ten thousand turns",
                      R"({"bones": [{"name": "a"}], "animations": {"1": {"bones": {"a": {"rotate":
                          [{"time": 0, "value": 3600000}]}}}}})",
                      "$.animations.1.bones.a.rotate[0].value"},
        MalformedCase{"vanishing pixels per unit", R"({"pixelsPerUnit": 1e-30})",
                      "$.pixelsPerUnit"},
        MalformedCase{"attachment key naming nothing",
                      R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
                          "animations": {"1": {"slots": {"s": {"attachment": [{"time": 0, "value": "x"}]}}}}})",
                      "$.animations.1.slots.s.attachment[0].value"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "bad
        // colour" becomes "bad_colour".
        std::string n = info.param.what;
        for (char& c : n) {
            // isalnum is undefined for negative values, which a plain char can hold, hence the
            // cast.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return n;
    });

// Ties the format document to the parser: the example printed there is cut out and parsed as it
// stands, so a change to the format that breaks it fails here.
TEST(SkeletonData, FormatDocumentExampleReadsAndPlays) {
    // The document is found relative to the source assets, so the engine folder must stay beside
    // the assets folder.
    const std::string doc = std::string(LW_SOURCE_ASSETS) + "/../engine/skeleton/FORMAT.md";
    std::ifstream in(doc);
    ASSERT_TRUE(in) << doc;
    std::stringstream buf;
    buf << in.rdbuf();
    std::string text = buf.str();
    // The newline is part of the search, so the fence line must end right after "json". Only the
    // first such block in the document is read.
    const std::string open = "```json\n";
    size_t start = text.find(open);
    ASSERT_NE(start, std::string::npos) << doc;
    // Moves past the fence so that the cut begins with the JSON itself.
    start += open.size();
    size_t end = text.find("```", start);
    std::string error;
    auto data =
        SkeletonData::parse(nlohmann::json::parse(text.substr(start, end - start)), doc, error);
    ASSERT_TRUE(data) << error;
    const Animation* idle = data->findAnimation("1");
    ASSERT_TRUE(idle);
    // The length and the slot count repeat what the example says; editing the example means
    // updating them here.
    EXPECT_FLOAT_EQ(idle->duration, 1);
    EXPECT_EQ(data->slots().size(), 3u);
}

TEST(SkeletonData, AFileThatIsNotASkeletonIsAnErrorNamingTheFile) {
    struct Case {
        const char* what;
        std::string text;
        // A piece of the message that tells the causes apart, looked for as a substring of the
        // error.
        const char* says;
    };
    // The nested text has as many closing as opening brackets, so it is valid JSON and only the
    // depth limit can refuse it. 1E400 is well written too, but lies beyond the largest double,
    // about 1.8e308.
    const Case cases[] = {
        {"broken JSON", R"({"bones": [{"name": "a"},]})", "not valid JSON"},
        {"nested 1000 deep", std::string(1000, '[') + std::string(1000, ']'),
         "nested deeper than 256 levels"},
        // Found by fuzzing: the parser throws a kind of error of its own for it.
        {"a number beyond a double", R"({"pixelsPerUnit": 1E400})", "not valid JSON"},
    };
    for (const Case& c : cases) {
        // A new directory for each case, so no case can read the file of the one before.
        testing::TempDir dir;
        auto file = dir.write("broken.json", c.text).string();
        std::string error;
        // Unlike the malformed table, this starts from a file on disk, so errors of the JSON
        // parser itself must come back as a null result and a message, not as an exception.
        EXPECT_FALSE(SkeletonData::parseFile(file, error)) << c.what;
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(SkeletonData, AMissingAttachmentPictureIsReportedAtLoadWithTheFilesInvolved) {
    // Not called below; it keeps an engine alive while the template loads.
    HeadlessRunner run;
    testing::TempAssets assets;
    // The rig is valid in itself, and the picture it names is simply never added to the temporary
    // assets.
    assets.add("Rigs/Rig.json", R"({"bones": [{"name": "root"}],
        "slots": [{"name": "body", "bone": "root", "attachment": "body"}],
        "attachments": {"body": {"body": {"image": "Rigs/parts/gone", "width": 10, "height": 10}}}})");
    assets.add("Car.json", R"({"name": "Car", "components": [
        {"type": "SkeletonAnimation", "skeletonData": "Rigs/Rig"}]})");
    // Opened before the load, because the warning is written during it and no object is ever
    // instantiated.
    LogCapture log;
    // A missing picture does not fail the load: the template still comes back, and the problem
    // shows only as a warning.
    ASSERT_TRUE(Template::load("Car"));
    bool named = false;
    // A single warning has to carry all the parts: the rig file and slot, the picture, and the
    // template that asked for it. The same pieces spread over several lines would not count.
    for (const auto& l : log.lines()) {
        named |=
            l.level == LogLevel::Warning &&
            l.text.find("Rig.json: slot \"body\"") != std::string::npos &&
            l.text.find("picture not found: Rigs/parts/gone (asked for by") != std::string::npos &&
            l.text.find("/Car.json)") != std::string::npos;
    }
    // On failure the last captured line is printed, with a guard because back() on an empty list
    // is undefined.
    EXPECT_TRUE(named) << (log.lines().empty() ? "(no log)" : log.lines().back().text);
}

TEST(SkeletonData, LoadsThroughResourcesBesideTemplatesAndReportsBrokenFiles) {
    testing::TempAssets assets;
    assets.add("Rigs/Good.json",
               R"({"bones": [{"name": "root"}], "animations": {"1": {"duration": 1}}})");
    assets.add("Rigs/Bad.json", R"({"bones": [{"name": "root", "parent": "nobody"}]})");
    // Asked for in lower case although the file is Rigs/Good.json, so the lookup must ignore case.
    auto good = Resources::load<SkeletonData>("rigs/good");
    ASSERT_TRUE(good);
    // Compares pointers, not contents: the other spelling must lead to the same cached object and
    // not to a second copy.
    EXPECT_EQ(Resources::load<SkeletonData>("Rigs/Good"), good);  // loaded once, shared
    EXPECT_EQ(good->name(), "rigs/good");
    LogCapture log;
    // A broken rig gives null to the caller, and the reason goes to the log, where both the file
    // and the JSON path must appear.
    EXPECT_FALSE(Resources::load<SkeletonData>("Rigs/Bad"));
    EXPECT_TRUE(log.contains("Bad.json"));
    EXPECT_TRUE(log.contains("$.bones[0].parent"));
}

}  // namespace
}  // namespace lw
