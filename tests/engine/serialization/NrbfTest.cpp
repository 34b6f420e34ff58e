// [MS-NRBF] reading and writing: streams written by a real BinaryFormatter (Mono's; see data/MonoVectors.cs)
// read back exactly, our own streams keep BinaryFormatter's layout, and malformed or hostile input fails
// with an error instead of crashing or allocating without bound.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/serialization/NrbfListFormat.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Optional;

namespace {

// The assembly name that goes with the item class. The layout test compares streams byte for byte,
// so it has to match the name in the stored files exactly.
const std::string kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// File names are appended directly, so the separator has to be part of the macro's value.
const std::string kDataDir = CROSSROADS_NRBF_DATA;

// Opened in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// vector.
std::vector<uint8_t> Load(const std::string& name) {
    std::ifstream in(kDataDir + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The queue item shape the Mono program writes.
struct Item {
    int32_t time = 0;
    // An optional string can hold a null reference, which is different from an empty string. The
    // elements of v are optional for the same reason.
    std::optional<std::string> action;
    std::vector<std::optional<std::string>> v;
    int32_t level = 0;
    int32_t confVersion = 0;
    std::string appVersion;
    bool persist = true;
    // Ties each member name in the stream to a C++ field. Reading looks members up by these names
    // and checks their types, so a renamed member or a changed field type makes existing streams
    // unreadable.
    static void NrbfFields(NrbfFieldList<Item>& f) {
        f.Add("time", &Item::time)
            .Add("action", &Item::action)
            .Add("v", &Item::v)
            .Add("level", &Item::level)
            .Add("confVersion", &Item::confVersion)
            .Add("appVersion", &Item::appVersion)
            .Add("persist", &Item::persist);
    }
    bool operator==(const Item&) const = default;
};

const NrbfListFormat<Item> kFormat("OrbKit.TrackItem", kLibrary);

// The contents expected from mono_track_list.bin. Between them the items hold a null and an empty
// string, an empty list, negative numbers, the largest int32 and text outside ASCII.
std::vector<Item> MonoItems() {
    return {
        {1700000000, "install", {"Pixel 7", "Android OS 13", "3", "08:00:00"}, 0, 0, "1.0.0", true},
        {1700000005, "level_start", {"a", "", std::nullopt, "d"}, 3, 2, "1.0.0", false},
        {-1, std::nullopt, {}, -7, INT32_MAX, "ünïcødé ✓", true},
    };
}

TEST(NrbfList, ReadsAListWrittenByBinaryFormatter) {
    std::string error;
    auto items = kFormat.Read(Load("mono_track_list.bin"), &error);
    ASSERT_TRUE(items) << error;
    EXPECT_EQ(*items, MonoItems());
}

TEST(NrbfList, WritesBinaryFormattersLayout) {
    std::vector<uint8_t> ours = kFormat.Write(MonoItems());
    std::vector<uint8_t> mono = Load("mono_track_list.bin");
    // Up to the _items array's length the two agree byte for byte: header, library record, the list's
    // record with its member types, _size and _version, and the array record's head. Mono's list has
    // room for four items, ours for exactly three.
    const size_t arrayLength = 0x12D;
    ASSERT_GT(ours.size(), arrayLength);
    EXPECT_TRUE(std::equal(ours.begin(), ours.begin() + arrayLength, mono.begin()));
    // Lengths are stored low byte first, so this one byte holds the whole value for a small count.
    EXPECT_EQ(ours[arrayLength], 3);
    EXPECT_EQ(mono[arrayLength], 4);
    // The whole stream is the one a real BinaryFormatter read back (data/engine_track_list.bin was checked
    // with MonoVectors.cs "read"): keep it stable.
    EXPECT_EQ(ours, Load("engine_track_list.bin"));
    EXPECT_THAT(kFormat.Read(ours), Optional(MonoItems()));
}

// Goes through files instead of byte vectors. Writing to an existing path replaces it and leaves
// no .tmp file behind; a missing folder is not created but reported as an error.
TEST(NrbfList, EmptyListAndFileRoundTrip) {
    std::string dir = test::MakeTempDir("nrbf-");
    std::string path = dir + "/queue.bin";
    ASSERT_TRUE(kFormat.WriteFile(path, {}));
    EXPECT_THAT(kFormat.ReadFile(path), Optional(std::vector<Item>{}));
    ASSERT_TRUE(kFormat.WriteFile(path, MonoItems()));  // replaces
    EXPECT_THAT(kFormat.ReadFile(path), Optional(MonoItems()));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    std::string error;
    EXPECT_FALSE(kFormat.ReadFile(dir + "/missing.bin", &error));
    EXPECT_THAT(error, HasSubstr("cannot open"));
    EXPECT_FALSE(NrbfWriter::WriteFile(dir + "/no/such/dir/file.bin", kFormat.ToDocument({}), &error));
    EXPECT_THAT(error, HasSubstr("cannot create"));
    test::RemoveTree(dir);
}

// The same stream is read with three wrong descriptions: a 64-bit field for a 32-bit member, a
// field that the class does not have, and another class name. Each must fail with an error that
// names the mismatch, not return converted or default values.
TEST(NrbfList, RejectsListsOfAnotherShape) {
    struct Other {
        int64_t time = 0;
        static void NrbfFields(NrbfFieldList<Other>& f) { f.Add("time", &Other::time); }
    };
    struct Missing {
        int32_t score = 0;
        static void NrbfFields(NrbfFieldList<Missing>& f) { f.Add("score", &Missing::score); }
    };
    auto bytes = Load("mono_track_list.bin");
    std::string error;
    EXPECT_FALSE(NrbfListFormat<Other>("OrbKit.TrackItem", kLibrary).Read(bytes, &error));
    EXPECT_THAT(error, HasSubstr("member time of list item 0 has another type"));
    EXPECT_FALSE(NrbfListFormat<Missing>("OrbKit.TrackItem", kLibrary).Read(bytes, &error));
    EXPECT_THAT(error, HasSubstr("has no member score"));
    EXPECT_FALSE(NrbfListFormat<Item>("OrbKit.Other", kLibrary).Read(bytes, &error));
    EXPECT_THAT(error, HasSubstr("not a list of OrbKit.Other"));
}

// An object[] of every boxed primitive, a string stored twice, a run of nulls, an int[], a jagged int[][]
// and a 2-D int[,].
TEST(NrbfDocument, ReadsEveryPrimitiveAndArrayShape) {
    auto bytes = Load("mono_misc.bin");
    NrbfReadResult r = NrbfReader::Read(bytes);
    ASSERT_TRUE(r.document) << r.error;
    // Nothing may be left over after the end record.
    EXPECT_EQ(r.consumed, bytes.size());
    const NrbfArray* root = r.document->root.Array();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->elementType.kind, NrbfBinaryType::Object);
    const auto& e = root->elements;
    ASSERT_EQ(e.size(), 23u);
    // Values compare by type as well as by number, so each expected value is written with its
    // exact C++ type. Decimals are kept as text, which avoids rounding.
    EXPECT_EQ(e[0], NrbfValue(int32_t{1}));
    EXPECT_EQ(e[1], NrbfValue(int64_t{2}));
    EXPECT_EQ(e[2], NrbfValue(3.5f));
    EXPECT_EQ(e[3], NrbfValue(4.25));
    EXPECT_EQ(e[4], NrbfValue(true));
    EXPECT_EQ(e[5], NrbfValue(char16_t{0xE9}));
    EXPECT_EQ(e[6], NrbfValue(uint8_t{7}));
    EXPECT_EQ(e[7], NrbfValue(int8_t{-8}));
    EXPECT_EQ(e[8], NrbfValue(int16_t{-9}));
    EXPECT_EQ(e[9], NrbfValue(uint16_t{10}));
    EXPECT_EQ(e[10], NrbfValue(uint32_t{11}));
    EXPECT_EQ(e[11], NrbfValue(uint64_t{12}));
    EXPECT_EQ(e[12], NrbfValue(NrbfDecimal{"13.5"}));
    // The time span is in ticks of 100 ns, so this one is about 12.3 seconds.
    EXPECT_EQ(e[13], NrbfValue(NrbfTimeSpan{123456789}));
    ASSERT_TRUE(e[14].Get<NrbfDateTime>());
    EXPECT_EQ(e[14].Get<NrbfDateTime>()->kind(), 1);  // UTC
    EXPECT_EQ(e[14].Get<NrbfDateTime>()->ticks(), 637135310450000000);
    ASSERT_TRUE(e[15].String() && e[16].String());
    // Compares the addresses of the strings, not their text, so two equal copies would fail.
    EXPECT_EQ(e[15].SharedText()->get(), e[16].SharedText()->get());  // one string, referred to twice
    EXPECT_TRUE(e[17].IsNull() && e[18].IsNull() && e[19].IsNull());

    const NrbfArray* ints = e[20].Array();
    ASSERT_TRUE(ints);
    EXPECT_THAT(ints->elements, ElementsAre(int32_t{1}, int32_t{2}, int32_t{3}));
    const NrbfArray* jagged = e[21].Array();
    ASSERT_TRUE(jagged);
    EXPECT_EQ(jagged->elementType, NrbfType::PrimitiveArray(NrbfPrimitive::Int32));
    ASSERT_EQ(jagged->elements.size(), 2u);
    ASSERT_TRUE(jagged->elements[0].Array());
    EXPECT_THAT(jagged->elements[0].Array()->elements, ElementsAre(int32_t{4}));
    EXPECT_TRUE(jagged->elements[1].IsNull());
    const NrbfArray* grid = e[22].Array();
    ASSERT_TRUE(grid);
    // A rectangular array keeps its elements in one flat list and its dimensions in lengths, here
    // 2 x 2 for four elements. The jagged array is an array of references instead, so one of its
    // rows can be null.
    EXPECT_THAT(grid->lengths, ElementsAre(2, 2));
    EXPECT_THAT(grid->elements, ElementsAre(int32_t{1}, int32_t{2}, int32_t{3}, int32_t{4}));

    // Written back, the stream is the same, byte for byte: same record choices, ids and null runs.
    EXPECT_EQ(NrbfWriter::Write(*r.document), bytes);
}

// Two nodes point at each other, so neither can be complete before the other is referred to. The
// document owns the objects and the links between them are plain pointers, so doc has to outlive a
// and b.
TEST(NrbfDocument, SelfReferencingGraphsRoundTrip) {
    NrbfDocument doc;
    auto node = NrbfClassInfo::Make(
        "Game.Node", "Game", {{"next", NrbfType::Class("Game.Node", "Game")}, {"name", NrbfType::String()}});
    NrbfClass& a = doc.NewClass(node);
    NrbfClass& b = doc.NewClass(node);
    a.Set("next", &b);
    a.Set("name", "a");
    b.Set("next", &a);
    b.Set("name", "a");  // equal text: written once
    doc.root = &a;
    auto bytes = NrbfWriter::Write(doc);
    NrbfReadResult r = NrbfReader::Read(bytes);
    ASSERT_TRUE(r.document) << r.error;
    NrbfClass* ra = r.document->root.Class();
    ASSERT_TRUE(ra);
    NrbfClass* rb = ra->Find("next")->Class();
    ASSERT_TRUE(rb);
    // Following next twice must come back to the very same object, not to an equal copy.
    EXPECT_EQ(rb->Find("next")->Class(), ra);
    EXPECT_EQ(rb->sharedInfo(), ra->sharedInfo());  // the second object came as a ClassWithId record
    EXPECT_EQ(ra->Find("name")->SharedText()->get(), rb->Find("name")->SharedText()->get());
    EXPECT_EQ(NrbfWriter::Write(*r.document), bytes);
}

TEST(NrbfDocument, LongStringsUseMultiByteLengthPrefixes) {
    // Each prefix byte carries 7 bits of the length, so the prefix grows at 128, 16384 and
    // 2097152. The values stand on both sides of the first two limits, and the last one needs four
    // bytes.
    for (size_t length :
         {size_t{0}, size_t{127}, size_t{128}, size_t{16383}, size_t{16384}, size_t{3000000}}) {
        NrbfDocument doc;
        doc.root = std::string(length, 'x');
        auto bytes = NrbfWriter::Write(doc);
        // header (17), record type and id (5), then the length prefix.
        size_t prefix = length < 128 ? 1 : length < 16384 ? 2 : length < 2097152 ? 3 : 4;
        // The last 1 is the end record. A string of 128 characters takes 17 + 5 + 2 + 128 + 1 =
        // 153 bytes.
        EXPECT_EQ(bytes.size(), 17 + 5 + prefix + length + 1) << length;
        NrbfReadResult r = NrbfReader::Read(bytes);
        ASSERT_TRUE(r.document) << r.error;
        EXPECT_EQ(r.document->root.String()->size(), length);
    }
}

TEST(NrbfWriter, RefusesModelsThatDoNotFitTheirTypes) {
    auto info = NrbfClassInfo::Make(
        "Game.Score", "Game",
        {{"points", NrbfType::Primitive(NrbfPrimitive::Int32)}, {"name", NrbfType::String()}});
    // Builds a new document for each call, so a refused write does not affect the next one. The
    // values are assigned directly, in the order of the class's members, which leaves the type
    // check to the writer.
    auto write = [&](NrbfValue points, NrbfValue name) {
        NrbfDocument doc;
        NrbfClass& c = doc.NewClass(info);
        c.values = {std::move(points), std::move(name)};
        doc.root = &c;
        return NrbfWriter::Write(doc);
    };
    EXPECT_NO_THROW(write(int32_t{1}, "ok"));
    // Refused although 1 would fit in 32 bits: the writer compares types and does not convert.
    EXPECT_THROW(write(int64_t{1}, "ok"), NrbfModelError);
    EXPECT_THROW(write(NrbfValue(), "ok"), NrbfModelError);  // a primitive member cannot be null
    EXPECT_THROW(write(int32_t{1}, int32_t{2}), NrbfModelError);
    NrbfDocument empty;
    // A document without a root cannot be written.
    EXPECT_THROW(NrbfWriter::Write(empty), NrbfModelError);
    NrbfDocument doc;
    NrbfClass& c = doc.NewClass(info);
    EXPECT_THROW(c.Set("nope", 1), NrbfModelError);
    NrbfArray& a = doc.NewArray(NrbfType::String(), 2);
    // Now lengths says 3 while the array holds two elements, and the writer must notice the
    // disagreement.
    a.lengths = {3};
    doc.root = &a;
    EXPECT_THROW(NrbfWriter::Write(doc), NrbfModelError);
}

// ---- hostile input ----

std::vector<uint8_t> Header() {
    return {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
}
// Appends v with its low byte first, so INT32_MAX becomes FF FF FF 7F. The cast to unsigned makes
// the shift of a negative number bring in zeros.
void I32(std::vector<uint8_t>& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}
// Joins the header and the given parts. It adds no end record, so a case that needs one passes it
// as its last part.
std::vector<uint8_t> Stream(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> b = Header();
    for (const auto& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}
// One record: its type byte, the numbers as four bytes each, then the tail as raw bytes. Rec(16,
// {1, 2}) is an object array with id 1 and room for two elements.
std::vector<uint8_t> Rec(uint8_t type, std::initializer_list<int32_t> ints, std::vector<uint8_t> tail = {}) {
    std::vector<uint8_t> b{type};
    for (int32_t v : ints) I32(b, v);
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

TEST(NrbfReader, EveryTruncationOfAValidStreamFails) {
    for (const char* file : {"mono_track_list.bin", "mono_misc.bin"}) {
        auto bytes = Load(file);
        // The length n stops one short of the full stream. The longest cut lacks just the end
        // record, and even that must fail, because a stream has to be closed to count as complete.
        for (size_t n = 0; n < bytes.size(); ++n) {
            NrbfReadResult r = NrbfReader::Read(std::span<const uint8_t>(bytes.data(), n));
            EXPECT_FALSE(r.document) << file << " cut at " << n;
            EXPECT_FALSE(r.error.empty());
        }
    }
}

TEST(NrbfReader, RejectsMalformedStreams) {
    // Record type 11 ends a message. Most cases include it, so that they fail for the reason they
    // are named after and not for a missing end.
    const std::vector<uint8_t> end{11};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // Each stream breaks one rule, and its error text shows which check caught it. For example,
    // the prefix 0x90 0x4E means 16 + 78 * 128 = 10000 characters, but one follows. A null run of
    // 3 is too long for an array of 2. The rectangular array asks for INT32_MAX by INT32_MAX
    // elements, about 4.6e18, which has to be refused before anything is allocated.
    const std::vector<Case> cases = {
        {"no header", {6, 1, 0, 0, 0, 0, 11}, "not a binary serialization stream"},
        {"wrong version",
         {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0, 0, 0, 0, 11},
         "unsupported stream version"},
        {"no message end", Stream({Rec(6, {1}, {0})}), "unexpected end of data"},
        {"root missing", Stream({Rec(6, {2}, {0}), end}), "root object 1 is missing"},
        {"string longer than data", Stream({Rec(6, {1}, {0x90, 0x4E, 'a'}), end}),
         "string runs past the end"},
        {"six-byte length prefix", Stream({Rec(6, {1}, {0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), end}),
         "bad string length"},
        {"duplicate id", Stream({Rec(6, {1}, {0}), Rec(6, {1}, {0}), end}), "duplicate object id 1"},
        {"object id 0", Stream({Rec(6, {0}, {0}), end}), "object id 0"},
        {"dangling reference", Stream({Rec(16, {1, 1}), Rec(9, {7}), end}), "reference to unknown object 7"},
        {"array longer than data", Stream({Rec(16, {1, 1000000}), Rec(10, {}), end}),
         "array longer than the data"},
        {"primitive array longer than data", Stream({Rec(15, {1, 100}, {8}), end}),
         "array longer than the data"},
        {"negative length", Stream({Rec(17, {1, -1}), end}), "negative array length"},
        {"null run past the end", Stream({Rec(16, {1, 2}), {13, 3}, end}), "passes the end of its array"},
        {"null run outside an array", Stream({{4, 1, 0, 0, 0, 1, 'A', 1, 0, 0, 0, 1, 'm', 1, 13, 2}, end}),
         "a run of nulls outside an array"},
        {"bad primitive", Stream({Rec(15, {1, 1}, {4}), end}), "bad primitive type 4"},
        {"unknown library", Stream({Rec(5, {1}, {0, 0, 0, 0, 0, 0, 0, 0, 0}), end}), "unknown library id 0"},
        {"ClassWithId of nothing", Stream({Rec(1, {1, 5}), end}), "refers to unknown class 5"},
        {"remoting", Stream({{21}}), "remoting messages are not supported"},
        {"bad record", Stream({{42}}), "unexpected record type 42"},
        {"bad array rank", Stream({Rec(7, {1}, {0, 2, 0, 0, 0}), end}), "bad array rank"},
        {"huge rectangular array",
         Stream({Rec(7, {1}, {2, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0, 8}), end}),
         "array too large"},
    };
    for (const auto& c : cases) {
        NrbfReadResult r = NrbfReader::Read(c.bytes);
        EXPECT_FALSE(r.document) << c.name;
        EXPECT_THAT(r.error, HasSubstr(c.error)) << c.name;
    }
}

TEST(NrbfReader, NullRunsCannotInflateAFewBytesIntoHugeArrays) {
    // A 2^31-element object array "filled" by one 5-byte null run.
    auto bytes = Stream({Rec(16, {1, INT32_MAX}), Rec(14, {INT32_MAX}), {11}});
    NrbfReadResult r = NrbfReader::Read(bytes);
    EXPECT_FALSE(r.document);
    EXPECT_THAT(r.error, HasSubstr("array longer than the data"));
    // Many arrays, each of one 5-byte run: together past the default budget, admitted by a larger one.
    std::vector<uint8_t> many = Header();
    // Each pair takes 9 + 5 = 14 bytes and claims 50000 elements, so 40 pairs claim 2000000 in
    // about 560 bytes. The ids differ because a repeated one would be an error of its own.
    for (int i = 0; i < 40; ++i) {
        auto a = Rec(16, {i + 1, 50000});
        auto n = Rec(14, {50000});
        many.insert(many.end(), a.begin(), a.end());
        many.insert(many.end(), n.begin(), n.end());
    }
    many.push_back(11);
    r = NrbfReader::Read(many);
    EXPECT_FALSE(r.document);
    EXPECT_FALSE(r.error.empty());
    // The budget counts the nulls of the whole stream, not of one array, and reaching it exactly
    // is allowed: 40 * 50000 is just the limit given here.
    r = NrbfReader::Read(many, {.maxDepth = 64, .maxNullRunElements = 2000000});
    EXPECT_TRUE(r.document) << r.error;
}

TEST(NrbfReader, NestingIsBounded) {
    // Object arrays nested inline, each holding the next: 200 levels.
    std::vector<uint8_t> bytes = Header();
    // Each array has room for one element, so the next record read is that element and the depth
    // grows by one each time.
    for (int i = 0; i < 200; ++i) {
        auto a = Rec(16, {i + 1, 1});
        bytes.insert(bytes.end(), a.begin(), a.end());
    }
    // A single null fills the innermost array, and with it all the arrays around it are complete.
    bytes.push_back(10);
    bytes.push_back(11);
    NrbfReadResult r = NrbfReader::Read(bytes);
    EXPECT_FALSE(r.document);
    EXPECT_THAT(r.error, HasSubstr("nested too deeply"));
    // A depth of 256 admits the 200 levels. The null run budget can be 0 because a single null
    // record does not count against it.
    r = NrbfReader::Read(bytes, {.maxDepth = 256, .maxNullRunElements = 0});
    EXPECT_TRUE(r.document) << r.error;
}

}  // namespace
